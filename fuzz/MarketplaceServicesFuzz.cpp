// What clients send the services the local marketplace serves beside its methods, as each takes
// it: the first byte chooses the service, the rest is what is sent, each service starting from
// the seed.
// - The messaging service of the chat: lines of "METHOD<tab>PATH<tab>AUTHORIZATION<tab>BODY",
//   taken in turn as one client's requests; "$PASSWORD" in them is the password of the buyer's
//   chat account, "$TOKEN" the session of the last login that held, "$FILE" a seeded picture. Its
//   answers are of its statuses; a picture goes only to a party of its chat, and a message is
//   kept as the session's account's, whatever it says.
// - The feedback service: lines of "PATH<tab>BODY". A thread holds its user's entries as posted,
//   none longer than the service takes.
// - The site: the whole text is the target of a GET (path and query). A redirect names a seeded
//   page's or an order's own payment link.
// - Alipay's notice: the whole text, and the text signed as the marketplace signs an order
//   string. Only a signed string that names a trade the marketplace issued for an unpaid order
//   pays it, and pays that order alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/Signature.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/FeedbackService.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/PaymentMethods.h"
#include "sim/methods/TimeTexts.h"
#include "sim/methods/WebMethods.h"

namespace {

using nlohmann::json;
namespace sim = vorn::sim;

constexpr double kNow = 1768471200;  // the seed's moment
constexpr const char* kBuyerChat = "vornim10001";
constexpr const char* kPrefix = "/im/";
// Trades of the notice: one for an unpaid order, one for a paid one, one for no order.
constexpr const char* kUnpaidTrade = "LK20260115100000AAAAAAAAAAAAAAAA";
constexpr const char* kUnpaidOrder = "DD2601150001";

// The seed as the marketplace starts from it, the state each input works on, and what the inputs'
// marks stand for.
struct Start {
  sim::MarketplaceState seed;
  sim::MarketplaceState state;
  std::string password;  // "$PASSWORD"
  std::string file;      // "$FILE"
};

Start& start() {
  static Start made;
  return made;
}
sim::MarketplaceState& state() { return start().state; }

// The collections a service changes, as seeded.
void startOver(std::initializer_list<const char*> changed) {
  for (const char* name : changed) state().setCollection(name, start().seed.collection(name));
}

// A member of an object, null when there is none.
const json& at(const json& object, const std::string& key) {
  static const json kNone;
  if (!object.is_object()) return kNone;
  const auto it = object.find(key);
  return it == object.end() ? kNone : *it;
}

std::string textAt(const json& object, const std::string& key) {
  const json& value = at(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

std::vector<std::string> split(std::string_view text, char at) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find(at, from);
    parts.emplace_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos) return parts;
    from = end + 1;
  }
}

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

void chatService(std::string_view input) {
  startOver({"chatservice"});
  std::string token;
  for (const auto& line : split(input, '\n')) {
    auto fields = split(line, '\t');
    fields.resize(4);
    for (auto& field : fields)
      field = replaced(replaced(replaced(field, "$PASSWORD", start().password), "$TOKEN", token), "$FILE", start().file);
    const std::string& method = fields[0];
    const std::string& path = fields[1];
    const std::string& authorization = fields[2];
    const std::string& body = fields[3];
    const auto answer = sim::chat::serve(state(), kPrefix, method, path, body, authorization, kNow);
    const int status = answer.httpStatus;
    if (status != 200 && status != 400 && status != 401 && status != 403 && status != 404) __builtin_trap();
    if (!answer.body.is_object() || (status != 200 && !answer.body.contains("error"))) __builtin_trap();
    const json& service = state().collection("chatservice");
    const auto accountOf = [&](const std::string& session) { return textAt(at(service, "sessions"), session); };
    if (answer.bytes) {
      // Only the picture of a chat the asker is a party of.
      const std::string bearer = "Bearer ";
      if (method != "GET" || status != 200 || authorization.rfind(bearer, 0) != 0) __builtin_trap();
      const std::string account = accountOf(authorization.substr(bearer.size()));
      std::string id = path.substr(std::string("files/").size());
      id = id.substr(0, id.find('/'));
      const json& parties = at(at(at(service, "files"), id), "parties");
      if (account.empty() || std::find(parties.begin(), parties.end(), account) == parties.end()) __builtin_trap();
    }
    if (status != 200) continue;
    if (path == "login") token = textAt(answer.body, "token");
    if (path == "send") {
      // Kept as the session's account's.
      const std::string account = accountOf(textAt(json::parse(body, nullptr, false), "token"));
      const std::string id = textAt(answer.body, "id");
      bool kept = false;
      for (const auto& message : at(service, "messages"))
        kept = kept || (textAt(message, "id") == id && textAt(message, "from") == account);
      if (!kept) __builtin_trap();
    }
  }
}

void feedbackService(std::string_view input) {
  startOver({"feedbackthreads"});
  for (const auto& line : split(input, '\n')) {
    auto fields = split(line, '\t');
    fields.resize(2);
    const auto answer = sim::feedback::serve(state(), fields[0], fields[1], kNow);
    if (!answer.body.is_object() || (answer.httpStatus != 200 && !answer.body.contains("error"))) __builtin_trap();
    if (answer.httpStatus != 200 || fields[0] != "post") continue;
    const std::string posted = textAt(at(json::parse(fields[1], nullptr, false), "entry"), "content");
    const json& thread = at(answer.body, "thread");
    // The entry posted is the thread's last, as posted.
    if (!thread.is_array() || thread.empty() || textAt(thread.back(), "type") != "user_reply" ||
        textAt(thread.back(), "content") != posted || posted.size() > sim::feedback::kMaxContent)
      __builtin_trap();
  }
}

void sitePage(std::string_view input) {
  const std::string target(input);
  const auto page = sim::web::pageAt(state(), target);
  if (page.status == 404) {
    if (!page.location.empty() || !page.html.empty()) __builtin_trap();
  } else if (page.status == 302) {
    // The seeded page's address, or the payment link of an order the marketplace holds.
    bool known = false;
    for (const auto& seeded : state().collection("webpages")) known = known || textAt(seeded, "Redirect") == page.location;
    const std::string link = "bVorn://LoKitQR?OrderId=";
    if (!known && page.location.rfind(link, 0) == 0) {
      const std::string orderId = page.location.substr(link.size(), page.location.find('&') - link.size());
      known = sim::orders::find(state(), orderId) != nullptr;
    }
    if (!known || !page.html.empty()) __builtin_trap();
  } else if (page.status == 200) {
    if (page.html.rfind("<!DOCTYPE html>", 0) != 0 || !page.location.empty()) __builtin_trap();
  } else {
    __builtin_trap();
  }
}

// How many of the seeded orders are paid.
std::size_t paidOrders() {
  std::size_t paid = 0;
  for (const auto& order : state().collection("orders")) paid += at(order, "PayStatus") == 2;
  return paid;
}

void alipayNotice(std::string_view input) {
  const std::string text(input);
  const std::string key = textAt(state().collection("payment"), "EncrKey");
  const std::string signedText =
      text + "&sign=\"" + sim::signature::md5Hex(text + key) + "\"&sign_type=\"MD5\"";
  for (const auto& orderString : {text, signedText}) {
    const std::size_t paidBefore = paidOrders();
    std::string orderId, error;
    const bool paid = sim::payment::settleAlipay(state(), orderString, kNow, orderId, error);
    // A payment pays one order, the unpaid one its trade was issued for; a refusal pays none.
    if (paid != error.empty() || paidOrders() != paidBefore + (paid ? 1 : 0)) __builtin_trap();
    if (paid && (orderString != signedText || orderId != kUnpaidOrder)) __builtin_trap();
    if (paid) startOver({"orders", "pointcards", "mobilerecharge"});
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sim::times::setTimeZone("Asia/Shanghai");
  Start& made = start();
  std::string error;
  if (!made.seed.load(VORN_SIM_DATA_DIR, error) || !made.state.load(VORN_SIM_DATA_DIR, error)) __builtin_trap();
  // The buyer's chat account, and the service's seeded pictures, as the chat-account method and the
  // first request make them.
  made.password = sim::chat::credentialFor(made.seed, kBuyerChat);
  for (const auto& [id, file] : made.seed.collection("chatservice")["files"].items()) {
    made.file = id;
    break;
  }
  made.seed.collection("alipaytrades") = json::array({{{"TradeNo", kUnpaidTrade}, {"OrderId", kUnpaidOrder}},
                                                      {{"TradeNo", "LK20260115100000BBBBBBBBBBBBBBBB"}, {"OrderId", "DD2601150002"}},
                                                      {{"TradeNo", "LK20260115100000CCCCCCCCCCCCCCCC"}, {"OrderId", "DD0000"}}});
  sim::orders::dateSeededDeadlines(made.seed, kNow);
  for (const auto& name : made.seed.collectionNames()) made.state.setCollection(name, made.seed.collection(name));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      chatService(input);
      break;
    case 1:
      feedbackService(input);
      break;
    case 2:
      sitePage(input);
      break;
    default:
      alipayNotice(input);
      break;
  }
  return 0;
}
