/*
 * Makes a container in code in two steps, the object and then its root screen. The bar and status
 * bar changes sit in awakeFromNib() alone, so withRoot() does not make them itself.
 */
#include "foundation/app/BaseNavigationController.h"

#include "platform/core/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"

namespace vorn {

std::shared_ptr<BaseNavigationController> BaseNavigationController::withRoot(
    const std::shared_ptr<ui::ViewController>& root) {
  auto nav = std::make_shared<BaseNavigationController>();
  nav->initWithRootViewController(root);
  return nav;
}

void BaseNavigationController::awakeFromNib() {
  ui::NavigationController::awakeFromNib();
  navigationBar()->setShadowImage(ui::Image::emptyImage());
  platform::Application::shared()->setStatusBarHidden(false);
}

}  // namespace vorn
