#pragma once

#include <optional>
#include <string>

#include "platform/core/Date.h"

namespace vorn {

// One line of the message centre: a category, whether it has new messages, its name, and the
// content and time of its newest message. Main thread only.
class MessageItem {
 public:
  MessageItem(long long category, bool IsHavedNewMessage, std::string ItmeName, std::string LastMessageContent,
              std::optional<platform::Date> Time);

  long long category = 0;
  bool isHavedNewMessage = false;
  std::string itemName;
  std::string lastMessageContent;
  std::optional<platform::Date> time;
};

}  // namespace vorn
