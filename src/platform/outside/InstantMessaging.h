#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::outside {

// What the client's chat manager tells its delegates (messages, delivery, connection). The app
// answers none of it yet; a delegate is held weakly.
class IMChatManagerDelegate {
 public:
  virtual ~IMChatManagerDelegate() = default;
};

// The client of the instant-messaging cloud service that carries the customer-service chat:
// registered once at start-up with the app's key and the name of the push certificate, told of
// the application's life cycle and pushes, and logging an account in with its user name and
// password and off, optionally unbinding the device's push token from the account. Completions
// arrive on the main run loop (the client is given no queue of its own). Main thread only;
// resetAll() drops the installed client.
class InstantMessaging {
 public:
  // Empty when the operation succeeded, else the service's description of the failure.
  using Completion = std::function<void(const std::optional<std::string>& error)>;

  virtual ~InstantMessaging() = default;

  // The installed client: a LocalInstantMessaging unless another was installed.
  static std::shared_ptr<InstantMessaging> shared();
  static void install(std::shared_ptr<InstantMessaging> client);

  // --- Registration and the application's life cycle
  virtual void registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) = 0;
  // The chat manager's delegates; added without a queue of their own (callbacks on the main loop).
  virtual void addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) = 0;
  virtual void removeDelegate(const IMChatManagerDelegate* delegate) = 0;
  virtual void applicationDidFinishLaunchingWithOptions(const Value& launchOptions) = 0;
  virtual void applicationWillResignActive() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void applicationDidBecomeActive() = 0;
  virtual void applicationWillTerminate() = 0;
  // The device token as the system handed it over (raw bytes).
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) = 0;
  virtual void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) = 0;
  virtual void didReceiveRemoteNotification(const Value& payload) = 0;
  virtual void didReceiveLocalNotification(const Value& userInfo) = 0;

  // --- The account
  virtual void asyncLoginWithUsername(const std::string& username, const std::string& password,
                                      Completion completion) = 0;
  virtual void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) = 0;

  virtual bool isLoggedIn() const = 0;
  // The account logged in ("" when none).
  virtual std::string loginUsername() const = 0;
  // The bearer token of the current login, for the service's file downloads ("" when none).
  virtual std::string loginToken() const = 0;

  // --- Push options of the account's device: how pushes show, and whether the service holds
  // them back (noDisturbStatus 0 = no holding back).
  struct PushOptions {
    int displayStyle = 0;
    int noDisturbStatus = 0;
  };
  virtual PushOptions pushOptions() const = 0;
  // Sends the options to the service; nothing is reported back.
  virtual void asyncUpdatePushOptions(const PushOptions& options) = 0;
};

// The service as it behaves here. Every account exists and logs in with the service's one
// password (the chat password of the deployment, "outside.imChatPassword"); another password
// fails with "invalid username or password". Each login hands out a fresh token. Every call is
// recorded in order (keys and tokens are kept apart, in memory, and never put into the record);
// tests may make the next login fail.
class LocalInstantMessaging : public InstantMessaging {
 public:
  struct Call {
    // "login", "logoff", "updatePushOptions", "registerSDK", "addDelegate", "removeDelegate", or the hook's name
    // ("applicationDidBecomeActive", "didReceiveRemoteNotification", ...).
    std::string name;
    std::string username;            // the account of a login
    bool unbindDeviceToken = false;  // of a logoff
  };

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalInstantMessaging> installed();

  void registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) override;
  void addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) override;
  void removeDelegate(const IMChatManagerDelegate* delegate) override;
  void applicationDidFinishLaunchingWithOptions(const Value& launchOptions) override;
  void applicationWillResignActive() override { record("applicationWillResignActive"); }
  void applicationDidEnterBackground() override { record("applicationDidEnterBackground"); }
  void applicationWillEnterForeground() override { record("applicationWillEnterForeground"); }
  void applicationDidBecomeActive() override { record("applicationDidBecomeActive"); }
  void applicationWillTerminate() override { record("applicationWillTerminate"); }
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) override;
  void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) override;
  void didReceiveRemoteNotification(const Value& payload) override;
  void didReceiveLocalNotification(const Value& userInfo) override;

  void asyncLoginWithUsername(const std::string& username, const std::string& password, Completion completion) override;
  void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) override;
  bool isLoggedIn() const override { return !username_.empty(); }
  std::string loginUsername() const override { return username_; }
  std::string loginToken() const override { return token_; }
  PushOptions pushOptions() const override { return pushOptions_; }
  void asyncUpdatePushOptions(const PushOptions& options) override;

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t count(const std::string& name) const;
  // The names of the calls, in order.
  std::vector<std::string> callNames() const;

  // What the client was registered with (empty before).
  const std::string& appKey() const { return appKey_; }
  const std::string& apnsCertName() const { return apnsCertName_; }
  // The chat manager's delegates that are still alive.
  std::size_t delegateCount() const;
  // The device token handed over (raw bytes; "" before one) and the pushes received.
  const std::string& deviceToken() const { return deviceToken_; }
  const std::vector<Value>& receivedNotifications() const { return received_; }
  // The next login fails with this error, whatever the password.
  void failNextLogin(std::string error) { nextLoginError_ = std::move(error); }

 private:
  void record(std::string name) { calls_.push_back(Call{std::move(name), "", false}); }
  void dropDelegate(const IMChatManagerDelegate* delegate);

  std::vector<Call> calls_;
  std::string appKey_;
  std::string apnsCertName_;
  std::vector<std::weak_ptr<IMChatManagerDelegate>> delegates_;
  std::string deviceToken_;
  std::vector<Value> received_;
  std::string username_;
  std::string token_;
  std::optional<std::string> nextLoginError_;
  PushOptions pushOptions_;
};

}  // namespace platform::outside
