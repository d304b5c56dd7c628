#include "platform/outside/Weibo.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/Reset.h"
#include "platform/core/URL.h"
#include "platform/core/Value.h"

namespace platform::outside {

namespace {

struct InstalledWeibo {
  std::shared_ptr<WeiboApi> api;
};

std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::map<std::string, std::string> queryPairs(const std::string& query) {
  std::map<std::string, std::string> pairs;
  std::size_t start = 0;
  while (start <= query.size()) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    if (const auto equals = pair.find('='); equals != std::string::npos) {
      pairs[pair.substr(0, equals)] = URL::percentDecoded(pair.substr(equals + 1)).value_or("");
    }
    start = end + 1;
  }
  return pairs;
}

std::string text(const std::map<std::string, std::string>& pairs, const char* key) {
  auto it = pairs.find(key);
  return it == pairs.end() ? std::string() : it->second;
}

}  // namespace

std::shared_ptr<WeiboApi> WeiboApi::shared() {
  auto installed = sharedInstance<InstalledWeibo>();
  if (!installed->api) installed->api = std::make_shared<LocalWeiboApi>();
  return installed->api;
}

void WeiboApi::install(std::shared_ptr<WeiboApi> api) { sharedInstance<InstalledWeibo>()->api = std::move(api); }

std::shared_ptr<LocalWeiboApi> LocalWeiboApi::installed() {
  return std::dynamic_pointer_cast<LocalWeiboApi>(WeiboApi::shared());
}

void LocalWeiboApi::enableDebugMode(bool enabled) {
  calls_.push_back("enableDebugMode");
  debugMode_ = enabled;
}

bool LocalWeiboApi::registerApp(const std::string& appKey) {
  calls_.push_back("registerApp");
  if (appKey.empty()) return false;
  appKey_ = appKey;
  return true;
}

bool LocalWeiboApi::handleOpenURL(const std::string& url, const std::shared_ptr<WeiboDelegate>& delegate) {
  calls_.push_back("handleOpenURL");
  auto parsed = URL::URLWithString(url);
  if (!parsed || appKey_.empty() || lower(parsed->scheme()) != lower("wb" + appKey_)) return false;
  if (parsed->host() == "request") {
    if (delegate) delegate->didReceiveWeiboRequest(WeiboRequest());
    return true;
  }
  const auto pairs = queryPairs(parsed->query().value_or(""));
  const std::string kind = text(pairs, "kind");
  std::unique_ptr<WeiboResponse> response;
  if (kind == "authorize") {
    auto authorize = std::make_unique<WeiboAuthorizeResponse>();
    authorize->userID = text(pairs, "uid");
    authorize->accessToken = text(pairs, "access_token");
    authorize->refreshToken = text(pairs, "refresh_token");
    if (pairs.count("expires_in")) {
      authorize->expirationDate =
          Date::now().addingTimeInterval(static_cast<double>(Value(text(pairs, "expires_in")).intValue()));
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
  response->statusCode = pairs.count("statusCode") ? static_cast<int>(Value(text(pairs, "statusCode")).intValue()) : -1;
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
