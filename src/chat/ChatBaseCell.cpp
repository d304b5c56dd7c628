/*
 * Gives the chat's cells their shared frame: a load stores the row and the delegate, the concrete
 * cell places its bubble, and the delivery mark is then drawn from the state of the row's message.
 * Bubble and mark are found again by their tags, not through members, so a reused cell can remove
 * the old ones first. Taps on the resend button go back to the screen through the delegate.
 */
#include "chat/ChatBaseCell.h"

#include "chat/ChatMessageBgView.h"
#include "chat/chatBaseMessageModel.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kMarkSide = 15;

}  // namespace

ChatBaseCell::ChatBaseCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  setBackgroundColor(ui::Color::clearColor());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void ChatBaseCell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  setBackgroundColor(ui::Color::clearColor());
}

void ChatBaseCell::loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                                   const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) {
  chatBaseModel.reset();
  chatBaseModel = message;
  actionDelegate = WithActionDelegate;
}

// The tag must be on the bubble and the bubble in the content view before the mark is asked for,
// because showDetailStateView finds it by that tag and takes its place from bgViewSize. On the
// right, a bubble 200 wide on a screen 320 wide starts at x = 120.
void ChatBaseCell::placeBubble(const std::shared_ptr<ChatMessageBgView>& bubble, bool onTheRight) {
  if (auto old = contentView()->viewWithTag(kBubbleTag)) old->removeFromSuperview();
  bubble->setTag(kBubbleTag);
  bubble->setName("bubble");
  const double x = onTheRight ? ui::screenWidth() - bubble->bgViewSize.width : 0;
  bubble->setFrame(ui::Rect{x, 0, bubble->bgViewSize.width, bubble->bgViewSize.height});
  contentView()->addSubview(bubble);
  showMarkForDeliveryState();
}

void ChatBaseCell::showMarkForDeliveryState() {
  using platform::outside::IMDeliveryState;
  auto row = chatBaseModel.lock();
  // A row that holds no message has no delivery state, and so gets no mark.
  if (!row || !row->emmessage) return;
  switch (row->emmessage->deliveryState) {
    // One that can never be sent offers no resend (its notice row says why), but is marked failed.
    case IMDeliveryState::Failure: showDetailStateView(row->emmessage->refusal.empty() ? kResendMark : kFailedMark); break;
    case IMDeliveryState::Pending:
    case IMDeliveryState::Delivering: showDetailStateView(kSpinnerMark); break;
    case IMDeliveryState::Delivered: showDetailStateView(kNoMark); break;
  }
}

void ChatBaseCell::showDetailStateView(int kind) {
  auto content = contentView();
  auto bubble = std::dynamic_pointer_cast<ChatMessageBgView>(content->viewWithTag(kBubbleTag));
  // The old mark goes before the early return, which is how kNoMark clears a spinner or button
  // that is no longer due.
  if (auto old = content->viewWithTag(kStateTag)) old->removeFromSuperview();
  if (!bubble || kind == kNoMark) return;
  std::shared_ptr<ui::View> mark;
  if (kind == kSpinnerMark) {
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner->startAnimating();
    mark = spinner;
  } else if (kind == kFailedMark) {
    auto failed = std::make_shared<ui::ImageView>(ui::Image::imageNamed("chat_ReSendState"));
    failed->setName("failedMark");
    mark = failed;
  } else {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(ui::Image::imageNamed("chat_ReSendState"));
    button->addTarget(this, &ChatBaseCell::resendMessageClick, ui::ControlEvent::TouchDown);
    button->setName("resendButton");
    mark = button;
  }
  auto row = chatBaseModel.lock();
  const bool own = row && row->isOwnMessage;
  const ui::Size size = bubble->bgViewSize;
  // The mark touches the bubble's inner edge. With a screen 320 wide and a bubble 200 wide, an own
  // bubble starts at 120 and its mark covers 105 to 120; on the other side the mark starts at 200.
  const double x = own ? ui::screenWidth() - size.width - kMarkSide : size.width;
  // Half the height less 7 centres the 15 point mark to within half a point: a bubble 40 high puts
  // it from 13 to 28.
  mark->setFrame(ui::Rect{x, size.height * 0.5 - 7, kMarkSide, kMarkSide});
  mark->setTag(kStateTag);
  content->addSubview(mark);
  content->bringSubviewToFront(mark.get());
}

void ChatBaseCell::resendMessageClick() {
  using platform::outside::IMDeliveryState;
  auto row = chatBaseModel.lock();
  if (!row || !row->emmessage) return;
  // The state is read anew at the tap, since the message may have moved on after the button was
  // drawn; only a failure without a refusal reaches the screen.
  switch (row->emmessage->deliveryState) {
    case IMDeliveryState::Pending:
    case IMDeliveryState::Delivering: showDetailStateView(kSpinnerMark); break;
    case IMDeliveryState::Delivered: showDetailStateView(kNoMark); break;
    case IMDeliveryState::Failure:
      if (row->emmessage->refusal.empty()) tellDelegate(ChatBaseCellDelegateMothod::kResend);
      break;
  }
}

void ChatBaseCell::tellDelegate(long long action) {
  // Both are held weakly, so an action whose screen or row has gone is dropped.
  auto delegate = actionDelegate.lock();
  auto row = chatBaseModel.lock();
  if (delegate && row) delegate->activeWithAction(action, row, *this);
}

}  // namespace vorn
