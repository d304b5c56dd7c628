// The end of a login: what the screen shows afterwards, decided here rather than by each screen.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/EquipmentView.h"
#include "foundation/widgets/WPPopoverView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace vorn {

namespace {

constexpr const char* kLoginScreen = "MeLoginController";

// The login flow presented over `presenter`, if that is what it presents.
std::shared_ptr<ui::NavigationController> loginFlowOver(const std::shared_ptr<ui::ViewController>& presenter) {
  auto flow = presenter ? std::dynamic_pointer_cast<ui::NavigationController>(presenter->presentedViewController())
                        : nullptr;
  if (!flow || flow->viewControllers().empty() || flow->viewControllers().front()->className() != kLoginScreen)
    return nullptr;
  return flow;
}

// The screens that stay once the login has ended: the tab bar, the first screen of each tab and
// the screens of a login flow already over the root (`login`), which stays.
bool staysAfterTheLogin(const ui::ViewController* screen, const std::shared_ptr<ui::TabBarController>& tabs,
                        const std::shared_ptr<ui::NavigationController>& login) {
  if (!screen) return false;
  if (login && (screen == login.get() || std::ranges::any_of(login->viewControllers(),
                                                             [screen](const auto& kept) { return kept.get() == screen; })))
    return true;
  if (!tabs) return false;
  if (screen == tabs.get()) return true;
  for (const auto& tab : tabs->viewControllers()) {
    if (tab.get() == screen) return true;
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
    if (stack && !stack->viewControllers().empty() && stack->viewControllers().front().get() == screen) return true;
  }
  return false;
}

// Whether an alert or a sheet goes with the login: what a screen that does not stay raised (or
// one gone already), whatever its delegate, a picture browser's laid over it included. What no
// screen raised (the app's own notice, the relogin alert, the system's question) stays.
bool goesWithTheLogin(const ui::AlertBase& shown, const std::shared_ptr<ui::TabBarController>& tabs,
                      const std::shared_ptr<ui::NavigationController>& login) {
  const auto& raiser = shown.raiser();
  if (!raiser.byScreen) return false;
  auto screen = raiser.screen.lock();
  return !screen || !staysAfterTheLogin(screen.get(), tabs, login);
}

}  // namespace

void GlobalCoordinator::loginEnded() {
  if (endingLogin_) return;
  endingLogin_ = true;
  auto window = ui::Window::keyWindow();
  // The screen everything else is presented from: the tab bar, or the window's first screen.
  std::shared_ptr<ui::ViewController> root = MainTabBarController;
  if (!root && window) root = window->rootViewController();
  auto login = loginFlowOver(root);
  // The keyboard of a screen that goes goes with it; the login's own stays.
  if (auto editing = ui::Keyboard::firstResponder();
      editing && window && !(login && login->isViewLoaded() && editing->isDescendantOfView(login->view().get())))
    window->endEditing(true);
  takeAwayGestureLock();
  const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(root);
  takeDownWhatLiesOverTheScreens(tabs, login);
  // Nothing is half presented or half dismissed while the screens are taken down.
  ui::TransitionContext::finishAllUnderWay();
  if (!root) {
    endingLogin_ = false;
    return;
  }
  // Every presentation goes with what it presents; a login already over the root stays.
  if (login) {
    if (login->presentedViewController()) login->dismissViewControllerAnimated(false);
  } else if (root->presentedViewController()) {
    root->dismissViewControllerAnimated(false);
  }
  if (tabs) {
    for (const auto& tab : tabs->viewControllers()) {
      if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab)) stack->popToRootViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
  }
  if (!loginFlowOver(root)) presentLoginController(root);
  endingLogin_ = false;
}

void GlobalCoordinator::takeDownWhatLiesOverTheScreens(const std::shared_ptr<ui::TabBarController>& tabs,
                                                       const std::shared_ptr<ui::NavigationController>& login) {
  // The alerts and sheets the screens that close raised (and the views laid over them, a picture
  // browser), and the order assistant's; the relogin alert and the app's own notices stay.
  for (const auto& shown : ui::AlertStack::shown()) {
    const bool orderAssistant = orderAssistantAlertView && shown == orderAssistantAlertView;
    if (orderAssistant || goesWithTheLogin(*shown, tabs, login))
      shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
  }
  orderAssistantAlertView.reset();
  receiveMoreOrderAssistantMessage = false;
  cacheOrderAssistantArray.clear();
  paymentsUnaccounted_ = false;
  alertBehindLock_.reset();
  arrivedBehindLock_ = false;
  // Whatever activity showed was the old user's.
  ui::ProgressOverlay::dismiss();
  // Pictures of an order laid over the window, and a popover's window.
  if (auto window = ui::Window::keyWindow()) {
    const auto laidOver = window->subviews();
    for (const auto& view : laidOver)
      if (std::dynamic_pointer_cast<EquipmentView>(view)) view->removeFromSuperview();
  }
  WPPopoverView::dismiss();
}

void GlobalCoordinator::recheckPayments() {
  platform::NotificationCenter::defaultCenter().post(kPaymentRecheckNotification);
}

void GlobalCoordinator::applicationDidBecomeActive() {
  if (paymentsUnaccounted_) recheckPayments();
}

void GlobalCoordinator::closePresentedScreen(const std::shared_ptr<ui::ViewController>& screen, bool animated,
                                             std::function<void()> completion) {
  // The presented controller that holds the screen (its navigation container, or itself).
  auto flow = screen;
  while (flow && flow->parentViewController()) flow = flow->parentViewController();
  auto presenter = flow ? flow->presentingViewController() : nullptr;
  if (!presenter) {
    // Not presented (or already dismissed): nothing to close, and what waits for it goes on.
    if (completion) completion();
    return;
  }
  if (!flow->presentedViewController()) {
    flow->dismissViewControllerAnimated(animated, std::move(completion));
    return;
  }
  // Dismissing from the presenter takes the flow and everything over it at once.
  presenter->dismissViewControllerAnimated(animated, std::move(completion));
}

}  // namespace vorn
