#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ReplyStatusObserver.h"
#include "platform/ui/AlertView.h"

namespace ui {
class TabBarController;
class ViewController;
}  // namespace ui

namespace vorn {

class BaseAnimationController;
class BaseInteractiveTransition;
class MessageDataModel;
class TransitioningDelegate;

// What the coordinator sets on the gesture-lock screen (scene "MeGusturePassWordLoginController"
// of the storyboard "MyVorn"); that screen derives from it. The screen calls RemoveGusture after
// a correct gesture, when the user chooses another login, and from its own alert.
class GestureLockScreen {
 public:
  virtual ~GestureLockScreen() = default;
  std::function<void()> RemoveGusture;
};

// The one app-wide object that knows the root tab bar and the screen the user is looking at, and
// reaches the user when no screen is at hand: it turns a reply saying the login no longer holds
// (Status 50) into a prompt and the login screen, blanks the stored access token on Status 63,
// shows the gesture lock over everything, presents the login screen for any caller and sets up
// custom modal transitions. It installs itself as the request base's reply-status observer when
// it is made. Main run loop only.
class GlobalCoordinator : public ReplyStatusObserver,
                          public ui::AlertViewDelegate,
                          public std::enable_shared_from_this<GlobalCoordinator> {
 public:
  static std::shared_ptr<GlobalCoordinator> sharedInstance();

  // The root tab bar; set by the tab bar when it loads.
  std::shared_ptr<ui::TabBarController> MainTabBarController;
  // The screen regarded as current; prompts and routed screens are presented from it. Held
  // weakly, so that a screen that has gone is neither kept alive nor asked to present.
  std::weak_ptr<ui::ViewController> currentController;
  // True while the relogin alert shows; stops a second one.
  bool loginFailedAlert = false;
  // The gesture-lock screen while it shows.
  std::shared_ptr<ui::ViewController> meGustureVC;
  // The order-assistant alert while it shows, whether more messages came meanwhile, and the
  // stored order-assistant messages waiting for the user.
  std::shared_ptr<ui::AlertView> orderAssistantAlertView;
  bool receiveMoreOrderAssistantMessage = false;
  std::vector<std::shared_ptr<MessageDataModel>> cacheOrderAssistantArray;

  // The one transitioning delegate of the custom modal transitions (made on first use).
  std::shared_ptr<TransitioningDelegate> transitionDelegate();

  void setCurrentController(const std::shared_ptr<ui::ViewController>& controller);
  // What prompts are presented from: the current screen, or, when it has gone, the screen on
  // top of the key window.
  std::shared_ptr<ui::ViewController> presentingController() const;

  // Every loud reply: Status 63 blanks "tokenKey"; Status 50, unless the login screen is
  // current, shows the relogin alert for "FeedBackResult", logs out and presents the login
  // screen.
  void receiveOpenAPIStatuSignal(const platform::Value& reply) override;
  // The relogin alert: "为保障帐号安全，请重新登录" for -1, -2, -3, "手机被解绑，请重新登录" for
  // -4, none otherwise; never two at once.
  void receiveLoginStatusFailedWithInfoStatus(long long status);

  // The scene "loginController" of the storyboard "Main" in a new BaseNavigationController,
  // presented modally from `presenting` (animated unless told otherwise).
  static void presentLoginController(const std::shared_ptr<ui::ViewController>& presenting);
  static void presentLoginController(const std::shared_ptr<ui::ViewController>& presenting, bool animated);

  // Covers the key window with the gesture lock and stores now as the user's last unlock date.
  void presentGestureViewController();

  // Gives the controller the shared transitioning delegate with that animation and interaction,
  // and the custom presentation style; the caller then presents it.
  void animationController(const std::shared_ptr<ui::ViewController>& controller,
                           const std::shared_ptr<BaseAnimationController>& animationModel,
                           const std::shared_ptr<BaseInteractiveTransition>& interactiveTransition);

  // What reaches the app from outside a screen, as the application delegate hands it on: the
  // launch options (a push that launched the app), every push received and, with nil, each
  // time the app becomes active (the messages are fetched then), and every opened URL.
  void applicationLaunchOptions(const platform::Value& launchOptions);
  void ReceiveRemoteNotification(const platform::Value& userInfo);
  void receiveActionWithOpenUrl(const std::string& url);

  // Order-assistant messages held back while the gesture lock showed.
  void receiveOrderAssistantMsgActionWithInsetList(const std::vector<std::shared_ptr<MessageDataModel>>& list);

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  std::shared_ptr<TransitioningDelegate> transitionDelegate_;
};

}  // namespace vorn
