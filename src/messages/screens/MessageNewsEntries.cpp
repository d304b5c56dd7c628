/*
 * Reads a message's push as a NewRemoteEntityModel and returns its articles, or an empty list
 * without one.
 */
#include "messages/screens/MessageNewsEntries.h"

#include "messages/records/MessageDataModel.h"
#include "store/NewRemoteEntityModel.h"

namespace vorn {

std::vector<std::shared_ptr<NewRemoteEntityItemModel>> newsEntriesOf(const MessageDataModel& message) {
  auto push = message.newRemoteEntityModel<NewRemoteEntityModel>();
  if (!push) return {};
  return push->list();
}

}  // namespace vorn
