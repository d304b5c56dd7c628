/*
 * Builds chat bubbles through static makers that share one frame routine. A maker needs the
 * content's size first, because configBgViewWithContentSize derives both the bubble image and
 * bgViewSize from it; the text and picture makers then put their content into the image view which
 * that call created. The bubble's own frame is not set here, so whoever shows it must place it by
 * bgViewSize.
 */
#include "chat/ChatMessageBgView.h"

#include <limits>

#include "chat/chatBaseMessageModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

constexpr double kContentInset = 15;  // the content's offset inside the bubble image
const ui::Color kOwnTextColor = ui::Color::rgba(1.0, 0.4, 0.0, 1.0);
const ui::Color kAgentTextColor = ui::Color::rgb255(74, 74, 74);

}  // namespace

// The image is the content plus 51 by 30, set 5 in from the bubble's corner, and bgViewSize counts
// that 5 on both sides. Content of 100 by 20 gives an image of 151 by 50 and a bgViewSize of 161
// by 60. Each call adds another image view, so call it once per bubble.
void ChatMessageBgView::configBgViewWithContentSize(double width, double height, bool WithIsOwn) {
  BgImageView = std::make_shared<ui::ImageView>(ui::Rect{5, 5, width + 51, height + 30});
  BgImageView->setImage(ui::Image::imageNamed(WithIsOwn ? "chatBg_isOwn" : "chatBg_isUnOwn"));
  // The picture button lies inside this image view, so the view must accept touches for the button
  // to get them.
  BgImageView->setUserInteractionEnabled(true);
  addSubview(BgImageView);
  bgViewSize = ui::Size{width + 61, height + 40};
}

std::shared_ptr<ChatMessageBgView> ChatMessageBgView::initWithText(const std::string& text, bool isOwn) {
  auto bubble = std::make_shared<ChatMessageBgView>();
  auto label = std::make_shared<ui::Label>();
  label->setText(text);
  label->setFont(ui::Font::systemFontOfSize(15));
  label->setNumberOfLines(0);
  label->setAdjustsFontSizeToFitWidth(true);
  // The height is left unbounded so that long text wraps at the content width and grows downwards.
  const ui::Size size =
      label->sizeThatFits(ui::Size{chatBaseMessageModel::contentWidth(), std::numeric_limits<double>::max()});
  bubble->configBgViewWithContentSize(size.width, size.height, isOwn);
  label->setTextColor(isOwn ? kOwnTextColor : kAgentTextColor);
  label->setFrame(ui::Rect{kContentInset, kContentInset, size.width, size.height});
  label->setName("textLabel");
  bubble->BgImageView->addSubview(label);
  bubble->textLabel = label;
  return bubble;
}

std::shared_ptr<ChatMessageBgView> ChatMessageBgView::initWithImageSize(double width, double height, bool isOwn,
                                                                       ui::Control::Action action) {
  auto bubble = std::make_shared<ChatMessageBgView>();
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  if (action) button->addTarget(std::move(action), ui::ControlEvent::TouchDown);
  // A picture 100 wide gets an image 151 wide: an own one leaves 15 on the left and 36 on the
  // right, an agent's the reverse.
  bubble->configBgViewWithContentSize(width, height, isOwn);
  // The tail takes the wider margin on the agent's side.
  button->setFrame(ui::Rect{isOwn ? kContentInset : 36.0, kContentInset, width, height});
  button->setName("imageBtn");
  bubble->BgImageView->addSubview(button);
  bubble->imageBtn = button;
  return bubble;
}

std::shared_ptr<ChatMessageBgView> ChatMessageBgView::initWithContentSize(double width, double height, bool IsOwn) {
  auto bubble = std::make_shared<ChatMessageBgView>();
  bubble->configBgViewWithContentSize(width, height, IsOwn);
  return bubble;
}

}  // namespace vorn
