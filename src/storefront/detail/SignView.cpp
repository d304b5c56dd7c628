/*
 * Lays out an icon and a name side by side. The constructor prepares both parts, and they become
 * subviews only when the tag itself gets a parent.
 */
#include "storefront/detail/SignView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

SignView::SignView(const ui::Rect& frame, const std::string& name) : ui::View(frame) {
  signImage = std::make_shared<ui::ImageView>(ui::Rect{0, 3, 15, 15});
  signImage->setImage(ui::Image::imageNamed("SignImage"));
  // The text starts 3 points after the 15-point icon; a tag 80 wide leaves 62 for it.
  signLabel = std::make_shared<ui::Label>(ui::Rect{18, 0, frame.width() - 18, 20});
  signLabel->setName("signLabel");
  signLabel->setFixedSize(true);  // the tag's width
  signLabel->setFont(ui::Font::systemFontOfSize(12));
  signLabel->setTextColor(ui::Color::rgb255(106, 106, 106));
  signLabel->setText(name);
}

void SignView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  attachParts();
}

void SignView::attachParts() {
  // A later change of parent must not add the parts again.
  if (signImage->superview()) return;
  addSubview(signImage);
  addSubview(signLabel);
}

}  // namespace vorn
