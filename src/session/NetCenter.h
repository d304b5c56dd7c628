#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"

namespace platform::http {
class HttpTask;
}  // namespace platform::http

namespace vorn {

class LoginUser;
class MessageDataModel;
class NetMessageBroadcastGetModel;
class NetMessageGetModel;

// The session centre: the one owner of the logged-in user. Every login ends in
// cacheLoginStatusWithLoginToken() and every logout in LoginOut(); everybody reads the user
// through loginUser(), which drops a login older than 7 days. The centre restores the stored
// login when it is made, asks the server every 180 seconds whether the login still holds,
// announces logins and logouts by notification, binds the push device token to the user on
// the server and unbinds it at logout, and fills the message store from the server's polls.
// Main run loop only.
//
// Notifications (object none):
//   "Notification_Net_LoginIn"   after a login or a restore; userInfo
//                                {"Notification_Net_LoginIn_Key": {"UserID", "UserName",
//                                "isLogin", "loginDate"}} (the token stays with the centre)
//   "Notification_Net_LoginOut"  after a logout, or when the login expired
//
// The layers above plug in what the centre calls of them: the chat manager its log-off
// (ChatLoginOutHook), the coordinator its order-assistant handling (OrderAssistantHook). The
// centre itself installs the request base's log-out (LoginOutHook), the request base's and
// storage's views of the logged-in user (LoggedInUserHook, LoginUserSource) when it is made.
class NetCenter : public std::enable_shared_from_this<NetCenter> {
 public:
  using CallBack = std::function<void()>;
  using InsertedMessages = std::vector<std::shared_ptr<MessageDataModel>>;

  static constexpr const char* kLoginInNotification = "Notification_Net_LoginIn";
  static constexpr const char* kLoginInKey = "Notification_Net_LoginIn_Key";
  static constexpr const char* kLoginOutNotification = "Notification_Net_LoginOut";
  // A login holds for 7 days after it was made.
  static constexpr double kLoginLifetime = 604800;
  static constexpr double kValidationInterval = 180.0;

  // The centre, made on first use; making it restores the stored login (and announces it).
  static std::shared_ptr<NetCenter> defaultCenter();

  platform::TimerHandle timer;  // the 180-second validation timer
  long long netStatus = -1;     // -1 unknown, 0 none, 1 mobile, 2 Wi-Fi (startNetStatusListener)
  std::string UUID;             // the device identifier (keychain item "Device_UUID")

  void setUUID(const std::string& uuid) { UUID = uuid; }

  // --- The session
  // At start-up: restore, start the validation timer, validate once.
  void initializeNetWork();
  // Makes the stored login (when under 7 days old) the centre's user and announces it; a login
  // the centre already holds is not announced again.
  void loadLoaclLoginStatus();
  // Records a successful login: the user, the announcement, the stored login, the start of the
  // personal-message window, the push token, a fresh validation period.
  void cacheLoginStatusWithLoginToken(const std::string& token, const std::string& UserName, const std::string& UserId);
  // Ends the session of the logged-in user (nothing happens while nobody is): unbinds the push
  // token on the server, drops the user, logs off the chat, deletes the stored login, announces.
  void LoginOut();
  // A request that tells nobody (a quiet start) met the server's refusal of the login: logs out
  // and keeps, until a login or takeUntoldRefusal(), that the user has not been told why.
  void loginRefusedQuietly();
  // True once after loginRefusedQuietly() logged somebody out, so that the refusal is told
  // once, whichever request met it first.
  bool takeUntoldRefusal();
  // True once when the restore found that the stored login went with a damaged database (see
  // DBManger::hasUntoldLostLogin) and nobody has logged in since: the user was logged out without
  // a word and is to be told, once.
  bool takeUntoldLostLogin();
  // The lost login has been told: the database forgets it (until then every start finds it).
  void lostLoginTold();
  // The logged-in user, or null. A login older than 7 days is ended here, once: the user is
  // dropped first, the logout announced and the push token unbound.
  std::shared_ptr<LoginUser> loginUser();
  void setLoginUser(std::shared_ptr<LoginUser> user);

  // Asks the server whether the login still holds (a loud request without a screen: a refusal
  // reaches the reply-status observer, which logs out and asks for a login).
  static void validateLoginInfo();
  void startTimer();
  void resetTimer();
  void timerUpdate();

  // --- Push
  // Keeps the device token and, while somebody is logged in, binds it to the user.
  void saveAndBindDeviceToken(const std::string& deviceToken);
  void bindDeviceTokenWithIsBind(bool isBind, const std::string& DeviceToken);
  // Unbinds the stored device token from the current user on the server.
  void dismissDeviceToken();
  // Clears the icon badge and registers for badge, sound and alert; the push service's log off.
  void registerRemoteNotification();

  // Copies every reachability change into netStatus.
  void startNetStatusListener();

  // --- Messages and news
  // The personal messages since the last poll, while somebody is logged in (else nothing
  // happens, and neither callback runs).
  void getMessagesWithSuccess(CallBack success, CallBack Faild);
  void getMessagesWithSuccess(CallBack success, CallBack Faild, std::shared_ptr<NetMessageGetModel> RequestModel);
  // The broadcast messages since the last poll (the last day on the first one).
  void getBroadcastMessageWithSuccess(CallBack success, CallBack Faild);
  void getBroadcastMessageWithSuccess(CallBack success, CallBack Faild,
                                      std::shared_ptr<NetMessageBroadcastGetModel> RequestModel);
  // Fetches the news pushes of the ids and stores the message records ({pushid text: record})
  // that found theirs, with the articles; `completion` (may be empty) gets what was stored.
  void getMessageNewsEntityWithList(const std::vector<std::string>& list, const platform::Value& newMessageDict,
                                    std::function<void(const InsertedMessages&)> insertDataCompletion);
  // Downloads a file of the chat service with the chat login's token (10 s time-out).
  void downChatImageWithUrl(const std::string& url, const std::string& SecretKey,
                            std::function<void(const std::string& data)> Success, CallBack Fairlure);

 private:
  // What a news fetch ended with: whether the reply was read (a failed request or a refusal
  // is not), and what the store reported back when it was asked to insert.
  using NewsFetched = std::function<void(bool handled, const std::optional<InsertedMessages>& stored)>;

  void init();
  void announceLoginIn(const LoginUser& user);
  void unbindDeviceTokenWithUserToken(const std::string& userToken);
  void fetchNewsEntities(const std::vector<std::string>& list, const platform::Value& newMessageDict, NewsFetched done);

  std::shared_ptr<LoginUser> loginUser_;
  bool initialized_ = false;
  bool untoldRefusal_ = false;
  bool untoldLostLogin_ = false;
};

// The chat manager's log-off, which LoginOut() runs; the chat manager installs it when it is
// made (it sits above the session centre). Dropped by resetAll().
class ChatLoginOutHook {
 public:
  static void install(std::function<void()> loginOut);
  static void run();
};

// The coordinator's handling of order-assistant messages (records of category 5 from the
// personal poll), installed by the coordinator. Without one they are dropped. Dropped by
// resetAll().
class OrderAssistantHook {
 public:
  static void install(std::function<void(const platform::Value& records)> insetOrderAssistantMsg);
  static void run(const platform::Value& records);
};

// A running transfer of the HTTP client with a tag. Nothing makes one.
class NetCenterTaskModel {
 public:
  std::shared_ptr<platform::http::HttpTask> operation;
  std::string tag;
};

}  // namespace vorn
