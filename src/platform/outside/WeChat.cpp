/*
 * Keeps one exchangeable WeChat client and supplies a local one that works entirely in memory.
 * Registration comes first: until an app id is stored, requests and return URLs are refused,
 * though the attempts are still recorded. A request only stores what was asked; the answer arrives
 * separately, when a return URL is passed to handleOpenURL, which turns its query into a typed
 * response and hands that to the delegate. The static URL builders write the same query names that
 * handleOpenURL reads, so the two sides must change together.
 */
#include "platform/outside/WeChat.h"

#include <algorithm>

#include "platform/core/Reset.h"
#include "platform/core/URL.h"
#include "platform/outside/ReturnURL.h"

namespace platform::outside {

namespace {

struct InstalledWeChat {
  std::shared_ptr<WeChatApi> api;
};

// Empty pieces are dropped: "a,,b" gives "a" and "b", and an empty string gives an empty list.
std::vector<std::string> splitList(const std::string& joined) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < joined.size()) {
    // Without a further comma find returns npos, which min turns into the string's size; start
    // then passes the end and the loop stops.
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
  // The default client is made on first use, and again after install was given null.
  if (!installed->api) installed->api = std::make_shared<LocalWeChatApi>();
  return installed->api;
}

void WeChatApi::install(std::shared_ptr<WeChatApi> api) { sharedInstance<InstalledWeChat>()->api = std::move(api); }

std::shared_ptr<LocalWeChatApi> LocalWeChatApi::installed() {
  return std::dynamic_pointer_cast<LocalWeChatApi>(WeChatApi::shared());
}

bool LocalWeChatApi::sendAuthReq(const std::string& scope, const std::string& state) {
  // Recorded before the check, so a refused request still shows in the calls.
  calls_.push_back("sendAuthReq");
  if (appId_.empty()) return false;
  lastAuthScope_ = scope;
  lastAuthState_ = state;
  return true;
}

bool LocalWeChatApi::registerApp(const std::string& appId) {
  calls_.push_back("registerApp");
  if (appId.empty()) return false;
  appId_ = appId;
  return true;
}

bool LocalWeChatApi::sendLinkMessage(const WeChatLinkMessage& message) {
  calls_.push_back("sendLinkMessage");
  if (appId_.empty()) return false;
  sentLinkMessages_.push_back(message);
  return true;
}

bool LocalWeChatApi::handleOpenURL(const std::string& url, const std::shared_ptr<WeChatApiDelegate>& delegate) {
  calls_.push_back("handleOpenURL");
  auto parsed = ReturnURL::parse(url);
  // Only the registered id is lowercased here, so the comparison relies on the parsed scheme being
  // in lower case already.
  if (!parsed || appId_.empty() || parsed->scheme() != ReturnURL::lower(appId_)) return false;
  const ReturnURL& answer = *parsed;
  const std::string kind = parsed->host();
  std::unique_ptr<WeChatResponse> response;
  if (kind == "oauth") {
    auto auth = std::make_unique<WeChatAuthResponse>();
    auth->code = answer.text("code");
    auth->state = answer.text("state");
    auth->lang = answer.text("lang");
    auth->country = answer.text("country");
    // No code is no authorisation.
    auth->errCode = answer.has("errCode") ? answer.integer("errCode") : (auth->code.empty() ? -4 : 0);
    response = std::move(auth);
  } else if (kind == "pay") {
    auto pay = std::make_unique<WeChatPayResponse>();
    // A payment answer without "ret" counts as a failure, not as the default 0 of success.
    pay->errCode = answer.has("ret") ? answer.integer("ret") : -1;
    pay->returnKey = answer.text("returnKey");
    response = std::move(pay);
  } else if (kind == "message") {
    auto message = std::make_unique<WeChatMessageResponse>();
    message->errCode = answer.integer("errCode");
    message->lang = answer.text("lang");
    message->country = answer.text("country");
    response = std::move(message);
  } else if (kind == "cardPackage") {
    auto cards = std::make_unique<WeChatAddCardResponse>();
    cards->errCode = answer.integer("errCode");
    cards->cardIds = splitList(answer.text("cardIds"));
    response = std::move(cards);
  } else {
    response = std::make_unique<WeChatResponse>();
    response->errCode = answer.integer("errCode");
  }
  response->errStr = answer.text("errStr");
  // The response lives only until this method returns, so a delegate must copy what it wants to
  // keep. Without a delegate the URL still counts as handled.
  if (delegate) delegate->onResp(*response);
  return true;
}

std::string LocalWeChatApi::authURL(const std::string& appId, const std::string& code, const std::string& state,
                                    int errCode) {
  // The free texts are encoded so that an "&" or "=" inside them cannot split the query.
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
  // The comma goes before each id once something has been joined: "a" and "b" give "a,b".
  for (const auto& id : cardIds) joined += (joined.empty() ? "" : ",") + id;
  return returnAddress(appId, "cardPackage",
                       "errCode=" + std::to_string(errCode) + "&cardIds=" + URL::percentEncoded(joined));
}

}  // namespace platform::outside
