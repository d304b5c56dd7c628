// The end of a login: what the screen shows afterwards, decided here rather than by each screen.
#include <memory>
#include <utility>
#include <vector>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/EquipmentView.h"
#include "foundation/widgets/WPPopoverView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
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

// The screens that stay once the login has ended: the tab bar and the first screen of each tab.
bool staysAfterTheLogin(const ui::ViewController* screen, const std::shared_ptr<ui::TabBarController>& tabs) {
  if (!tabs || !screen) return false;
  if (screen == tabs.get()) return true;
  for (const auto& tab : tabs->viewControllers()) {
    if (tab.get() == screen) return true;
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
    if (stack && !stack->viewControllers().empty() && stack->viewControllers().front().get() == screen) return true;
  }
  return false;
}

// Whether an alert or a sheet answers to what goes with the login: a screen that does not stay, a
// view of one, or a view laid over the window that goes (a picture browser) or lies on no screen.
// One that answers to nobody (the app's own notice) stays.
bool goesWithTheLogin(const std::shared_ptr<ui::AlertBase>& shown, const std::shared_ptr<ui::TabBarController>& tabs) {
  std::shared_ptr<const ui::ViewController> screen;
  std::shared_ptr<const ui::View> view;
  if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(shown)) {
    auto delegate = alert->delegate();
    screen = std::dynamic_pointer_cast<const ui::ViewController>(delegate);
    view = std::dynamic_pointer_cast<const ui::View>(delegate);
  } else if (auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(shown)) {
    auto delegate = sheet->delegate();
    screen = std::dynamic_pointer_cast<const ui::ViewController>(delegate);
    view = std::dynamic_pointer_cast<const ui::View>(delegate);
  }
  if (screen) return !staysAfterTheLogin(screen.get(), tabs);
  if (!view) return false;
  for (auto v = view; v; v = v->superview()) {
    if (std::dynamic_pointer_cast<const EquipmentView>(v)) return true;
    if (auto owner = v->viewController()) return !staysAfterTheLogin(owner.get(), tabs);
    if (!v->superview()) return !std::dynamic_pointer_cast<const ui::Window>(v);
  }
  return true;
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
  takeDownWhatLiesOverTheScreens();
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
  if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(root)) {
    for (const auto& tab : tabs->viewControllers()) {
      if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab)) stack->popToRootViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
  }
  if (!loginFlowOver(root)) presentLoginController(root);
  endingLogin_ = false;
}

void GlobalCoordinator::takeDownWhatLiesOverTheScreens() {
  auto tabs = MainTabBarController;
  // The alerts and sheets of the screens that close and of the views laid over them (a picture
  // browser's), and the order assistant's; the relogin alert and the app's own notices stay.
  for (const auto& shown : ui::AlertStack::shown()) {
    const bool orderAssistant = orderAssistantAlertView && shown == orderAssistantAlertView;
    if (orderAssistant || goesWithTheLogin(shown, tabs))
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
