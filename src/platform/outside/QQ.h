#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"

namespace platform::outside {

// The three login callbacks of a QQ authorisation, told to the authorisation's delegate.
class QQSessionDelegate {
 public:
  virtual ~QQSessionDelegate() = default;
  virtual void tencentDidLogin() {}
  virtual void tencentDidNotLogin(bool cancelled) {}
  virtual void tencentDidNotNetWork() {}
};

// One authorisation with QQ, made with the app's QQ id and a delegate (held weakly). Asking it to
// authorise sends the user to the QQ app; QQ's answer comes back as an opened URL, which the app
// hands to QQService::HandleOpenURL; the library then fills the proof (open id, access token)
// and calls the delegate directly. Main run loop only.
class QQOAuth : public std::enable_shared_from_this<QQOAuth> {
 public:
  QQOAuth(std::string appId, std::weak_ptr<QQSessionDelegate> delegate)
      : appId(std::move(appId)), sessionDelegate(std::move(delegate)) {}

  // Asks the QQ app for these permissions; false when the request could not be made.
  bool authorize(const std::vector<std::string>& permissions, bool inSafari);

  const std::string appId;
  std::weak_ptr<QQSessionDelegate> sessionDelegate;
  std::string openId;
  std::string accessToken;
  std::optional<Date> expirationDate;
};

// The QQ client library's entry points. Main run loop only; resetAll() drops the installed one.
class QQService {
 public:
  virtual ~QQService() = default;

  // The installed library: a LocalQQService unless another was installed.
  static std::shared_ptr<QQService> shared();
  static void install(std::shared_ptr<QQService> service);

  // The URL by which the QQ app returns to this app: true when it was QQ's (its scheme is
  // "tencent" followed by the app's QQ id), after its answer went to the waiting authorisation.
  virtual bool HandleOpenURL(const std::string& url) = 0;
  virtual bool authorize(const std::shared_ptr<QQOAuth>& auth, const std::vector<std::string>& permissions,
                         bool inSafari) = 0;
};

// QQ as it behaves here. An authorisation waits (weakly held) until a return URL of its scheme
// "tencent<appId>" answers it: the query keys "openid", "access_token" and "expires_in" (seconds)
// log it in; "error" with "cancel" or anything else does not (cancelled or not); "error" with
// "network" reports no network. Every call is recorded.
class LocalQQService : public QQService {
 public:
  struct Call {
    std::string name;  // "authorize" or "HandleOpenURL"
    std::string argument;  // the permissions joined by ","; the URL
  };

  static std::shared_ptr<LocalQQService> installed();

  // A return URL as the QQ app would open it, logging in with that proof.
  static std::string loginURL(const std::string& appId, const std::string& openId, const std::string& accessToken,
                              long long expiresIn = 7776000);
  // One refusing the login: `error` "cancel", "network" or any other text.
  static std::string failureURL(const std::string& appId, const std::string& error);

  bool HandleOpenURL(const std::string& url) override;
  bool authorize(const std::shared_ptr<QQOAuth>& auth, const std::vector<std::string>& permissions,
                 bool inSafari) override;

  const std::vector<Call>& calls() const { return calls_; }
  // The authorisation waiting for QQ's answer, if it still lives.
  std::shared_ptr<QQOAuth> waiting() const { return waiting_.lock(); }

 private:
  std::vector<Call> calls_;
  std::weak_ptr<QQOAuth> waiting_;
};

}  // namespace platform::outside
