#include "foundation/widgets/PopoverWindow.h"

#include "foundation/widgets/WPPopoverShowView.h"
#include "foundation/widgets/WPPopoverView.h"

namespace vorn {

void PopoverWindow::close() {
  auto keep = std::static_pointer_cast<PopoverWindow>(weak_from_this().lock());
  auto subs = subviews();
  for (const auto& sub : subs) {
    if (std::dynamic_pointer_cast<WPPopoverShowView>(sub)) sub->removeFromSuperview();
  }
  resignKeyWindow();
  setHidden(true);
  removeFromSuperview();
  // The phone hands key status back to the app's window when a key window goes.
  if (auto main = WPPopoverView::mainWindow(); main && !ui::Window::keyWindow()) main->makeKeyWindow();
}

void PopoverWindow::touchesBegan(const std::vector<ui::Touch>&) { close(); }

void PopoverWindow::describe(ui::ViewDescription& d) const {
  ui::Window::describe(d);
  d.kind = "PopoverWindow";
}

}  // namespace vorn
