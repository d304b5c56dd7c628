/*
 * Keeps one exchangeable Weibo client and supplies a local one that works entirely in memory. An
 * app key must be registered before authorisation requests or return URLs are accepted, while each
 * attempt is recorded either way. handleOpenURL tells a request from an answer by the URL's host,
 * builds the response class named by "kind" and calls the delegate before it returns. The static
 * builders produce URLs in the form that handleOpenURL reads.
 */
#include "platform/outside/Weibo.h"

#include "platform/core/Reset.h"
#include "platform/core/URL.h"
#include "platform/outside/ReturnURL.h"

namespace platform::outside {

namespace {

struct InstalledWeibo {
  std::shared_ptr<WeiboApi> api;
};

}  // namespace

std::shared_ptr<WeiboApi> WeiboApi::shared() {
  auto installed = sharedInstance<InstalledWeibo>();
  // Created on first use, so installing null brings back a fresh local client at the next call.
  if (!installed->api) installed->api = std::make_shared<LocalWeiboApi>();
  return installed->api;
}

void WeiboApi::install(std::shared_ptr<WeiboApi> api) { sharedInstance<InstalledWeibo>()->api = std::move(api); }

std::shared_ptr<LocalWeiboApi> LocalWeiboApi::installed() {
  // The cast gives null when the installed client is of another class.
  return std::dynamic_pointer_cast<LocalWeiboApi>(WeiboApi::shared());
}

void LocalWeiboApi::enableDebugMode(bool enabled) {
  calls_.push_back("enableDebugMode");
  debugMode_ = enabled;
}

bool LocalWeiboApi::sendAuthorizeRequest(const std::string& redirectURI, const std::string& scope) {
  calls_.push_back("sendAuthorizeRequest");
  if (appKey_.empty()) return false;
  lastRedirectURI_ = redirectURI;
  lastScope_ = scope;
  return true;
}

bool LocalWeiboApi::registerApp(const std::string& appKey) {
  calls_.push_back("registerApp");
  if (appKey.empty()) return false;
  appKey_ = appKey;
  return true;
}

bool LocalWeiboApi::handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate) {
  calls_.push_back("handleOpenURL");
  auto parsed = ReturnURL::parse(url);
  // The key "123" answers to the scheme "wb123"; an unregistered client refuses even a bare "wb".
  if (!parsed || appKey_.empty() || parsed->scheme() != ReturnURL::lower("wb" + appKey_)) return false;
  // A request carries no status or kind, so it leaves before the answer is read.
  if (parsed->host() == "request") {
    if (delegate) delegate->didReceiveWeiboRequest(WeiboRequest());
    return true;
  }
  const ReturnURL& answer = *parsed;
  const std::string kind = answer.text("kind");
  std::unique_ptr<WeiboResponse> response;
  if (kind == "authorize") {
    auto authorize = std::make_unique<WeiboAuthorizeResponse>();
    authorize->userID = answer.text("uid");
    authorize->accessToken = answer.text("access_token");
    authorize->refreshToken = answer.text("refresh_token");
    // The lifetime in seconds becomes a moment counted from now; without it the date stays unset,
    // which differs from a token that has already expired.
    if (answer.has("expires_in")) {
      authorize->expirationDate =
          Date::now().addingTimeInterval(static_cast<double>(answer.longInteger("expires_in")));
    }
    response = std::move(authorize);
  } else if (kind == "message") {
    response = std::make_unique<WeiboSendMessageResponse>();
  } else if (kind == "payment") {
    response = std::make_unique<WeiboPaymentResponse>();
  } else if (kind == "recommend") {
    response = std::make_unique<WeiboAppRecommendResponse>();
  } else {
    response = std::make_unique<WeiboResponse>();
  }
  // A missing status must not read as success, so it becomes -1, replacing the response's default
  // of 0.
  response->statusCode = answer.has("statusCode") ? answer.integer("statusCode") : -1;
  // The delegate gets a reference to a response that is destroyed when this method returns.
  if (delegate) delegate->didReceiveWeiboResponse(*response);
  return true;
}

std::string LocalWeiboApi::authorizeURL(const std::string& appKey, int statusCode, const std::string& userID,
                                        const std::string& accessToken, long long expiresIn) {
  return "wb" + appKey + "://response?kind=authorize&statusCode=" + std::to_string(statusCode) +
         "&uid=" + URL::percentEncoded(userID) + "&access_token=" + URL::percentEncoded(accessToken) +
         "&expires_in=" + std::to_string(expiresIn);
}

std::string LocalWeiboApi::responseURL(const std::string& appKey, const std::string& kind, int statusCode) {
  return "wb" + appKey + "://response?kind=" + URL::percentEncoded(kind) + "&statusCode=" + std::to_string(statusCode);
}

}  // namespace platform::outside
