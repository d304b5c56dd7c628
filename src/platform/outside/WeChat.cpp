#include "platform/outside/WeChat.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/Reset.h"
#include "platform/core/URL.h"
#include "platform/core/Value.h"

namespace platform::outside {

namespace {

struct InstalledWeChat {
  std::shared_ptr<WeChatApi> api;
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

int integer(const std::map<std::string, std::string>& pairs, const char* key) {
  auto it = pairs.find(key);
  return it == pairs.end() ? 0 : static_cast<int>(Value(it->second).intValue());
}

std::string text(const std::map<std::string, std::string>& pairs, const char* key) {
  auto it = pairs.find(key);
  return it == pairs.end() ? std::string() : it->second;
}

std::vector<std::string> splitList(const std::string& joined) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < joined.size()) {
    const auto end = std::min(joined.find(',', start), joined.size());
    if (end > start) items.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::string returnAddress(const std::string& appId, const std::string& kind, const std::string& query) {
  return appId + "://" + kind + "?" + query;
}

}  // namespace

std::shared_ptr<WeChatApi> WeChatApi::shared() {
  auto installed = sharedInstance<InstalledWeChat>();
  if (!installed->api) installed->api = std::make_shared<LocalWeChatApi>();
  return installed->api;
}

void WeChatApi::install(std::shared_ptr<WeChatApi> api) { sharedInstance<InstalledWeChat>()->api = std::move(api); }

std::shared_ptr<LocalWeChatApi> LocalWeChatApi::installed() {
  return std::dynamic_pointer_cast<LocalWeChatApi>(WeChatApi::shared());
}

bool LocalWeChatApi::registerApp(const std::string& appId) {
  calls_.push_back("registerApp");
  if (appId.empty()) return false;
  appId_ = appId;
  return true;
}

bool LocalWeChatApi::handleOpenURL(const std::string& url, const std::shared_ptr<WeChatApiDelegate>& delegate) {
  calls_.push_back("handleOpenURL");
  auto parsed = URL::URLWithString(url);
  if (!parsed || appId_.empty() || lower(parsed->scheme()) != lower(appId_)) return false;
  const auto pairs = queryPairs(parsed->query().value_or(""));
  const std::string kind = parsed->host();
  std::unique_ptr<WeChatResponse> response;
  if (kind == "oauth") {
    auto auth = std::make_unique<WeChatAuthResponse>();
    auth->code = text(pairs, "code");
    auth->state = text(pairs, "state");
    auth->lang = text(pairs, "lang");
    auth->country = text(pairs, "country");
    // No code is no authorisation.
    auth->errCode = pairs.count("errCode") ? integer(pairs, "errCode") : (auth->code.empty() ? -4 : 0);
    response = std::move(auth);
  } else if (kind == "pay") {
    auto pay = std::make_unique<WeChatPayResponse>();
    pay->errCode = pairs.count("ret") ? integer(pairs, "ret") : -1;
    pay->returnKey = text(pairs, "returnKey");
    response = std::move(pay);
  } else if (kind == "message") {
    auto message = std::make_unique<WeChatMessageResponse>();
    message->errCode = integer(pairs, "errCode");
    message->lang = text(pairs, "lang");
    message->country = text(pairs, "country");
    response = std::move(message);
  } else if (kind == "cardPackage") {
    auto cards = std::make_unique<WeChatAddCardResponse>();
    cards->errCode = integer(pairs, "errCode");
    cards->cardIds = splitList(text(pairs, "cardIds"));
    response = std::move(cards);
  } else {
    response = std::make_unique<WeChatResponse>();
    response->errCode = integer(pairs, "errCode");
  }
  response->errStr = text(pairs, "errStr");
  if (delegate) delegate->onResp(*response);
  return true;
}

std::string LocalWeChatApi::authURL(const std::string& appId, const std::string& code, const std::string& state,
                                    int errCode) {
  return returnAddress(appId, "oauth",
                       "code=" + URL::percentEncoded(code) + "&state=" + URL::percentEncoded(state) +
                           "&errCode=" + std::to_string(errCode));
}

std::string LocalWeChatApi::payURL(const std::string& appId, int errCode, const std::string& returnKey) {
  return returnAddress(appId, "pay", "ret=" + std::to_string(errCode) + "&returnKey=" + URL::percentEncoded(returnKey));
}

std::string LocalWeChatApi::messageURL(const std::string& appId, int errCode) {
  return returnAddress(appId, "message", "errCode=" + std::to_string(errCode));
}

std::string LocalWeChatApi::addCardURL(const std::string& appId, int errCode, const std::vector<std::string>& cardIds) {
  std::string joined;
  for (const auto& id : cardIds) joined += (joined.empty() ? "" : ",") + id;
  return returnAddress(appId, "cardPackage",
                       "errCode=" + std::to_string(errCode) + "&cardIds=" + URL::percentEncoded(joined));
}

}  // namespace platform::outside
