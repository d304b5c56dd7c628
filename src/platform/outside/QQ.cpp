/*
 * Carries a QQ login from request to answer. QQOAuth::authorize() passes itself to the installed
 * service; the local one records the request and remembers the authorisation weakly.
 * HandleOpenURL() later matches a return URL to it by scheme, fills in the proof or reads the
 * error, and tells the delegate before returning. loginURL() and failureURL() build URLs in the
 * form that HandleOpenURL() reads.
 */
#include "platform/outside/QQ.h"

#include "platform/core/Reset.h"
#include "platform/core/URL.h"
#include "platform/outside/ReturnURL.h"

namespace platform::outside {

namespace {

struct InstalledQQ {
  std::shared_ptr<QQService> service;
};

constexpr const char* kSchemePrefix = "tencent";

}  // namespace

// The authorisation must already be owned by a shared_ptr, or shared_from_this() throws.
bool QQOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari) {
  return QQService::shared()->authorize(shared_from_this(), permissions, inSafari);
}

std::shared_ptr<QQService> QQService::shared() {
  auto installed = sharedInstance<InstalledQQ>();
  if (!installed->service) installed->service = std::make_shared<LocalQQService>();
  return installed->service;
}

void QQService::install(std::shared_ptr<QQService> service) { sharedInstance<InstalledQQ>()->service = std::move(service); }

std::shared_ptr<LocalQQService> LocalQQService::installed() {
  return std::dynamic_pointer_cast<LocalQQService>(QQService::shared());
}

std::string LocalQQService::loginURL(const std::string& appId, const std::string& openId,
                                     const std::string& accessToken, long long expiresIn) {
  return std::string(kSchemePrefix) + appId + "://qzapp/mqzone/0?openid=" + URL::percentEncoded(openId) +
         "&access_token=" + URL::percentEncoded(accessToken) + "&expires_in=" + std::to_string(expiresIn);
}

std::string LocalQQService::failureURL(const std::string& appId, const std::string& error) {
  return std::string(kSchemePrefix) + appId + "://qzapp/mqzone/0?error=" + URL::percentEncoded(error);
}

bool LocalQQService::authorize(const std::shared_ptr<QQOAuth>& auth, const std::vector<std::string>& permissions,
                               bool inSafari) {
  std::string joined;
  for (const auto& permission : permissions) joined += (joined.empty() ? "" : ",") + permission;
  // Recorded before the check, so a refused request shows up in calls() too.
  calls_.push_back(Call{"authorize", joined});
  if (!auth || auth->appId.empty()) return false;
  // A new request takes the place of an earlier one still waiting. The caller must keep the
  // authorisation alive until the answer comes.
  waiting_ = auth;
  return true;
}

bool LocalQQService::HandleOpenURL(const std::string& url) {
  calls_.push_back(Call{"HandleOpenURL", url});
  auto parsed = ReturnURL::parse(url);
  if (!parsed) return false;
  const std::string& scheme = parsed->scheme();
  // The bare prefix with no app id after it is not accepted as QQ's.
  if (scheme.rfind(kSchemePrefix, 0) != 0 || scheme.size() == std::string(kSchemePrefix).size()) return false;
  auto auth = waiting_.lock();
  // An answer for another app id, or with nobody waiting, is QQ's but goes nowhere.
  if (!auth || scheme != ReturnURL::lower(kSchemePrefix + auth->appId)) return true;
  // Cleared before the delegate is called, so a delegate that starts another authorisation in its
  // callback does not lose it, and a repeated URL is not answered twice.
  waiting_.reset();
  const auto& pairs = parsed->pairs();
  auto delegate = auth->sessionDelegate.lock();
  const auto error = pairs.find("error");
  const auto openId = pairs.find("openid");
  const auto token = pairs.find("access_token");
  // An "error" key outweighs any proof beside it, and both open id and token must be non-empty.
  if (error == pairs.end() && openId != pairs.end() && token != pairs.end() && !openId->second.empty() &&
      !token->second.empty()) {
    auth->openId = openId->second;
    auth->accessToken = token->second;
    if (auto expires = pairs.find("expires_in"); expires != pairs.end()) {
      // Without "expires_in" the date keeps its former value.
      auth->expirationDate = Date::now().addingTimeInterval(static_cast<double>(parsed->longInteger("expires_in")));
    }
    if (delegate) delegate->tencentDidLogin();
    return true;
  }
  if (error != pairs.end() && error->second == "network") {
    if (delegate) delegate->tencentDidNotNetWork();
    return true;
  }
  // An incomplete proof with no "error" also ends here, as not cancelled.
  if (delegate) delegate->tencentDidNotLogin(error != pairs.end() && error->second == "cancel");
  return true;
}

}  // namespace platform::outside
