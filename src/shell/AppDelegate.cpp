/*
 * Runs the launch steps in sequence, then relays system callbacks to the services that need them.
 * Launch expects window to be set beforehand, or the first-run guide is built but not displayed.
 * Three things outlast the call that starts them, each held by a member: the news request, the
 * delayed token save and the guide. The push token takes two routes: its raw bytes go to messaging
 * and the push service at once, while its hexadecimal text waits on a timer before NetCenter gets
 * it.
 */
#include "shell/AppDelegate.h"

#include "catalogue/requests/GameListVersionCheck.h"
#include "chat/ChatManager.h"
#include "foundation/HandleHelp.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/ScreenRequests.h"
#include "shell/IntroductionViewController.h"
#include "shell/PosterContrller.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "news/NetNewsGetChannel.h"
#include "platform/core/Application.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Device.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Push.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/Window.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {

constexpr unsigned long kNewsRetries = 3;
constexpr int kAnalyticsReportPolicy = 1;

std::string deploy(const std::string& path) { return platform::DeploySettings::shared()->string(path); }

}  // namespace

// Ends the work still pending. The timer's block holds only a weak pointer and would do nothing by
// then, but invalidating it drops the wait as well.
AppDelegate::~AppDelegate() {
  if (saveTokenTimer_) saveTokenTimer_->invalidate();
  if (newsRequest_) newsRequest_->cancleOperation();
}

bool AppDelegate::didFinishLaunchingWithOptions(platform::Application&, const platform::Value& launchOptions) {
  // The HTTP client keeps no response cache of its own, so there are no cached responses to
  // drop before the first request.
  platform::outside::WeChatApi::shared()->registerApp(deploy("outside.weChatAppId"));
  configTallyPushWith(launchOptions);
  appConfig();
  // Stands after the steps that start the push service and initialise NetCenter, because both are
  // handed the token that registration brings.
  NetCenter::defaultCenter()->registerRemoteNotification();
  if (window) window->makeKeyAndVisible();
  setIntroductionView();
  posterContrller = std::make_shared<PosterContrller>();
  posterContrller->setPosterWithWindow(window);

  auto messaging = platform::outside::InstantMessaging::shared();
  // Removing first means that a second run of this method does not leave the same object
  // registered twice.
  messaging->removeDelegate(this);
  // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the delegate, so it
  // has to be created with make_shared or the like.
  messaging->addDelegate(shared_from_this());
  messaging->registerSDKWithAppKey(deploy("outside.imAppKey"), deploy("outside.imCertName"));
  messaging->applicationDidFinishLaunchingWithOptions(launchOptions);

  GlobalCoordinator::sharedInstance()->applicationLaunchOptions(launchOptions);

  // Debug mode stays off: the library would write tokens and answers to the system log, and
  // the app keeps no log of its own.
  auto weibo = platform::outside::WeiboApi::shared();
  weibo->enableDebugMode(false);
  weibo->registerApp(deploy("outside.weiboAppKey"));
  return true;
}

void AppDelegate::configTallyPushWith(const platform::Value& launchOptions) {
  const int idiom = platform::Device::current()->userInterfaceIdiom();
  std::string key;
  if (idiom == platform::Device::kIdiomPhone) {
    key = deploy("outside.analyticsPhoneKey");
  } else if (idiom == platform::Device::kIdiomPad) {
    key = deploy("outside.analyticsPadKey");
  } else {
    // Any other idiom leaves feedback, push and analytics all without a key, and the launch
    // carries on.
    return;
  }
  platform::outside::FeedbackService::shared()->setAppkey(key);
  auto push = platform::outside::PushService::shared();
  push->startWithAppkey(key, launchOptions);
  // Switched off here and again with each token and each incoming push; a change of this setting
  // has to cover all three places.
  push->setAutoAlert(false);
  auto analytics = platform::outside::Analytics::shared();
  analytics->startWithAppkey(key, kAnalyticsReportPolicy, "");
  analytics->setAppVersion(HandleHelp::getAppVer());
}

void AppDelegate::appConfig() {
  // The identifier comes first, so that NetCenter has its UUID before initializeNetWork runs and
  // before the two updates start.
  configUUID();
  auto defaults = platform::UserDefaults::standard();
  if (auto address = HandleHelp::LocalHostAddress()) {
    defaults->setString(*address, kLocalHostKey);
  } else {
    // With no address found, the entry is removed so that one saved by an earlier run is not taken
    // for the current one.
    defaults->removeObjectForKey(kLocalHostKey);
  }
  ChatManager::shareManager();
  NetCenter::defaultCenter()->initializeNetWork();
  updateGameListVersion();
  updateNewsItems();
}

void AppDelegate::configUUID() {
  auto center = NetCenter::defaultCenter();
  const std::string stored = HandleHelp::getKeyChainWithIdentifier(kDeviceUUIDKey);
  // An empty string counts as nothing stored and leads to a new identifier.
  if (!stored.empty()) {
    center->setUUID(stored);
    return;
  }
  // Reached when nothing is stored, as on a first start. Once saved, the same value is found by
  // the next start, which returns above, so the identifier stays stable between runs.
  const std::string uuid = HandleHelp::getUUID();
  center->setUUID(uuid);
  HandleHelp::saveKeyChainWithIdentifier(kDeviceUUIDKey, uuid);
}

void AppDelegate::updateGameListVersion() {
  // Created on first use, here or in updateGameListInfoWithDBVersion, so the two can be called in
  // either order and share one checker.
  if (!gameListCheck_) gameListCheck_ = GameListVersionCheck::create(GameListVersionCheck::Owner::kStartUp);
  gameListCheck_->updateGameListVersion();
}

void AppDelegate::updateGameListInfoWithDBVersion(const platform::Value& version) {
  if (!gameListCheck_) gameListCheck_ = GameListVersionCheck::create(GameListVersionCheck::Owner::kStartUp);
  gameListCheck_->updateGameListInfoWithDBVersion(version);
}

void AppDelegate::updateNewsItems() {
  const auto stored = SettingProfileManager::getAllNewsItems();
  // The request names the version already held: a stored "12" sends "12", and no stored list sends
  // "0".
  const std::string version = stored ? stored->version : "0";
  // An earlier request still under way is cancelled, so newsRequest_ refers to the newest one
  // only.
  if (newsRequest_) newsRequest_->cancleOperation();
  auto request = NetRestDoBaseModel::create<NetNewsGetChannel>();
  request->ReTryCount = kNewsRetries;
  newsRequest_ = request;
  startGuardedRequest(
      *this, request, NetNewsGetChannel::getRequestDictWithVersion(version),
      [](AppDelegate& self, const auto& request) {
        // Success and failure both clear the member, leaving nothing finished for a later call or
        // the destructor to cancel.
        self.newsRequest_.reset();
        // A missing or empty list leaves the stored channels and their version alone. With "12"
        // stored, an empty answer means the next update asks with "12" again.
        if (request->channel.isArray() && request->channel.count() > 0) {
          SettingProfileManager::setNewsItemsWithVersion(request->version.stringValue(), request->channel);
        }
      },
      [](AppDelegate& self) { self.newsRequest_.reset(); });
}

void AppDelegate::setIntroductionView() {
  if (platform::UserDefaults::standard()->boolForKey(IntroductionViewController::shownKey())) return;
  auto guide = std::make_shared<IntroductionViewController>(
      std::vector<std::string>{"introduction--1", "introduction--2", "introduction--3"}, std::nullopt);
  guide->setCover375Names({"introductionBg1-375@3x", "introductionBg2-375@3x", "introductionBg3-375@3x"}, {});
  guide->setShowPageControl(true);
  introductionView = guide;
  std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
  // The delegate owns the guide and the guide owns this callback, so capturing a shared_ptr here
  // would form a cycle that keeps both alive.
  guide->setDidSelectedEnter([weakSelf] {
    auto self = weakSelf.lock();
    // A second press after the guide has gone finds the member empty and stops here.
    if (!self || !self->introductionView) return;
    self->introductionView->view()->removeFromSuperview();
    self->introductionView.reset();
  });
  if (window) window->addSubview(guide->view());
}

int AppDelegate::supportedInterfaceOrientationsForWindow(platform::Application&, ui::Window&) {
  // The mask is 2 for portrait plus 4 for upside down, hence 6, and it is the same whichever
  // window asks.
  return kSupportedInterfaceOrientations;
}

void AppDelegate::applicationWillResignActive(platform::Application&) {
  platform::outside::InstantMessaging::shared()->applicationWillResignActive();
  // A short interruption resigns active without reaching the background, so it gets its login
  // check here and not in applicationWillEnterForeground.
  NetCenter::validateLoginInfo();
}

void AppDelegate::applicationDidEnterBackground(platform::Application&) {
  platform::outside::InstantMessaging::shared()->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground(platform::Application&) {
  platform::outside::InstantMessaging::shared()->applicationWillEnterForeground();
  NetCenter::validateLoginInfo();
}

void AppDelegate::applicationDidBecomeActive(platform::Application& application) {
  application.setApplicationIconBadgeNumber(0);
  application.cancelAllLocalNotifications();
  platform::outside::InstantMessaging::shared()->applicationDidBecomeActive();
  // No push has arrived here, so the coordinator is given an empty value;
  // ReceiveRemoteNotification must accept that as well as a real payload. At launch this follows
  // applicationLaunchOptions.
  GlobalCoordinator::sharedInstance()->ReceiveRemoteNotification(platform::Value());
  GlobalCoordinator::sharedInstance()->applicationDidBecomeActive();
}

void AppDelegate::applicationWillTerminate(platform::Application&) {
  platform::outside::InstantMessaging::shared()->applicationWillTerminate();
  // Without a last unlock date the gesture lock shows at the next start.
  auto user = NetCenter::defaultCenter()->loginUser();
  // The date is kept per UserID, so with nobody logged in there is none to clear.
  if (user && user->isLogin) SettingProfileManager::setGesturePassWordDateByUid(user->UserID, std::nullopt);
  ChatManager::shareManager()->loginOut();
}

bool AppDelegate::handleOpenURL(platform::Application&, const std::string& url) {
  GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(url);
  return true;
}

bool AppDelegate::openURL(platform::Application&, const std::string& url, const std::string&, const platform::Value&) {
  GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(url);
  return true;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(platform::Application&,
                                                                   const std::string& deviceTokenBytes) {
  std::string hex;
  // Strips the brackets and spaces of the printed form: "<0a1b2c3d 4e5f6071>" becomes
  // "0a1b2c3d4e5f6071".
  for (char c : platform::dataDescription(deviceTokenBytes)) {
    if (c != '<' && c != '>' && c != ' ') hex.push_back(c);
  }
  deviceToken = hex;
  // A newer token replaces one still waiting. Tokens at 0 and 1 seconds lead to a single save, of
  // the second, at 3 seconds.
  if (saveTokenTimer_) saveTokenTimer_->invalidate();
  std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
  saveTokenTimer_ = platform::RunLoop::main().post_delayed(kSaveDeviceTokenDelay, [weakSelf, hex] {
    if (auto self = weakSelf.lock()) self->saveDeviceToken(hex);
  });
  platform::outside::InstantMessaging::shared()->didRegisterForRemoteNotificationsWithDeviceToken(deviceTokenBytes);
  auto push = platform::outside::PushService::shared();
  push->setAutoAlert(false);
  push->registerDeviceToken(deviceTokenBytes);
}

void AppDelegate::saveDeviceToken(const std::string& token) {
  // The timer has fired, so its handle is dropped before the token is passed on.
  saveTokenTimer_.reset();
  NetCenter::defaultCenter()->saveAndBindDeviceToken(token);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(platform::Application&, const std::string& error) {
  // Only messaging hears of the failure; deviceToken and a save already waiting stay as they are.
  platform::outside::InstantMessaging::shared()->didFailToRegisterForRemoteNotificationsWithError(error);
}

// Push service, messaging and coordinator each get the whole payload in that order, and none of
// them can hold it back from the next.
void AppDelegate::didReceiveRemoteNotification(platform::Application&, const platform::Value& userInfo) {
  auto push = platform::outside::PushService::shared();
  push->handleRemoteNotification(userInfo);
  push->setAutoAlert(false);
  platform::outside::InstantMessaging::shared()->didReceiveRemoteNotification(userInfo);
  GlobalCoordinator::sharedInstance()->ReceiveRemoteNotification(userInfo);
}

void AppDelegate::didReceiveLocalNotification(platform::Application&, const platform::LocalNotification& notification) {
  // Only the notification's userInfo is passed on, and the coordinator is not told.
  platform::outside::InstantMessaging::shared()->didReceiveLocalNotification(notification.userInfo);
}

}  // namespace vorn
