/*
 * Plays a looped picture animation with a text below it over a host view. The class operations
 * find indicators by searching the host's direct subviews, so no list of them is kept elsewhere.
 * An instance builds its picture and label in the constructor but takes them in as subviews only
 * once a shared pointer owns it. Starting copies loadText into the label, so the text has to be
 * set first.
 */
#include "foundation/widgets/XWAnimationIndicator.h"

#include <vector>

#include "platform/core/Bundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

constexpr const char* kLoadingText = "加载中...";

std::vector<std::shared_ptr<ui::Image>> loadFrames() {
  std::vector<std::shared_ptr<ui::Image>> frames;
  auto bundle = platform::Bundle::main();
  for (int i = 0; i < XWAnimationIndicator::kFrameCount; ++i) {
    const std::string name = std::to_string(i);
    auto bytes = bundle->contentsOfResource(name, "png");
    // A frame missing from the bundle is left out rather than played as nothing.
    if (!bytes) continue;
    // Data that doesn't decode to an image is skipped as well, so the result can hold fewer than
    // kFrameCount frames.
    if (auto image = ui::Image::imageWithData(*bytes, 1.0, name + ".png")) frames.push_back(image);
  }
  return frames;
}

}  // namespace

XWAnimationIndicator::XWAnimationIndicator(const ui::Rect& frame, const std::shared_ptr<ui::View>& superView)
    : ui::View(frame) {
  setBackgroundColor(ui::Color::clearColor());
  const ui::Point centre = superView ? superView->bounds().center() : bounds().center();

  imageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 75, 100});
  // With a host 480 high the centre is at 240: the picture spans 125 to 225 and the label 230 to
  // 250, leaving a gap of 5 points.
  imageView->setCenter({centre.x, centre.y - 65});
  imageView->setAnimationImages(loadFrames());
  imageView->setUserInteractionEnabled(true);

  infoLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
  infoLabel->setFixedSize(true);
  infoLabel->setCenter(centre);
  infoLabel->setBackgroundColor(ui::Color::clearColor());
  infoLabel->setTextAlignment(ui::TextAlignment::Center);
  infoLabel->setText(kLoadingText);
  infoLabel->setTextColor(ui::Color::rgb255(153, 153, 153));
  infoLabel->setFont(ui::Font::fontWithName("ChalkboardSE-Bold", 14));
  infoLabel->setUserInteractionEnabled(true);
  attachParts();
}

void XWAnimationIndicator::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  attachParts();
}

void XWAnimationIndicator::attachParts() {
  // During construction no shared pointer exists yet, so the constructor's call ends here and
  // didMoveToSuperview does the work. The flag keeps a later move to another superview from adding
  // the parts twice.
  if (partsAttached_ || weak_from_this().expired()) return;
  partsAttached_ = true;
  addSubview(imageView);
  addSubview(infoLabel);
}

void XWAnimationIndicator::showAnimationIndicatorToView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  for (const auto& sub : view->subviews()) {
    if (std::dynamic_pointer_cast<XWAnimationIndicator>(sub)) return;
  }
  auto indicator = std::make_shared<XWAnimationIndicator>(view->bounds(), view);
  view->addSubview(indicator);
  // startAnimation overwrites the label with loadText, which is still empty at this point, so the
  // text must be stored before it.
  indicator->setLoadText(std::string(kLoadingText));
  indicator->startAnimation();
}

void XWAnimationIndicator::removeAnimationFrom(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // A copy of the list, since stopAnimation takes the indicator out of its superview while the
  // loop runs.
  auto subs = view->subviews();
  for (const auto& sub : subs) {
    if (auto indicator = std::dynamic_pointer_cast<XWAnimationIndicator>(sub)) indicator->stopAnimation();
  }
}

void XWAnimationIndicator::setLoadText(const std::optional<std::string>& text) {
  if (text) loadText = *text;
}

void XWAnimationIndicator::startAnimation() {
  repeate = true;
  doAnimation();
}

void XWAnimationIndicator::doAnimation() {
  infoLabel->setText(loadText);
  imageView->setAnimationDuration(kCycle);
  // A repeat count of 0 means without end.
  imageView->setAnimationRepeatCount(repeate ? 0 : 1);
  imageView->startAnimating();
}

void XWAnimationIndicator::stopAnimation() {
  imageView->stopAnimating();
  removeFromSuperview();
}

void XWAnimationIndicator::stopAnimationWithLoadText(const std::string& text, bool withType) {
  infoLabel->setText(text);
  if (!withType) return;
  // The closures hold a strong reference, which keeps the indicator alive until the fade has
  // finished. Without `withType` the animation simply plays on under the new text.
  auto self = std::static_pointer_cast<XWAnimationIndicator>(shared_from_this());
  ui::View::animate(
      1.0, [self] { self->setAlpha(0); },
      [self](bool) {
        self->imageView->stopAnimating();
        self->removeFromSuperview();
      });
}

}  // namespace vorn
