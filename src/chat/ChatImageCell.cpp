/*
 * Fills a chat row with a picture bubble and, when the thumbnail is not on the device, fetches it
 * and puts it into the bubble later. Loading lets the base class take the message first, then
 * builds the bubble and may start the download. The download's callback goes by the message the
 * cell shows at that moment, not by the one it was started for. A touch on the bubble is passed to
 * the delegate, which decides what opens.
 */
#include "chat/ChatImageCell.h"

#include "chat/ChatMessageBgView.h"
#include "chat/ChatPictures.h"
#include "chat/chatBaseMessageModel.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Button.h"

namespace vorn {

void ChatImageCell::loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                                    const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) {
  using platform::outside::IMMessageBodyType;
  ChatBaseCell::loadWithMessage(message, WithActionDelegate);
  if (!message || !message->emmessage || message->emmessage->messageBodies.empty()) return;
  auto body = message->emmessage->messageBodies.front();
  if (!body || body->type != IMMessageBodyType::Image) return;

  std::weak_ptr<ChatImageCell> weak = std::static_pointer_cast<ChatImageCell>(shared_from_this());
  auto tap = [weak](ui::Control&) {
    if (auto cell = weak.lock()) cell->imageClick();
  };
  auto thumbnail = ChatPictures::pictureAtPath(body->thumbnail.localPath, body->displayName);
  const bool own = message->isOwnMessage;
  // The user's own picture keeps its size while it comes again (the device let its file go).
  auto bubble = own || thumbnail
                    ? ChatMessageBgView::initWithImageSize(body->thumbnail.width, body->thumbnail.height, own, tap)
                    : ChatMessageBgView::initWithImageSize(kPlaceholderSide, kPlaceholderSide, false, tap);
  bubble->imageBtn->setBackgroundImage(thumbnail);
  placeBubble(bubble, own);
  // Nothing to fetch: on the device, or the user's own not yet on the service.
  if (thumbnail || (own && body->thumbnail.remotePath.empty())) return;
  const std::string shownId = message->emmessage->messageId;
  platform::outside::InstantMessaging::shared()->asyncFetchMessageThumbnail(
      message->emmessage,
      [weak, shownId](const std::shared_ptr<platform::outside::IMMessage>& fetched, const std::optional<std::string>&) {
        auto cell = weak.lock();
        if (!cell || !fetched || fetched->messageId != shownId) return;
        auto row = cell->chatBaseModel.lock();
        // The cell may show another message by now.
        if (!row || !row->emmessage || row->emmessage->messageId != fetched->messageId) return;
        if (fetched->messageBodies.empty()) return;
        // Looked up by its tag because the same message may have been loaded again meanwhile, with
        // a new bubble in place of the old one. The bubble keeps its size here; a placeholder
        // takes the picture's size at the next load.
        auto shown = std::dynamic_pointer_cast<ChatMessageBgView>(cell->contentView()->viewWithTag(kBubbleTag));
        if (!shown || !shown->imageBtn) return;
        shown->imageBtn->setBackgroundImage(ChatPictures::pictureAtPath(fetched->messageBodies.front()->thumbnail.localPath,
                                                                      fetched->messageBodies.front()->displayName));
      });
}

void ChatImageCell::imageClick() { tellDelegate(ChatBaseCellDelegateMothod::kOpenPicture); }

}  // namespace vorn
