/*
 * Fills a text row: the base class loads first, then a new bubble is placed on the side
 * isOwnMessage picks. A null message places no bubble.
 */
#include "chat/ChatTextCell.h"

#include "chat/ChatMessageBgView.h"
#include "chat/chatBaseMessageModel.h"

namespace vorn {

void ChatTextCell::loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                                   const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) {
  ChatBaseCell::loadWithMessage(message, WithActionDelegate);
  if (!message) return;
  placeBubble(ChatMessageBgView::initWithText(message->chatTextContent, message->isOwnMessage), message->isOwnMessage);
}

}  // namespace vorn
