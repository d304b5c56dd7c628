#include "foundation/widgets/WPPopoverView.h"

#include "foundation/widgets/PopoverWindow.h"
#include "foundation/widgets/WPPopoverShowView.h"
#include "platform/ui/Screen.h"

namespace vorn {

std::shared_ptr<ui::Window> WPPopoverView::mainWindow() {
  std::shared_ptr<ui::Window> fallback;
  for (const auto& window : ui::Window::windows()) {
    if (std::dynamic_pointer_cast<PopoverWindow>(window) || window->superview()) continue;
    if (window->rootViewController()) return window;
    if (!fallback) fallback = window;
  }
  return fallback;
}

void WPPopoverView::presentPopoverInView(const std::shared_ptr<ui::View>& anchor,
                                         const std::shared_ptr<ui::View>& content, bool) {
  if (!anchor || !content) return;
  auto window = std::make_shared<PopoverWindow>(ui::Screen::mainScreen().bounds());
  window->setBackgroundColor(ui::Color::clearColor());
  window->setWindowLevel(ui::kWindowLevelAlert);

  auto main = mainWindow();
  // Where the anchor lies on the main window: its own bounds carried over, so the bubble
  // points at the anchor wherever it sits in its superview.
  const ui::Rect place = anchor->convertRect(anchor->bounds(), main.get());
  const ui::Size size = content->bounds().size;
  const ui::Rect frame{place.x(), place.y() + anchor->bounds().height() / 2, size.width + 10, size.height + 40};
  auto bubble = std::make_shared<WPPopoverShowView>(frame);
  bubble->layer().setAnchorPoint({0.5, 0});
  bubble->setFrame(frame);
  bubble->setContentMode(ui::ContentMode::TopLeft);

  content->setFrame({5, 10, size.width, size.height});
  content->setCenter(bubble->bounds().center());
  bubble->addSubview(content);
  window->addSubview(bubble);

  bubble->setTransform(ui::AffineTransform::makeScale(0, 0));
  ui::View::animateWithDuration(0.3, 0, ui::AnimationOption::CurveEaseOut,
                                [bubble] { bubble->setTransform(ui::AffineTransform::identity()); });

  window->setHidden(false);
  if (main) main->addSubview(window);
  window->makeKeyWindow();
}

void WPPopoverView::dismiss() {
  auto main = mainWindow();
  auto key = ui::Window::keyWindow();
  if (!key || key == main) return;
  // Only a popover's window is closed here: another window that happens to be key (a lock
  // screen, say) is none of this call's business.
  auto popover = std::dynamic_pointer_cast<PopoverWindow>(key);
  if (!popover) return;
  auto subs = popover->subviews();
  for (const auto& sub : subs) {
    if (std::dynamic_pointer_cast<WPPopoverShowView>(sub)) sub->removeFromSuperview();
  }
  popover->removeFromSuperview();
  popover->setHidden(true);
  if (main) main->makeKeyAndVisible();
  popover->resignKeyWindow();
}

}  // namespace vorn
