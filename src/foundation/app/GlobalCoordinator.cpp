#include "foundation/app/GlobalCoordinator.h"

#include <utility>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/TransitioningDelegate.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/kit/UIKitRequestDisplay.h"
#include "net/AccessPairStore.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Date.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {

constexpr const char* kReloginForSafety = "为保障帐号安全，请重新登录";

}  // namespace

std::shared_ptr<GlobalCoordinator> GlobalCoordinator::sharedInstance() {
  return platform::sharedInstance<GlobalCoordinator>([] {
    auto coordinator = std::make_shared<GlobalCoordinator>();
    ReplyStatusObserver::install(coordinator);
    UIKitRequestDisplay::install();
    std::weak_ptr<GlobalCoordinator> weak = coordinator;
    OrderAssistantHook::install([weak](const platform::Value& records) {
      if (auto self = weak.lock()) self->insetOrderAssistantMsg(records);
    });
    // Every logout, whoever made it: on the next turn, since a login that runs out is found
    // wherever the user is read, in the middle of a screen's own work.
    platform::NotificationCenter::defaultCenter().addObserver(
        coordinator.get(), NetCenter::kLoginOutNotification, [weak](const platform::Notification&) {
          platform::RunLoop::main().post([weak] {
            auto self = weak.lock();
            auto user = NetCenter::defaultCenter()->loginUser();
            // A user logged in again meanwhile keeps what they opened.
            if (self && !(user && user->isLogin)) self->loginEnded();
          });
        });
    return coordinator;
  });
}

std::shared_ptr<TransitioningDelegate> GlobalCoordinator::transitionDelegate() {
  if (!transitionDelegate_) transitionDelegate_ = std::make_shared<TransitioningDelegate>();
  return transitionDelegate_;
}

void GlobalCoordinator::setCurrentController(const std::shared_ptr<ui::ViewController>& controller) {
  currentController = controller;
}

std::shared_ptr<ui::ViewController> GlobalCoordinator::presentingController() const {
  if (auto current = currentController.lock()) return current;
  auto window = ui::Window::keyWindow();
  auto top = window ? window->rootViewController() : nullptr;
  while (top) {
    auto presented = top->presentedViewController();
    if (!presented || presented == top) break;
    top = presented;
  }
  return top;
}

void GlobalCoordinator::receiveOpenAPIStatuSignal(const platform::Value& reply) {
  const long long status = reply["Status"].intValue();
  if (status == 63) {
    AccessPairStore::forget();  // the next request fetches a new access token
    return;
  }
  if (status != 50) return;
  auto center = NetCenter::defaultCenter();
  auto user = center->loginUser();
  const bool loggedIn = user && user->isLogin;
  // A refusal that a quiet request met first has logged the user out already, untold.
  const bool refusedUntold = center->takeUntoldRefusal();
  auto current = currentController.lock();
  if (current && current->className() == "MeLoginController") {
    // The login screen is up already: no second one, and no alert but for a refusal a quiet
    // request met untold (the login it ended put this login screen up); the refused token must
    // not go on being sent.
    if (refusedUntold) receiveLoginStatusFailedWithInfoStatus(reply["FeedBackResult"].intValue());
    center->LoginOut();
    return;
  }
  // Only a user who was logged in is told to log in again.
  if (loggedIn || refusedUntold) receiveLoginStatusFailedWithInfoStatus(reply["FeedBackResult"].intValue());
  center->LoginOut();
  loginEnded();
}

void GlobalCoordinator::receiveLoginStatusFailedWithInfoStatus(long long status) {
  if (status == -1 || status == -2 || status == -3) {
    showReloginAlert(kReloginForSafety);
  } else if (status == -4) {
    showReloginAlert("手机被解绑，请重新登录");
  }
}

void GlobalCoordinator::tellLoginLostWithTheDatabase() {
  auto center = NetCenter::defaultCenter();
  if (!center->takeUntoldLostLogin()) return;
  // Once the user has had it before them (an alert over it hides it): a start that ends first
  // tells it at the next one.
  if (auto alert = showReloginAlert(kReloginForSafety))
    alert->whenOnScreen([] { NetCenter::defaultCenter()->lostLoginTold(); });
}

std::shared_ptr<ui::AlertView> GlobalCoordinator::showReloginAlert(const std::string& title) {
  if (loginFailedAlert) return reloginAlert_.lock();
  loginFailedAlert = true;
  auto alert = ui::AlertView::make(title, "", shared_from_this(), "确定");
  // It tells why the login ended: no screen's, it stays as they go.
  alert->setRaisedIn(nullptr);
  reloginAlert_ = alert;
  alert->show();
  return alert;
}

void GlobalCoordinator::presentLoginController(const std::shared_ptr<ui::ViewController>& presenting) {
  presentLoginController(presenting, true);
}

void GlobalCoordinator::presentLoginController(const std::shared_ptr<ui::ViewController>& presenting, bool animated) {
  if (!presenting) return;
  auto login = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("loginController");
  if (!login) return;
  presenting->presentViewController(BaseNavigationController::withRoot(login), animated);
}

void GlobalCoordinator::presentGestureViewController() {
  // One lock at a time: a second one over it would outlive the first one's removal.
  if (meGustureVC) return;
  // An order-assistant alert raised while the app was away waits behind the lock like any that
  // comes while it shows: answered over the lock, it would present the unlock screen under it.
  if (orderAssistantAlertView) {
    // As it would have been answered: one message, or the list of those that came meanwhile.
    const int status = static_cast<int>(orderAssistantAlertView->tag());
    alertBehindLock_ = status == 1 && receiveMoreOrderAssistantMessage ? 2 : status;
    auto alert = std::exchange(orderAssistantAlertView, nullptr);
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  }
  if (auto user = NetCenter::defaultCenter()->loginUser()) {
    SettingProfileManager::setGesturePassWordDateByUid(user->UserID, platform::Date::now());
  }
  auto lock =
      UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier("MeGusturePassWordLoginController");
  if (!lock) return;
  meGustureVC = lock;
  if (auto screen = handOverTo<GestureLockScreen>(lock)) {
    std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
    std::weak_ptr<ui::ViewController> weakLock = lock;
    screen->RemoveGusture = [weak, weakLock] {
      auto self = weak.lock();
      // Only the lock that is shown takes itself away, and only once.
      if (self && self->meGustureVC && self->meGustureVC == weakLock.lock()) self->takeAwayGestureLock();
    };
  }
  // The lock lies in a window of its own over the app's window and its alerts, as a phone app's
  // lock does: whatever the app presents, pushes, opens or raises while it shows (a link, a push's
  // screen, an outside service's answer, an alert, a sheet, the picker a sheet opens, a notice)
  // lies under it and takes no touch, and is there as it goes. The app's window stays the key
  // window, so that everything the app lays over its window goes under the lock too.
  auto lockWindow = std::make_shared<ui::Window>();
  lockWindow->setWindowLevel(ui::kWindowLevelCover);
  lockWindow->setRootViewController(lock);
  lockWindow_ = lockWindow;
  lockWindow->setHidden(false);
}

void GlobalCoordinator::takeAwayGestureLock() {
  auto lockScreen = std::exchange(meGustureVC, nullptr);
  if (!lockScreen) return;
  if (auto lockWindow = std::exchange(lockWindow_, nullptr)) {
    lockWindow->setHidden(true);
    lockWindow->setRootViewController(nullptr);
  }
  if (lockScreen->isViewLoaded()) lockScreen->view()->removeFromSuperview();
  // The lock screen may be running the very action that takes it away: it is let go on the next turn.
  platform::RunLoop::main().post([lockScreen] {});
  const auto behind = std::exchange(alertBehindLock_, std::nullopt);
  const bool cameMeanwhile = std::exchange(arrivedBehindLock_, false);
  if (!NetCenter::defaultCenter()->loginUser()) return;
  if (!behind) {
    receiveOrderAssistantMsgActionWithInsetList(cacheOrderAssistantArray);
    return;
  }
  // The alert the lock took down, for the messages that came while the lock showed too.
  if (cameMeanwhile && *behind == 1) cacheOrderAssistantArray.clear();
  showOrderAssistantAlertViewMessageStatus(cameMeanwhile && *behind == 1 ? 2 : *behind);
}

void GlobalCoordinator::animationController(const std::shared_ptr<ui::ViewController>& controller,
                                            const std::shared_ptr<BaseAnimationController>& animationModel,
                                            const std::shared_ptr<BaseInteractiveTransition>& interactiveTransition) {
  if (!controller) return;
  auto delegate = transitionDelegate();
  delegate->setTransitionClass(animationModel, interactiveTransition);
  controller->setTransitioningDelegate(delegate);
  controller->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
}

void GlobalCoordinator::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (orderAssistantAlertView && &alertView == orderAssistantAlertView.get()) {
    orderAssistantAlertClicked(alertView, buttonIndex);
    return;
  }
  if (buttonIndex == alertView.cancelButtonIndex()) loginFailedAlert = false;
}

}  // namespace vorn
