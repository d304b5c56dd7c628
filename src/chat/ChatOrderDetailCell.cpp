/*
 * Lays out an order card as two buttons on one bubble. Loading empties the row, measures the title
 * and the link, sizes the bubble from the title and hands it to placeBubble. A tap on either
 * button ends in orderDetailClick, which passes the request to the delegate.
 */
#include "chat/ChatOrderDetailCell.h"

#include <limits>

#include "chat/ChatMessageBgView.h"
#include "chat/chatBaseMessageModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

const ui::Color kTitleColor = ui::Color::rgba(1.0, 0.4, 0.0, 1.0);
const ui::Color kLinkColor = ui::Color::rgb255(252, 161, 103);
constexpr double kLinkHeight = 12;

}  // namespace

void ChatOrderDetailCell::loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                                          const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) {
  ChatBaseCell::loadWithMessage(message, WithActionDelegate);
  // Emptying comes after the base class has loaded and before the null check, so a reused row
  // drops its old card and a null message leaves it blank.
  auto content = contentView();
  while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
  if (!message) return;

  auto title = ui::Button::buttonWithType(ui::ButtonType::Custom);
  title->setName("orderCardTitle");
  title->setTitle(message->totalStr);
  title->setTitleColor(kTitleColor);
  auto titleLabel = title->titleLabel();
  titleLabel->setFont(ui::Font::systemFontOfSize(15));
  titleLabel->setAdjustsFontSizeToFitWidth(true);
  titleLabel->setNumberOfLines(0);
  const ui::Size titleSize =
      titleLabel->sizeThatFits(ui::Size{chatBaseMessageModel::contentWidth(), std::numeric_limits<double>::max()});

  auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
  link->setName("orderCardLink");
  link->setTitle("点击跳转详情");
  link->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
  link->setTitleColor(kLinkColor);
  link->setTintColor(kLinkColor);
  // Only the width is taken from this measurement; the link's height stays kLinkHeight.
  const double linkWidth = link->titleLabel()->sizeThatFits(ui::Size{chatBaseMessageModel::contentWidth(), kLinkHeight}).width;

  // The extra 22 makes room for the link. A title 36 high spans 15 to 51, the link 56 to 68, and
  // the bubble image ends at 93.
  auto bubble = ChatMessageBgView::initWithContentSize(titleSize.width, titleSize.height + 22, message->isOwnMessage);
  title->setFrame(ui::Rect{15, 15, titleSize.width, titleSize.height});
  link->setFrame(ui::Rect{15, titleSize.height + 20, linkWidth, kLinkHeight});
  title->addTarget(this, &ChatOrderDetailCell::orderDetailClick, ui::ControlEvent::TouchUpInside);
  link->addTarget(this, &ChatOrderDetailCell::orderDetailClick, ui::ControlEvent::TouchUpInside);
  // Both buttons go on the bubble, not into its image view, so their frames count from the
  // bubble's corner, 5 outside the image's.
  bubble->addSubview(title);
  bubble->addSubview(link);
  // A card lies on the right whoever sent it.
  placeBubble(bubble, true);
}

void ChatOrderDetailCell::orderDetailClick() { tellDelegate(ChatBaseCellDelegateMothod::kOpenOrder); }

}  // namespace vorn
