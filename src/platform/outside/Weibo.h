#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"

namespace platform::outside {

// Weibo's answers, as its library hands them to the app's delegate while it handles the URL by
// which Weibo returns to the app. The kind of answer is its class.
class WeiboResponse {
 public:
  virtual ~WeiboResponse() = default;
  int statusCode = 0;  // 0 success, -1 cancelled by the user, -3 refused, other values failures
};
// An authorisation (sign-in with Weibo): the user's id and the access token.
class WeiboAuthorizeResponse : public WeiboResponse {
 public:
  std::string userID;
  std::string accessToken;
  std::string refreshToken;
  std::optional<Date> expirationDate;
};
class WeiboSendMessageResponse : public WeiboResponse {};
class WeiboPaymentResponse : public WeiboResponse {};
class WeiboAppRecommendResponse : public WeiboResponse {};
// A request Weibo sends to the app.
class WeiboRequest {
 public:
  virtual ~WeiboRequest() = default;
};

// The receiver of Weibo's requests and answers while the library handles an opened URL.
class WeiboDelegate {
 public:
  virtual ~WeiboDelegate() = default;
  virtual void didReceiveWeiboRequest(const WeiboRequest& request) {}
  virtual void didReceiveWeiboResponse(const WeiboResponse& response) {}
};

// The client library of Weibo: the app registers itself under its Weibo application key at
// start-up. The library has a debug mode in which it writes its requests and answers (tokens
// included) to the system log. Main thread only; resetAll() drops the installed client.
class WeiboApi {
 public:
  virtual ~WeiboApi() = default;

  // The installed client: a LocalWeiboApi unless another was installed.
  static std::shared_ptr<WeiboApi> shared();
  static void install(std::shared_ptr<WeiboApi> api);

  virtual void enableDebugMode(bool enabled) = 0;
  // False when the key is empty (the library refuses it).
  virtual bool registerApp(const std::string& appKey) = 0;
  virtual bool isRegistered() const = 0;
  // The URL by which Weibo returns to the app (its scheme is "wb" and the registered key): its
  // request or answer goes to the delegate before this returns. False for a URL not Weibo's.
  virtual bool handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate) = 0;
  // Asks Weibo to authorise this app with the redirect address registered for it and the scope;
  // the answer comes back as an opened URL. False when the request could not be made.
  virtual bool sendAuthorizeRequest(const std::string& redirectURI, const std::string& scope) = 0;
};

// The library as it behaves here: it keeps the key it was registered with (in memory only;
// never printed), whether debug mode is on, and each call by name in order. A return URL
// "wb<key>://response?kind=<kind>&statusCode=<n>&…" carries an answer: kind "authorize" (uid,
// access_token, refresh_token, expires_in in seconds), "message", "payment", "recommend", or
// another kind the app does not know; "wb<key>://request" carries a request.
class LocalWeiboApi : public WeiboApi {
 public:
  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalWeiboApi> installed();

  void enableDebugMode(bool enabled) override;
  bool registerApp(const std::string& appKey) override;
  bool isRegistered() const override { return !appKey_.empty(); }
  bool handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate) override;
  // Recorded; the answer comes as a return URL (authorizeURL) that the test or the user opens.
  bool sendAuthorizeRequest(const std::string& redirectURI, const std::string& scope) override;
  const std::string& lastRedirectURI() const { return lastRedirectURI_; }
  const std::string& lastScope() const { return lastScope_; }

  // Return URLs as Weibo would open them.
  static std::string authorizeURL(const std::string& appKey, int statusCode, const std::string& userID,
                                  const std::string& accessToken, long long expiresIn = 86400);
  static std::string responseURL(const std::string& appKey, const std::string& kind, int statusCode);

  bool debugMode() const { return debugMode_; }
  const std::string& appKey() const { return appKey_; }
  // The calls made ("enableDebugMode", "registerApp", "handleOpenURL"), in order.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool debugMode_ = false;
  std::string appKey_;
  std::vector<std::string> calls_;
  std::string lastRedirectURI_;
  std::string lastScope_;
};

}  // namespace platform::outside
