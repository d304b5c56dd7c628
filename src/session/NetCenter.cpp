/*
 * Keeps one logged-in user in memory, backed by a copy in the database. A user comes from the
 * stored login or from a fresh one; both paths set loginUser_ first and announce afterwards, so
 * listeners already read the new user. On the way out the user is dropped before the logout is
 * posted. loginUser() can itself end an expired login and post that logout, so a plain read may
 * run listeners. A repeating timer sends the user's token to the server for validation.
 */
#include "session/NetCenter.h"

#include <utility>

#include "net/ReplyStatusObserver.h"
#include "net/records/LoginUser.h"
#include "session/NetRemoteNotificationPostModel.h"
#include "session/NetRemoteNotificationUnbindModel.h"
#include "platform/core/Application.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reachability.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "store/DBManger.h"
#include "store/LoginUserSource.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {

constexpr const char* kMessageBeginTimeSuffix = "MessageBeginTime";
constexpr int kAllNotificationTypes =
    platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert;

struct SessionHooks {
  std::function<void()> chatLoginOut;
  std::function<void(const platform::Value&)> orderAssistant;
};

// The hooks live outside the centre, so a layer can install its own without causing the centre to
// be made.
std::shared_ptr<SessionHooks> sessionHooks() { return platform::sharedInstance<SessionHooks>(); }

}  // namespace

std::shared_ptr<NetCenter> NetCenter::defaultCenter() {
  // Made first, set up after: the restore announces the login, and whoever hears it may ask for
  // the centre again.
  auto center = platform::sharedInstance<NetCenter>();
  // The flag goes up before init() runs; raised afterwards, a listener's nested call would start
  // init() again.
  if (!center->initialized_) {
    center->initialized_ = true;
    center->init();
  }
  return center;
}

void NetCenter::init() {
  // The hooks go in before the restore, so requests made by listeners of its announcement already
  // find the user. Each one asks for the centre when called and holds no pointer to it.
  LoginOutHook::install([] { NetCenter::defaultCenter()->loginRefusedQuietly(); });
  LoggedInUserHook::install([]() -> std::optional<LoggedInUserHook::User> {
    auto user = NetCenter::defaultCenter()->loginUser();
    if (!user || !user->isLogin) return std::nullopt;
    return LoggedInUserHook::User{user->UserID, user->Token};
  });
  LoginUserSource::setProvider([]() -> std::optional<std::string> {
    auto user = NetCenter::defaultCenter()->loginUser();
    if (!user || !user->isLogin) return std::nullopt;
    return user->UserID;
  });
  loadLoaclLoginStatus();
}

// ---- the session

void NetCenter::initializeNetWork() {
  loadLoaclLoginStatus();
  startTimer();
  timerUpdate();
}

void NetCenter::loadLoaclLoginStatus() {
  auto database = DBManger::shareDBManager();
  // Checked ahead of the early returns, since the flag must go up even when no login is stored. It
  // is only raised here; clearing it is left to takeUntoldLostLogin() and a new login.
  if (database->hasUntoldLostLogin()) untoldLostLogin_ = true;
  auto stored = database->loadLoginUser();
  if (!stored) return;
  // The limit itself still counts as valid: a login 604800 seconds old is restored, one even
  // slightly older is not.
  if (platform::Date::now().timeIntervalSinceDate(stored->loginDate) > kLoginLifetime) return;
  // The centre is made during start-up and restores then, and start-up restores once more: the
  // login it holds already is not announced twice (chat login and screen reloads would run twice).
  if (loginUser_ && loginUser_->isLogin && loginUser_->UserID == stored->UserID && loginUser_->Token == stored->Token)
    return;
  auto user = std::make_shared<LoginUser>();
  user->isLogin = true;
  user->UserID = stored->UserID;
  user->UserName = stored->UserName;
  user->Token = stored->Token;
  // The original date is kept, so restoring a login does not extend its 7 days.
  user->loginDate = stored->loginDate;
  loginUser_ = user;
  announceLoginIn(*user);
}

void NetCenter::announceLoginIn(const LoginUser& user) {
  platform::Json record{{"UserID", user.UserID},
                        {"UserName", user.UserName},
                        {"isLogin", user.isLogin},
                        {"loginDate", platform::PropertyList::dateJson(user.loginDate)}};
  platform::NotificationCenter::defaultCenter().post(kLoginInNotification,
                                                     platform::Json{{kLoginInKey, std::move(record)}});
}

void NetCenter::cacheLoginStatusWithLoginToken(const std::string& token, const std::string& UserName,
                                               const std::string& UserId) {
  auto user = std::make_shared<LoginUser>();
  user->Token = token;
  user->UserName = UserName;
  user->UserID = UserId;
  loginUser_ = user;
  // A new login makes both pending notices obsolete. They are cleared before the announcement, so
  // its listeners cannot pick up a stale one.
  untoldRefusal_ = false;
  untoldLostLogin_ = false;
  user->setIsLogin(true);
  announceLoginIn(*user);
  DBManger::shareDBManager()->saveLoginInfoWithLoginUser(user);
  // Personal messages are fetched from the moment of the login on.
  platform::UserDefaults::standard()->setDate(platform::Date::now(), UserId + kMessageBeginTimeSuffix);

  auto deviceToken = SettingProfileManager::getDeviceTokenWithUid(UserId);
  // A token already known for this user is bound at once, which works because loginUser_ is set
  // above; otherwise the device registers for one.
  if (deviceToken && !deviceToken->empty()) {
    saveAndBindDeviceToken(*deviceToken);
  } else {
    registerRemoteNotification();
  }
  // startTimer() only replaces the handle, so the old timer is invalidated first.
  resetTimer();
  startTimer();
}

// The order matters: the unbind request takes its token from loginUser_, so it comes before the
// user is dropped. The local pointer keeps the record alive for the database call, and the
// notification goes last, when memory and storage have both been dealt with.
void NetCenter::LoginOut() {
  auto user = loginUser();
  if (!user || !user->isLogin) return;
  platform::outside::Analytics::shared()->event("loginOut");
  dismissDeviceToken();
  setLoginUser(nullptr);
  ChatLoginOutHook::run();
  DBManger::shareDBManager()->clearLoginInfoWithUid(user->UserID);
  platform::NotificationCenter::defaultCenter().post(kLoginOutNotification);
}

void NetCenter::loginRefusedQuietly() {
  auto user = loginUser();
  if (!user || !user->isLogin) return;
  // Set before LoginOut(), so that listeners of the logout notification can already take it.
  untoldRefusal_ = true;
  LoginOut();
}

// Reading and clearing are one step, so a second caller gets false.
bool NetCenter::takeUntoldRefusal() { return std::exchange(untoldRefusal_, false); }

bool NetCenter::takeUntoldLostLogin() { return std::exchange(untoldLostLogin_, false); }

void NetCenter::lostLoginTold() { DBManger::shareDBManager()->lostLoginTold(); }

std::shared_ptr<LoginUser> NetCenter::loginUser() {
  if (!loginUser_) return nullptr;
  if (platform::Date::now().timeIntervalSinceDate(loginUser_->loginDate) > kLoginLifetime) {
    // Out of the centre first: everything the announcement sets off reads no user.
    auto expired = std::exchange(loginUser_, nullptr);
    platform::NotificationCenter::defaultCenter().post(kLoginOutNotification);
    // Uses the token of the record just taken out, because dismissDeviceToken() would find no user
    // by now.
    unbindDeviceTokenWithUserToken(expired->Token);
    return nullptr;
  }
  return loginUser_;
}

// Only swaps the pointer: nothing is announced, stored or unbound, which is left to the caller, as
// in LoginOut().
void NetCenter::setLoginUser(std::shared_ptr<LoginUser> user) { loginUser_ = std::move(user); }

void NetCenter::validateLoginInfo() {
  auto user = defaultCenter()->loginUser();
  // With nobody logged in a tick sends nothing, so the timer may keep running after a logout.
  if (!user || !user->isLogin) return;
  auto request = NetRestDoBaseModel::create<NetRestDoBaseModel>();
  request->method = "zamet.passport.validate";
  request->vers = "1.0";
  request->pamaToken = user->Token;
  request->modelLoadInfoWithPamaInfo(
      platform::Value(), [] {}, [] {});
}

void NetCenter::startTimer() {
  // The weak pointer keeps the timer from holding the centre alive; a tick after its end does
  // nothing.
  std::weak_ptr<NetCenter> weak = weak_from_this();
  timer = platform::RunLoop::main().scheduleRepeating(kValidationInterval, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->timerUpdate();
  });
}

void NetCenter::resetTimer() {
  if (timer && timer->isValid()) timer->invalidate();
  timer.reset();
}

void NetCenter::timerUpdate() { validateLoginInfo(); }

// ---- push

void NetCenter::saveAndBindDeviceToken(const std::string& deviceToken) {
  auto user = loginUser();
  SettingProfileManager::saveDeviceTokenWithUid(user ? user->UserID : std::string(), deviceToken);
  if (user && user->isLogin) bindDeviceTokenWithIsBind(true, deviceToken);
}

void NetCenter::bindDeviceTokenWithIsBind(bool isBind, const std::string& DeviceToken) {
  auto request = NetRestDoBaseModel::create<NetRemoteNotificationPostModel>();
  if (isBind) {
    // Only a bind request is given the user's token here.
    if (auto user = loginUser()) request->pamaToken = user->Token;
  }
  request->modelLoadInfoWithPamaInfo(
      NetRemoteNotificationPostModel::getPamaDictWithUid("", DeviceToken, isBind), [] {}, nullptr);
}

// Reads the field directly, since loginUser() could expire the login here and send an unbind of
// its own.
void NetCenter::dismissDeviceToken() { unbindDeviceTokenWithUserToken(loginUser_ ? loginUser_->Token : ""); }

void NetCenter::unbindDeviceTokenWithUserToken(const std::string& userToken) {
  // A device that never got a token has nothing bound to unbind.
  auto deviceToken = SettingProfileManager::getDeviceTokenWithUid("");
  if (!deviceToken || deviceToken->empty()) return;
  auto request = NetRestDoBaseModel::create<NetRemoteNotificationUnbindModel>();
  request->pamaToken = userToken;
  request->modelLoadInfoWithPamaInfo(
      NetRemoteNotificationUnbindModel::getPamaDictWithUid("", *deviceToken), [] {}, nullptr);
}

void NetCenter::registerRemoteNotification() {
  auto application = platform::Application::shared();
  application->setApplicationIconBadgeNumber(0);
  application->registerForRemoteNotifications(kAllNotificationTypes);
  auto push = platform::outside::PushService::shared();
  push->registerRemoteNotificationAndUserNotificationSettings(kAllNotificationTypes);
  // The service's log stays off: it would write device tokens and payloads to the system log.
  push->setLogEnabled(false);
}

void NetCenter::startNetStatusListener() {
  std::weak_ptr<NetCenter> weak = weak_from_this();
  auto reachability = platform::Reachability::shared();
  // The block is set before monitoring starts, so the first report is not missed; until then
  // netStatus stays -1.
  reachability->setReachabilityStatusChangeBlock([weak](int status) {
    if (auto self = weak.lock()) self->netStatus = status;
  });
  reachability->startMonitoring();
}

// ---- hooks of the layers above

void ChatLoginOutHook::install(std::function<void()> loginOut) { sessionHooks()->chatLoginOut = std::move(loginOut); }

void ChatLoginOutHook::run() {
  // Runs a copy of the function, so a hook that installs another while running does not destroy
  // itself.
  if (auto loginOut = sessionHooks()->chatLoginOut) loginOut();
}

void OrderAssistantHook::install(std::function<void(const platform::Value& records)> insetOrderAssistantMsg) {
  sessionHooks()->orderAssistant = std::move(insetOrderAssistantMsg);
}

void OrderAssistantHook::run(const platform::Value& records) {
  if (auto handle = sessionHooks()->orderAssistant) handle(records);
}

}  // namespace vorn
