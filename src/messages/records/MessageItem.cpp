/*
 * Fills one line of the message centre from ready values; the two texts are taken by value and
 * moved into place.
 */
#include "messages/records/MessageItem.h"

#include <utility>

namespace vorn {

MessageItem::MessageItem(long long category, bool IsHavedNewMessage, std::string ItmeName,
                         std::string LastMessageContent, std::optional<platform::Date> Time)
    : category(category),
      isHavedNewMessage(IsHavedNewMessage),
      itemName(std::move(ItmeName)),
      lastMessageContent(std::move(LastMessageContent)),
      time(Time) {}

}  // namespace vorn
