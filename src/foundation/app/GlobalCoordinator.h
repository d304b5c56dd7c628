#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/ReplyStatusObserver.h"
#include "platform/core/Value.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"

namespace vorn {

class AliPayDelegate;
class BaseAnimationController;
class BaseInteractiveTransition;
class MessageDataModel;
class TransitioningDelegate;
class WeChatApiManagerDelegate;
class WeiboApiManagerDelegate;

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
// it is made.
//
// It also routes what reaches the app from outside a screen (GlobalCoordinatorRouting.cpp):
// push payloads become stored messages (the message list opens for a push that launched the
// app), order-assistant messages become an alert that leads to the account-unlock screen, the
// outside services' returns go to their libraries and from there to the waiting screen's
// delegate, and links of the app's own scheme become home actions presented over the selected
// tab. Main run loop only.
class GlobalCoordinator : public ReplyStatusObserver,
                          public ui::AlertViewDelegate,
                          public platform::outside::WeChatApiDelegate,
                          public platform::outside::WeiboDelegate,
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
  std::weak_ptr<ui::AlertView> reloginAlert_;
  // The gesture-lock screen while it shows.
  std::shared_ptr<ui::ViewController> meGustureVC;
  // The order-assistant alert while it shows, whether more messages came meanwhile, and the
  // stored order-assistant messages waiting for the user.
  std::shared_ptr<ui::AlertView> orderAssistantAlertView;
  bool receiveMoreOrderAssistantMessage = false;
  std::vector<std::shared_ptr<MessageDataModel>> cacheOrderAssistantArray;
  // The screens waiting for the outside services' answers (the last that asked of each).
  std::weak_ptr<WeChatApiManagerDelegate> wxDelegate;
  std::weak_ptr<AliPayDelegate> aliPayDelegate;
  std::weak_ptr<WeiboApiManagerDelegate> weiboDelegate;

  // The launch options' entry of the push that launched the app.
  static constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";
  // Order-assistant messages wait this long before their alert (longer while the start-up
  // advertisement, the key window's view of tag 1111, shows).
  static constexpr double kOrderAssistantDelay = 2.0;
  static constexpr double kOrderAssistantDelayBehindAdvertisement = 3.5;
  static constexpr long kAdvertisementViewTag = 1111;
  // An unlock message can be answered this many seconds either side of its time.
  static constexpr double kUnlockMessageLifetime = 480;

  // The one transitioning delegate of the custom modal transitions (made on first use).
  std::shared_ptr<TransitioningDelegate> transitionDelegate();

  void setCurrentController(const std::shared_ptr<ui::ViewController>& controller);
  // What prompts are presented from: the current screen, or, when it has gone, the screen on
  // top of the key window.
  std::shared_ptr<ui::ViewController> presentingController() const;

  // Every loud reply: Status 63 blanks the stored access pair; Status 50, unless the login
  // screen is current, shows the relogin alert for "FeedBackResult", logs out and presents the
  // login screen.
  void receiveOpenAPIStatuSignal(const platform::Value& reply) override;
  // The relogin alert: "为保障帐号安全，请重新登录" for -1, -2, -3, "手机被解绑，请重新登录" for
  // -4, none otherwise; never two at once.
  void receiveLoginStatusFailedWithInfoStatus(long long status);
  // A login that went with a damaged local database at this start (the session centre's
  // takeUntoldLostLogin) is told with the relogin alert "为保障帐号安全，请重新登录", once; the
  // user logs in when they choose. Run at launch, after the session restored the stored login.
  void tellLoginLostWithTheDatabase();

  // The scene "loginController" of the storyboard "Main" in a new BaseNavigationController,
  // presented modally from `presenting` (animated unless told otherwise).
  static void presentLoginController(const std::shared_ptr<ui::ViewController>& presenting);
  static void presentLoginController(const std::shared_ptr<ui::ViewController>& presenting, bool animated);

  // Covers the app, its alerts and notices with the gesture lock, in a window of its own, and stores
  // now as the user's last unlock date.
  void presentGestureViewController();

  // --- The end of a login (GlobalCoordinatorLogin.cpp)
  // Whatever is on screen when the login ends (a logout, a login the server refuses or that runs
  // out, the gesture lock's forgot and other-account), nothing of that user stays: the lock goes,
  // every presented screen closes (sheets, a push's screen, pickers, browsers laid over the
  // window) with the alerts their screens raised and the order-assistant alert, the shared
  // overlay goes, every tab goes back to its first screen, the first tab is chosen and the login
  // screen is presented over the tab bar. A login screen presented over the tab bar already stays
  // (what lies over it goes). The relogin alert stays: it tells why. Run after every logout
  // (NetCenter's logout notification, on the next turn of the run loop: a login that runs out is
  // found wherever the user is read) and at once where the login ends by the user's hand or by a
  // refusal; running it again changes nothing.
  void loginEnded();
  // Closes a presented screen together with whatever it presents (a push's screen presented
  // over it meanwhile), animated as asked, then runs `completion`; a screen not presented (or
  // closed already) has nothing to close, and `completion` runs at once. For a screen that closes
  // itself on a result: closing only itself would take down what lies over it and leave it.
  static void closePresentedScreen(const std::shared_ptr<ui::ViewController>& screen, bool animated,
                                   std::function<void()> completion = nullptr);

  // Gives the controller the shared transitioning delegate with that animation and interaction,
  // and the custom presentation style; the caller then presents it.
  void animationController(const std::shared_ptr<ui::ViewController>& controller,
                           const std::shared_ptr<BaseAnimationController>& animationModel,
                           const std::shared_ptr<BaseInteractiveTransition>& interactiveTransition);

  // --- Payments whose outcome the app does not know (GlobalCoordinatorLogin.cpp)
  // A payment was handed over and its answer never reached a payment screen (the balance
  // payment's post got no answer; the buyer closed the sheet while Alipay had the payment): the
  // order screens are asked to load their orders again each time the app becomes active, until
  // the login ends.
  void paymentOutcomeUnknown() { paymentsUnaccounted_ = true; }
  // Posts kPaymentRecheckNotification: the screens that show orders load them again. Also run
  // for an Alipay answer that no payment screen waits for.
  static void recheckPayments();
  // The app became active: a payment of unknown outcome may have been answered meanwhile.
  void applicationDidBecomeActive();

  void setWxDelegate(const std::shared_ptr<WeChatApiManagerDelegate>& delegate) { wxDelegate = delegate; }
  void setAliPayDelegate(const std::shared_ptr<AliPayDelegate>& delegate) { aliPayDelegate = delegate; }
  void setWeiboDelegate(const std::shared_ptr<WeiboApiManagerDelegate>& delegate) { weiboDelegate = delegate; }

  // --- Pushes (GlobalCoordinatorRouting.cpp)
  // The coordinator's part of the launch: a login lost with a damaged database is told
  // (tellLoginLostWithTheDatabase), then the push that launched the app, if any (launch options'
  // kLaunchOptionsRemoteNotificationKey), is routed.
  void applicationLaunchOptions(const platform::Value& launchOptions);
  // A push received while the app runs (nil each time the app becomes active): stored, then the
  // personal and broadcast messages fetched.
  void ReceiveRemoteNotification(const platform::Value& payload);
  // A push payload becomes a stored message of the logged-in user: news (category 1) with its
  // articles, order assistant (5) through insetOrderAssistantMsg, any other as it is. A push that
  // launched the app opens the message list of what was stored.
  void receiveRomoteInfo(const platform::Value& payload, bool isLaunch);
  // Selects the messages tab (2) and pushes the list of the first message's category there.
  void receiveRomoteInfoActionWithList(const std::vector<std::shared_ptr<MessageDataModel>>& list);

  // --- Order assistant
  // Stores order-assistant records (pushed or polled) of the logged-in user; 2.0 s later (3.5 s
  // behind the start-up advertisement) the new ones lead to the alert.
  void insetOrderAssistantMsg(const platform::Value& records);
  // The order-assistant messages waiting for the user; an alert unless the gesture lock or a
  // message list is in front (status 1: one message, 2: several, 3: over the unlock screen).
  void receiveOrderAssistantMsgActionWithInsetList(const std::vector<std::shared_ptr<MessageDataModel>>& list);
  // The alert "订单助手" (tag: the status); while one shows, only notes that more came.
  void showOrderAssistantAlertViewMessageStatus(int status);
  // The alert's "确定": 1 the unlock screen, 2 the list of category 5, 3 back to a list in the
  // current stack (or the list presented anew).
  void receiveOrderAssistantMessageAction(int status);
  // The first message list in the current screen's navigation stack, or none.
  std::shared_ptr<ui::ViewController> currentNavigationsContentMessageListVC();

  // --- Opened URLs
  // Every URL opened in the app, and the app's links that the marketplace's pages follow. Each
  // step is tried in turn: Alipay's returns ("safepay", "platformapi") to the Alipay library and
  // on to aliPayDelegate, WeChat's to its library (answers in onResp), QQ's to the QQ library,
  // Weibo's to its library (answers in didReceiveWeiboResponse), and a link of the app's scheme
  // naming an action (IndexElementDataModel) to its screen, presented with a flip over the
  // selected tab. Only the app's own scheme and the services' return schemes are taken; true
  // when a step took the URL.
  bool receiveActionWithOpenUrl(const std::string& url);

  // WeChat's answer, to wxDelegate by its kind (message, authorisation, card package, payment).
  void onResp(const platform::outside::WeChatResponse& resp) override;
  // Weibo's authorisation, to weiboDelegate; other answers and requests are not used.
  void didReceiveWeiboResponse(const platform::outside::WeiboResponse& response) override;
  void didReceiveWeiboRequest(const platform::outside::WeiboRequest& request) override {}

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  // The relogin alert of that title, or the one that shows already; none when there is none.
  std::shared_ptr<ui::AlertView> showReloginAlert(const std::string& title);
  void orderAssistantAlertClicked(ui::AlertView& alertView, int buttonIndex);
  // Takes the lock's view off the window and lets the lock screen go on the next turn; with a
  // user still logged in, the order-assistant messages the lock held back are delivered.
  void takeAwayGestureLock();
  // What loginEnded takes down besides the screens: alerts, overlays, views laid over the window;
  // what the screens of the tab bar `tabs` and of the login flow `login` that stay raised stays.
  void takeDownWhatLiesOverTheScreens(const std::shared_ptr<ui::TabBarController>& tabs,
                                      const std::shared_ptr<ui::NavigationController>& login);
  void presentMessageListOfOrderAssistant(bool animated);

  std::shared_ptr<TransitioningDelegate> transitionDelegate_;
  // The window the gesture lock lies in while it shows, over the app's window and its alerts.
  std::shared_ptr<ui::Window> lockWindow_;
  bool endingLogin_ = false;  // loginEnded is at work (what it closes may log out again)
  bool paymentsUnaccounted_ = false;
  // The status of the order-assistant alert the lock took down, shown again when the lock goes,
  // and whether more messages came while the lock showed.
  std::optional<int> alertBehindLock_;
  bool arrivedBehindLock_ = false;
};

}  // namespace vorn
