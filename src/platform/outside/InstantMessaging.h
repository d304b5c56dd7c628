#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::outside {

// The client of the instant-messaging cloud service that carries the customer-service chat:
// an account logs in with its user name and password and logs off, optionally unbinding the
// device's push token from the account. Completions arrive on the main run loop (the client is
// given no queue of its own). Main thread only; resetAll() drops the installed client.
class InstantMessaging {
 public:
  // Empty when the operation succeeded, else the service's description of the failure.
  using Completion = std::function<void(const std::optional<std::string>& error)>;

  virtual ~InstantMessaging() = default;

  // The installed client: a LocalInstantMessaging unless another was installed.
  static std::shared_ptr<InstantMessaging> shared();
  static void install(std::shared_ptr<InstantMessaging> client);

  virtual void asyncLoginWithUsername(const std::string& username, const std::string& password,
                                      Completion completion) = 0;
  virtual void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) = 0;

  virtual bool isLoggedIn() const = 0;
  // The account logged in ("" when none).
  virtual std::string loginUsername() const = 0;
  // The bearer token of the current login, for the service's file downloads ("" when none).
  virtual std::string loginToken() const = 0;
};

// The service as it behaves here. Every account exists and logs in with the service's one
// password (the chat password of the deployment, "outside.imChatPassword"); another password
// fails with "invalid username or password". Each login hands out a fresh token. Every call is
// recorded in order; tests may make the next login fail.
class LocalInstantMessaging : public InstantMessaging {
 public:
  struct Call {
    std::string name;                // "login" or "logoff"
    std::string username;            // the account of a login
    bool unbindDeviceToken = false;  // of a logoff
  };

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalInstantMessaging> installed();

  void asyncLoginWithUsername(const std::string& username, const std::string& password, Completion completion) override;
  void asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) override;
  bool isLoggedIn() const override { return !username_.empty(); }
  std::string loginUsername() const override { return username_; }
  std::string loginToken() const override { return token_; }

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t count(const std::string& name) const;
  // The next login fails with this error, whatever the password.
  void failNextLogin(std::string error) { nextLoginError_ = std::move(error); }

 private:
  std::vector<Call> calls_;
  std::string username_;
  std::string token_;
  std::optional<std::string> nextLoginError_;
};

}  // namespace platform::outside
