/*
 * Slides a message strip into its parent and out again on a timer, one bar after another. show
 * looks for another bar in the parent: with none it runs slideIn at once, otherwise it hands its
 * slide-in to that bar and hides it, and the end of that slide-out starts the waiting one. slideIn
 * arms the timer that calls hide. Both slides move the layer by slideDistance, so a bar has to be
 * placed that far above its resting position.
 */
#include "foundation/kit/TopAlertView.h"

#include <utility>

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kSlideSeconds = 0.4;
constexpr double kFontSize = 14;

// The distance of the last bar shown with showTopAlertWithFrame: what a bar that was never
// given one of its own (a strip from topAlertViewWithFrame shown by hand) slides by.
double gLastSlideDistance = 0;

}  // namespace

TopAlertView::TopAlertView(const ui::Rect& frame) : ui::View(frame) {}

TopAlertView::~TopAlertView() {
  if (hideTimer_) hideTimer_->cancel();
}

std::shared_ptr<TopAlertView> TopAlertView::showTopAlertWithFrame(const ui::Rect& frame, unsigned long type,
                                                                  const std::string& message, double duration,
                                                                  const std::shared_ptr<ui::View>& parentView) {
  auto bar = std::make_shared<TopAlertView>(frame);
  // Each bar keeps its own distance, so that a bar of another height shown meanwhile does not
  // change how far this one slides back out.
  bar->slideDistance_ = frame.size.height;
  gLastSlideDistance = frame.size.height;
  bar->setType(type, message);
  bar->duration = duration;
  // Added before show, which finds a bar already on display through superview().
  if (parentView) parentView->addSubview(bar);
  bar->show();
  return bar;
}

std::shared_ptr<TopAlertView> TopAlertView::topAlertViewWithFrame(const ui::Rect& frame, unsigned long type,
                                                                  const std::string& message) {
  auto bar = std::make_shared<TopAlertView>(frame);
  bar->setType(type, message);
  return bar;
}

// A bar placed at y -64 with a height of 64 slides down by 64 to y 0, and back up by the same
// amount.
double TopAlertView::slideDistance() const { return slideDistance_.value_or(gLastSlideDistance); }

void TopAlertView::setType(unsigned long type, const std::string& message) {
  type_ = type;
  message_ = message;
  // The contents are laid out across the screen's width, while their heights follow the bar's
  // frame. A warning 64 points high on a screen 320 wide gets a label of 310 by 44.
  const double width = ui::screenWidth();
  const double height = frame().size.height;
  if (type == kTypeWarning) {
    setBackgroundColor(ui::Color::rgb255(255, 102, 0));
    // The top 20 points stay free for the status bar.
    auto label = std::make_shared<ui::Label>(ui::Rect{5, 20, width - 10, height - 20});
    label->setFixedSize(true);  // the bar's own height
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(kFontSize));
    label->setNumberOfLines(0);
    label->setText(message);
    addSubview(label);
  } else if (type == kTypeNotice) {
    const ui::Color ink = ui::Color::rgb255(232, 96, 5);
    setBackgroundColor(ui::Color::rgb255(255, 233, 219));
    // The icon is half the bar's height and centred in it: a height of 40 gives a 20-point icon at
    // y 10, ending at x 35. The label starts 5 points after it, at 40, and ends 5 points before
    // the screen's right edge.
    const double icon = height / 2;
    auto image = std::make_shared<ui::ImageView>(ui::Rect{15, height / 4, icon, icon});
    // Template rendering makes the image take the tint set next, so the icon matches the text.
    image->setImage(ui::Image::imageNamed("PromptIcon")->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    image->setTintColor(ink);
    addSubview(image);
    auto label = std::make_shared<ui::Label>(ui::Rect{icon + 20, 0, width - 25 - icon, height});
    label->setFixedSize(true);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ink);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(ui::Font::systemFontOfSize(kFontSize));
    label->setNumberOfLines(0);
    label->setText(message);
    addSubview(label);
  }
}

void TopAlertView::slideIn() {
  std::weak_ptr<TopAlertView> weak = std::static_pointer_cast<TopAlertView>(shared_from_this());
  ui::View::animateWithDuration(
      kSlideSeconds, 0, 0.8, 1.0, ui::AnimationOption::CurveLinear,
      [this] {
        setAlpha(1);
        auto position = layer().position();
        layer().setPosition({position.x, position.y + slideDistance()});
      },
      [](bool) {});
  // The stay counts from the start of the slide-in.
  if (hideTimer_) hideTimer_->cancel();
  // With a duration of 2 and a slide of 0.4 seconds, the bar rests for about 1.6 seconds.
  hideTimer_ = platform::RunLoop::main().post_delayed(duration, [weak] {
    if (auto self = weak.lock()) self->hide();
  });
}

void TopAlertView::show() {
  std::weak_ptr<TopAlertView> weak = std::static_pointer_cast<TopAlertView>(shared_from_this());
  auto slide = [weak] {
    if (auto self = weak.lock()) self->slideIn();
  };
  // A bar without a parent finds no other bar and slides at once.
  if (auto shown = viewWithParentView(superview(), this)) {
    // Parked where it was placed until the other bar has gone; nobody sees it meanwhile.
    setAlpha(0);
    // Stored before hide, because the completion of that slide-out is what takes the block and
    // runs it.
    shown->nextTopAlertBlock = slide;
    shown->hide();
    return;
  }
  slide();
}

void TopAlertView::hide() {
  // Without this, a bar hidden early would be hidden again by its timer and moved up a second
  // time.
  if (hideTimer_) {
    hideTimer_->cancel();
    hideTimer_.reset();
  }
  std::weak_ptr<TopAlertView> weak = std::static_pointer_cast<TopAlertView>(shared_from_this());
  ui::View::animateWithDuration(
      kSlideSeconds,
      [this] {
        setAlpha(0);
        auto position = layer().position();
        layer().setPosition({position.x, position.y - slideDistance()});
      },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The block is emptied before it runs, so it cannot run twice. It calls slideIn rather
        // than show, so this bar, still a subview here, is not found again as one to wait for.
        if (auto next = std::exchange(self->nextTopAlertBlock, nullptr)) next();
        // This may drop the parent's hold on the bar; self keeps it alive until the block ends.
        self->removeFromSuperview();
      });
}

std::shared_ptr<TopAlertView> TopAlertView::viewWithParentView(const std::shared_ptr<ui::View>& parentView,
                                                               const TopAlertView* cur) {
  if (!parentView) return nullptr;
  for (const auto& sub : parentView->subviews()) {
    auto bar = std::dynamic_pointer_cast<TopAlertView>(sub);
    if (bar && bar.get() != cur) return bar;
  }
  return nullptr;
}

void TopAlertView::describe(ui::ViewDescription& d) const {
  // A bar on which setType never ran still has type 2 and is described as a plain view.
  if (type_ == kTypeWarning) {
    d.line = "warning: " + ui::quoted(message_);
  } else if (type_ == kTypeNotice) {
    d.line = "notice: " + ui::quoted(message_);
  } else {
    ui::View::describe(d);
  }
}

}  // namespace vorn
