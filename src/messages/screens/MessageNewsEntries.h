#pragma once

#include <memory>
#include <vector>

namespace vorn {

class MessageDataModel;
class NewRemoteEntityItemModel;

// The articles of a news message's push, in the order the push brought them (none without a push).
std::vector<std::shared_ptr<NewRemoteEntityItemModel>> newsEntriesOf(const MessageDataModel& message);

}  // namespace vorn
