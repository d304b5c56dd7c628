#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::outside {

// The client of the push service (the vendor's service that delivers remote notifications for
// the app's key): started with the app key, told which notification types the app registered
// for, handed the device token and every push received, with an automatic alert and a log
// that can be switched. Binding a device token to a user is the marketplace server's business,
// not this service's. Main thread only; resetAll() drops the installed client.
class PushService {
 public:
  virtual ~PushService() = default;

  // The installed client: a LocalPushService unless another was installed.
  static std::shared_ptr<PushService> shared();
  static void install(std::shared_ptr<PushService> service);

  virtual void startWithAppkey(const std::string& appKey, const Value& launchOptions) = 0;
  // The service's own alert for pushes that arrive while the app is in front.
  virtual void setAutoAlert(bool on) = 0;
  // The registration of older systems: the remote-notification types (a mask, 7 = all).
  virtual void registerForRemoteNotificationTypes(int types) = 0;
  // The registration of newer systems: the user-notification settings' types, no categories.
  virtual void registerRemoteNotificationAndUserNotificationSettings(int types) = 0;
  // The device token as the system handed it over (raw bytes).
  virtual void registerDeviceToken(const std::string& tokenBytes) = 0;
  virtual void handleRemoteNotification(const Value& payload) = 0;
  virtual void setLogEnabled(bool on) = 0;
};

// The push service as it behaves here: it keeps what it was told and records every call, in
// order, for tests and for `vorn` to show. No push leaves or reaches the process through it.
class LocalPushService : public PushService {
 public:
  struct Call {
    std::string name;  // the method, as "setLogEnabled"
    Value argument;    // its argument (the types, the flag, the key; a token as hex text)
  };

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalPushService> installed();

  void startWithAppkey(const std::string& appKey, const Value& launchOptions) override;
  void setAutoAlert(bool on) override;
  void registerForRemoteNotificationTypes(int types) override;
  void registerRemoteNotificationAndUserNotificationSettings(int types) override;
  void registerDeviceToken(const std::string& tokenBytes) override;
  void handleRemoteNotification(const Value& payload) override;
  void setLogEnabled(bool on) override;

  const std::vector<Call>& calls() const { return calls_; }
  // How many calls of that name were made.
  std::size_t count(const std::string& name) const;

  bool isStarted() const { return started_; }
  // The key it was started with (kept in memory only; never printed).
  const std::string& appKey() const { return appKey_; }
  bool autoAlert() const { return autoAlert_; }
  bool logEnabled() const { return logEnabled_; }
  int registeredTypes() const { return types_; }
  // The device token as hex text ("" before one was registered).
  const std::string& deviceToken() const { return deviceToken_; }
  const std::vector<Value>& receivedNotifications() const { return received_; }

 private:
  void record(std::string name, Value argument);

  std::vector<Call> calls_;
  bool started_ = false;
  std::string appKey_;
  bool autoAlert_ = true;
  bool logEnabled_ = false;
  int types_ = 0;
  std::string deviceToken_;
  std::vector<Value> received_;
};

}  // namespace platform::outside
