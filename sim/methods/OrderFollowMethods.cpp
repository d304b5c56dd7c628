/*
 * Keeps the marketplace's stored orders and answers the methods with which buyers follow them. The
 * functions in orders create, pay, finish and cancel the JSON records of the "orders" collection
 * in place, and the handlers below only read them. What state an order is in is nowhere stored:
 * clientState derives it from OrderStatusValue and PayStatus, and expiry, countdown, filters and
 * access checks all rest on that result. A typical handler resolves the user, finds the order,
 * compares the buyer and shapes the reply through orders::detail, which drops "Private";
 * buyerRegInfo, orderImages and chatConfig instead pick single keys out of "Private".
 */
#include "sim/methods/OrderFollowMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"
#include "sim/methods/PointCardMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

using nlohmann::json;

namespace orders {

namespace {

bool contains(std::initializer_list<long long> set, long long value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

json* find(MarketplaceState& state, const std::string& orderId) { return state.orderById(orderId); }

// Keys the caller has set win over the defaults. The returned reference points into the stored
// array, so it must not be kept across a later add, which can move the elements.
json& add(MarketplaceState& state, json order, double now) {
  if (!order.is_object()) order = json::object();
  const std::pair<const char*, json> defaults[] = {
      {"OrderStatusValue", 0}, {"PayStatus", 0}, {"OrderFlowStatus", "等待付款"}, {"OrderFlowStatusValue", 101},
      {"CreatedDate", times::messageTime(now)}, {"Qty", 1},
  };
  for (const auto& [key, value] : defaults)
    if (!order.contains(key)) order[key] = value;
  // Indexing inserts a null when "Private" is missing, and the next line turns it into an object.
  // With now = 1000 and no CancelAt given, the deadline becomes 1000 + 1800 = 2800.
  json& hidden = order["Private"];
  if (!hidden.is_object()) hidden = json::object();
  if (!hidden.contains("CancelAt")) hidden["CancelAt"] = now + kPayWindow;
  auto& list = state.collection("orders");
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(order));
  return list.back();
}

// Works on the stored order in place. PayStatus 2 together with OrderStatusValue 1 is what
// clientState reads as paid, so the two must be set together; otherwise expireUnpaid could still
// cancel the order.
void markPaid(json& order) {
  order["PayStatus"] = 2;
  order["OrderStatusValue"] = 1;
  // A missing key gives an empty optional, which equals neither number, so an order with neither
  // type set goes the delivery way (201).
  const bool account = params::integer(order, "BasicType") == 2 || params::integer(order, "ServiceType") == 5;
  order["OrderFlowStatus"] = account ? "付款完成，等待客服验证帐号" : "付款完成，等待发货";
  order["OrderFlowStatusValue"] = account ? 102 : 201;
  const json hidden = order.value("Private", json::object());
  const json cards = hidden.is_object() ? hidden.value("Cards", json()) : json();
  // Cards are delivered once: an order that already has a CardMemberList keeps it, with whatever
  // use has been recorded there. Orders without a card array end here with the flow set above.
  if (!cards.is_array() || order.contains("CardMemberList")) return;
  json delivered = json::array();
  // Only the masked password is copied into the public list. The real one stays in Private.Cards,
  // where cardSecretOf finds it by the same CardId, so the ids must not be changed here.
  for (const auto& card : cards)
    delivered.push_back({{"CardId", card.value("CardId", json())},
                         {"CardNumber", card.value("CardNumber", json())},
                         {"CardPwd", "******"},
                         {"ExpireTime", card.value("ExpireTime", json())},
                         {"IsUsed", 0},
                         {"UsedTime", 0},
                         {"OrderId", order.value("OrderId", json())},
                         {"BizOfferId", order.value("BizOfferId", json())}});
  order["CardMemberList"] = std::move(delivered);
  order["CardStatus"] = 1;
  order["OrderFlowStatus"] = "卖家已发货，请尽快提取卡密";
  order["OrderFlowStatusValue"] = 301;
}

// PayStatus is left alone, because clientState finds 5 in the finished set for both kinds of goods
// whatever the payment says.
void markFinished(json& order, double now) {
  // 4 would still read as paid for a point card.
  order["OrderStatusValue"] = 5;
  order["OrderFlowStatus"] = "交易成功";
  order["OrderFlowStatusValue"] = 401;
  order["FinishTime"] = times::messageTime(now);
}

// One pass is enough since id only grows. With first = 2026100001 and the ids 2026100003 and 7
// held, it ends at 2026100004. Nothing is reserved: the order has to be stored before the next id
// is asked for, or both get the same one.
long long newOrderId(MarketplaceState& state, long long first) {
  long long id = first;
  const auto& list = state.collection("orders");
  if (!list.is_array()) return id;
  for (const auto& order : list) {
    const auto existing = order.is_object() ? params::integer(order, "OrderId") : std::nullopt;
    if (existing && *existing >= id) id = *existing + 1;
  }
  return id;
}

// Ids are compared as texts, so a CardId stored as a number can match as well. The secret is read
// from Private.Cards, not from CardMemberList, which holds only the mask.
std::string cardSecretOf(const json& order, const std::string& cardId) {
  const json hidden = order.value("Private", json::object());
  const json cards = hidden.is_object() ? hidden.value("Cards", json()) : json();
  for (const auto& card : cards.is_array() ? cards : json::array())
    if (params::textOf(card.value("CardId", json())) == cardId) return params::text(card, "Secret");
  return "";
}

// The tests run in order and the first match decides. With PayStatus 2, status 4 means paid (1)
// for a point card, BasicType 5, but finished (2) for other goods. A combination that none of the
// tests knows, such as status 1 with PayStatus 0, falls through to 0 and so counts as waiting for
// payment.
int clientState(const json& order) {
  const std::optional<long long> status = params::integer(order, "OrderStatusValue");
  const long long pay = params::integer(order, "PayStatus").value_or(0);
  const bool pointCard = params::integer(order, "BasicType").value_or(-1) == 5;
  if (status.value_or(0) == 0 && pay == 0) return 0;
  if (status && pay == 2 && (pointCard ? contains({0, 3, 1, 4}, *status) : contains({0, 3, 1}, *status))) return 1;
  if (status && (pointCard ? contains({5, 6}, *status) : contains({4, 5, 6}, *status))) return 2;
  if (status == 2) return 3;
  return 0;
}

// A cancelled order has status 2, which clientState reads as 3, so the next run skips it and its
// held stock is given back once only. Running this repeatedly is therefore harmless to orders
// already closed.
void expireUnpaid(MarketplaceState& state, double now) {
  auto& list = state.collection("orders");
  if (!list.is_array()) return;
  for (auto& order : list) {
    if (!order.is_object() || clientState(order) != 0) continue;
    const json hidden = order.value("Private", json::object());
    const auto cancelAt = hidden.is_object() ? params::numberOf(hidden.value("CancelAt", json())) : std::nullopt;
    // The deadline itself already cancels: with CancelAt 2800 an order is open at 2799.5 and
    // closed at 2800. An order without a readable CancelAt does not expire.
    if (!cancelAt || now < *cancelAt) continue;
    order["OrderStatusValue"] = 2;
    order["OrderFlowStatus"] = "交易取消";
    order["OrderFlowStatusValue"] = 501;
    cards::returnHeldStock(state, order);
  }
}

// Turns the relative seconds of the seed into an absolute CancelAt. With start = 1000, an order
// with 600 seconds left gets 1600 and one that says nothing gets 2800.
void dateSeededDeadlines(MarketplaceState& state, double start) {
  auto& list = state.collection("orders");
  if (!list.is_array()) return;
  for (auto& order : list) {
    if (!order.is_object() || clientState(order) != 0) continue;
    // The seconds have to be read before the key is erased. They are erased even when the order
    // brings its own CancelAt, which then stays as it is.
    const auto left = params::numberOf(order.value("CancelUnPaidTime", json()));
    order.erase("CancelUnPaidTime");
    json& hidden = order["Private"];
    if (!hidden.is_object()) hidden = json::object();
    if (!hidden.contains("CancelAt")) hidden["CancelAt"] = start + left.value_or(kPayWindow);
  }
}

json detail(const json& order, double now, const std::string& origin) {
  // The changes go to a copy, so the stored order keeps "Private" and its relative picture path.
  // The cancel time has to be taken from the original, since the copy no longer has it.
  json out = order;
  out.erase("Private");
  common::servePictureAt(out, "DeliverPlaceImageUrl", origin);
  // With CancelAt 2800 and now 2799.2 the reply says 1 second; past the deadline it stays at 0
  // instead of going negative, and an order no longer waiting also says 0. Without a CancelAt the
  // key is left untouched.
  const json hidden = order.value("Private", json::object());
  const auto cancelAt = hidden.is_object() ? params::numberOf(hidden.value("CancelAt", json())) : std::nullopt;
  // A part of a second left counts as a second: a countdown of what is said ends no earlier than
  // the deadline, so that the reload at its end finds the order closed.
  if (cancelAt) out["CancelUnPaidTime"] = clientState(order) == 0 ? std::max(0LL, static_cast<long long>(std::ceil(*cancelAt - now))) : 0;
  return out;
}

}  // namespace orders

namespace {

// Returns a reference and no copy: into the order, or to one shared empty object when there is no
// usable "Private". It is valid only as long as the order is neither moved nor removed.
const json& hiddenOf(const json& order) {
  static const json kNone = json::object();
  auto it = order.find("Private");
  return it != order.end() && it->is_object() ? *it : kNone;
}

bool isBuyer(const json& order, const json& user) {
  return params::text(order, "BuyerId") == params::text(user, "UserID");
}

// "yyyy/MM/dd HH:mm:ss" and "yyyy-MM-dd HH:mm:ss" alike as their 14 digits, which order as the
// times do (both are local times).
std::string digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  // Anything without exactly 14 digits gives an empty text, which the callers take as no bound.
  // "2026-01-05 08:00:00" becomes "20260105080000", while a bare "2026-01-05" has 8 digits and
  // sets no limit.
  return digits.size() == 14 ? digits : std::string();
}

// The group codes of the order list ("oc"): 1 waiting, 2|3 paid, 4 finished, 5 cancelled.
bool inGroup(const std::string& codes, int state) {
  std::size_t start = 0;
  while (start <= codes.size()) {
    // The min turns "not found" into the end of the text, so the last code is handled like the
    // others. For "2|3" the codes are "2" (bar 1) and "3" (bar 3), then start is 4 and the loop
    // ends.
    const std::size_t bar = std::min(codes.find('|', start), codes.size());
    const std::string code = codes.substr(start, bar - start);
    if ((code == "1" && state == 0) || ((code == "2" || code == "3") && state == 1) || (code == "4" && state == 2) ||
        (code == "5" && state == 3))
      return true;
    start = bar + 1;
  }
  return false;
}

json listRow(const json& order, double now, const std::string& origin) {
  // Built from the detail rather than the raw order, so that the list shows the same countdown and
  // cannot pick up private keys. The renamed keys are sent as null when missing, those in the loop
  // below are left out.
  const json full = orders::detail(order, now, origin);
  json row = json::object();
  row["Id"] = full.value("OrderId", json());
  row["RawSum"] = full.value("TotalPrice", json());
  row["Quantity"] = full.value("Qty", json());
  row["AreaId"] = full.value("GameAreaId", json());
  row["ServerId"] = full.value("GameServerId", json());
  row["OrderPayStatusValue"] = full.value("PayStatus", json());
  for (const char* key : {"Name", "OrderFlowStatus", "GameId", "GameName", "AreaName", "ServerName", "BasicType",
                          "ServiceType", "OrderFlowStatusValue", "CancelUnPaidTime", "PayStatus", "EnsureType",
                          "CreatedDate"})
    if (full.contains(key)) row[key] = full[key];
  row["CardType"] = params::textOf(full.value("CardType", json()));
  return row;
}

// The detail of an order; anybody may ask (the app decides who may pay it), but a token that
// is sent must be valid.
Reply orderDetail(Call& call) {
  if (!call.token.empty() && !call.user()) return Reply::failure(status::kLoginInvalid);
  const json* order = orders::find(call.state, params::text(common::parameters(call), "OrderId"));
  // An unknown id is a successful reply holding null, not a failure.
  if (!order) return Reply::ok(nullptr);
  return Reply::ok(orders::detail(*order, call.now, call.origin));
}

Reply orderList(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = common::parameters(call);
  // Page size and page number are raised to at least 1, which keeps the division and the start
  // index below valid. With 23 matches, ps 10 and p 3 the rows are 20 to 22 of 3 pages; p 4 starts
  // at 30 and gives an empty list.
  const long long pageSize = std::max(1LL, params::integer(para, "ps").value_or(10));
  const long long page = std::max(1LL, params::integer(para, "p").value_or(1));
  const std::string groups = params::text(para, "oc");
  const std::string from = digitsOf(params::text(para, "mindate"));
  const std::string to = digitsOf(params::text(para, "maxdate"));
  // Pointers into the collection, to sort without copying orders. They hold only while nothing is
  // added to or removed from it, which is so within this method.
  std::vector<const json*> matching;
  for (const auto& order : call.state.collection("orders")) {
    if (!order.is_object() || !isBuyer(order, *user)) continue;
    if (!groups.empty() && !inGroup(groups, orders::clientState(order))) continue;
    const std::string created = digitsOf(params::text(order, "CreatedDate"));
    // Both bounds are inclusive. An order without a usable date compares as the smallest text, so
    // it drops out as soon as a lower bound is set.
    if (!from.empty() && created < from) continue;
    if (!to.empty() && created > to) continue;
    matching.push_back(&order);
  }
  // Newest first.
  std::stable_sort(matching.begin(), matching.end(), [](const json* a, const json* b) {
    // Fixed-width digits compare as texts the way the times do. The sort is stable, so orders of
    // the same second keep their stored order.
    return digitsOf(params::text(*a, "CreatedDate")) > digitsOf(params::text(*b, "CreatedDate"));
  });
  json list = json::array();
  const auto total = static_cast<long long>(matching.size());
  for (long long i = (page - 1) * pageSize; i < std::min(total, page * pageSize); ++i)
    list.push_back(listRow(*matching[static_cast<std::size_t>(i)], call.now, call.origin));
  // The entries of a braced list are evaluated from left to right, so CurrentPageSize must stay
  // ahead of OrderList, whose entry moves the list away.
  return Reply::ok({{"TotalCount", total},
                    {"TotalPage", (total + pageSize - 1) / pageSize},
                    {"CurrentPage", page},
                    {"CurrentPageSize", list.size()},
                    {"OrderList", std::move(list)}});
}

// --- the bought account's data, enciphered as the app deciphers it

// Upper-case hex of DES-CBC with PKCS#7 under the key, the key's bytes serving as IV.
std::optional<std::string> hexDesCipher(const std::string& plain, const std::string& key) {
  // DES takes a key of exactly 8 bytes. With any other length there is no cipher text, and
  // buyerRegInfo answers with a server error instead of sending the data in plain.
  if (key.size() != 8) return std::nullopt;
  const auto bytes = platform::crypto::desCbcEncrypt(plain, key, key);
  if (!bytes) return std::nullopt;
  std::string hex;
  char pair[3];
  // The bytes are read as unsigned: a negative char would be widened to eight hex digits and cut
  // to "FF" by the buffer, which has room for two digits and the terminator.
  for (unsigned char c : *bytes) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

// The account-data key of the deployment, as the app reads it.
std::string accountDataKey() {
  std::ifstream file(std::string(VORN_RESOURCES_DIR) + "/deploy.json");
  // Parsing without exceptions: a missing or malformed file gives a discarded value, which is no
  // object, and so ends as no key.
  const json deploy = json::parse(file, nullptr, false);
  return deploy.is_object() ? params::text(deploy, "accountDataKey") : std::string();
}

Reply buyerRegInfo(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = common::parameters(call);
  // In this reply IsSucceed 1 is a refusal and 0 success, the reverse of orderImages below.
  const auto refuse = [](const char* text) { return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", text}}); };
  const json* order = orders::find(call.state, params::text(para, "OrderId"));
  if (!order || !isBuyer(*order, *user) || params::text(para, "UserId") != params::text(*user, "UserID"))
    return refuse("无权查看该订单的帐号资料");
  // The data is given out only for account goods (BasicType 2) that are paid or finished; waiting
  // and cancelled orders are refused.
  const int state = orders::clientState(*order);
  if (params::integer(*order, "BasicType").value_or(-1) != 2 || (state != 1 && state != 2))
    return refuse("该订单暂不能查看帐号资料");
  const json& hidden = hiddenOf(*order);
  // The rows are enciphered as one compact JSON text and go into EncRegInfo; the plain RegInfo is
  // sent as an empty array.
  const json rows = hidden.value("RegInfoRows", json::array());
  const auto enciphered = hexDesCipher(rows.dump(), accountDataKey());
  if (!enciphered) return Reply::failure(status::kServerError);
  json result = {{"IsSucceed", 0}, {"ErrorMessage", ""}, {"EncRegInfo", *enciphered}, {"RegInfo", json::array()}};
  for (const char* key : {"GamePasspodImageUrl", "SellerQQ", "SellerMobile", "SellerTel", "SellerIdCardImageUrl",
                          "SellerIdCardNo", "SellerName"})
    result[key] = hidden.value(key, json(""));
  for (const char* key : {"GamePasspodImageUrl", "SellerIdCardImageUrl"}) common::servePictureAt(result, key, call.origin);
  return Reply::ok(std::move(result));
}

Reply orderImages(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json* order = orders::find(call.state, params::text(common::parameters(call), "OrderId"));
  // Here the seller may look as well as the buyer. An unknown order and somebody else's get the
  // same answer.
  if (!order || (!isBuyer(*order, *user) && params::text(*order, "SellerId") != params::text(*user, "UserID")))
    return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "订单不存在"}});
  const json& hidden = hiddenOf(*order);
  auto it = hidden.find("OrderImages");
  if (it == hidden.end() || !it->is_array()) return Reply::ok({{"IsSucceed", 0}, {"ErrorMessage", "暂无截图"}});
  // A copy, because the addresses are written for the origin of this request and the stored
  // pictures must keep their own paths.
  json pictures = *it;
  for (auto& picture : pictures)
    for (const char* key : {"OriginalUrl", "ThumbnailUrl", "ThumbnailsUrl"}) common::servePictureAt(picture, key, call.origin);
  return Reply::ok({{"IsSucceed", 1}, {"ErrorMessage", ""}, {"OrderImages", std::move(pictures)}});
}

// How the order's customer service is reached: the in-app chat unless the order says QQ.
Reply chatConfig(Call& call) {
  const json* order = orders::find(call.state, params::text(common::parameters(call), "OrderId"));
  if (!order) return Reply::ok({{"IsSucceed", false}, {"ErrorMessage", "订单不存在"}, {"IsOpen", false}});
  // Without a ChatConfig the chat is open and one-to-one is off. Values of another type than the
  // defaults make value() throw, so the two switches have to be booleans in the data.
  json config = hiddenOf(*order).value("ChatConfig", json::object());
  if (!config.is_object()) config = json::object();
  return Reply::ok({{"IsSucceed", true},
                    {"ErrorMessage", ""},
                    {"IsOpen", config.value("IsOpen", true)},
                    {"IsOpenOneToOne", config.value("IsOpenOneToOne", false)},
                    {"HuanXinKefuId", config.value("HuanXinKefuId", "")}});
}

// --- order centre and funds records

Reply accountOrderDetail(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json* order = orders::find(call.state, params::text(common::parameters(call), "OrderId"));
  if (!order || !isBuyer(*order, *user)) return Reply::ok(nullptr);
  return Reply::ok(orders::detail(*order, call.now, call.origin));
}

Reply depository(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = common::parameters(call);
  const std::string from = digitsOf(params::text(para, "createddatestart"));
  const std::string to = digitsOf(params::text(para, "createddateend"));
  json details = json::array();
  for (const auto& order : call.state.collection("orders")) {
    // The funds records are not stored but derived from the buyer's orders with PayStatus 2, so
    // they follow each change of an order.
    if (!order.is_object() || !isBuyer(order, *user) || params::integer(order, "PayStatus").value_or(0) != 2) continue;
    const std::string created = digitsOf(params::text(order, "CreatedDate"));
    if ((!from.empty() && created < from) || (!to.empty() && created > to)) continue;
    details.push_back({{"ChangeTypeName", "购买商品"},
                       {"CreatedDate", order.value("CreatedDate", json(""))},
                       {"CommitStatus", 1},
                       {"Orderid", order.value("OrderId", json())},
                       {"CancelUnPaidTime", 0},
                       {"ChangeType", 2}});
  }
  return Reply::ok({{"AccountDetails", std::move(details)}});
}

Reply orderCentreSearch(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = common::parameters(call);
  if (params::text(para, "UserId") != params::text(*user, "UserID")) return Reply::ok(json::array());
  // Compared with the states of clientState (0 to 3), not with the "oc" codes of orderList, which
  // start at 1. Without the parameter orders of any state match.
  const auto state = params::integer(para, "OrderStatusEnum");
  const long long count = std::max(0LL, params::integer(para, "Count").value_or(10));
  json list = json::array();
  for (const auto& order : call.state.collection("orders")) {
    // Only matches are counted, and they come in stored order without sorting, so a Count of 10
    // gives the first ten stored and not the newest ten. A Count of 0 or less gives an empty list.
    if (static_cast<long long>(list.size()) >= count) break;
    if (!order.is_object() || !isBuyer(order, *user)) continue;
    if (state && orders::clientState(order) != *state) continue;
    list.push_back(orders::detail(order, call.now, call.origin));
  }
  return Reply::ok(std::move(list));
}

Reply orderCentreDetail(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = common::parameters(call);
  const json* order = orders::find(call.state, params::text(para, "OrderId"));
  if (!order || params::text(para, "UserId") != params::text(*user, "UserID") || !isBuyer(*order, *user))
    return Reply::ok(nullptr);
  return Reply::ok(orders::detail(*order, call.now, call.origin));
}

}  // namespace

// Three of these methods send the same detail under different conditions: orderDetail works
// without a login, accountOrderDetail asks for the buyer, and orderCentreDetail also wants the
// UserId parameter to name the logged-in user.
void registerOrderFollowMethods(Marketplace& marketplace) {
  marketplace.registerMethod("Zamet.trade.order.detail.get", "4.0", orderDetail);
  marketplace.registerMethod("zamet.trade.order.get", "1.0", orderList);
  marketplace.registerMethod("zamet.trade.id.buyerviewreginfo.get", "1.0", buyerRegInfo);
  marketplace.registerMethod("zamet.trade.id.orderimages.get", "1.0", orderImages);
  marketplace.registerMethod("zamet.trade.tcrchuanxinopenconfig.get", "1.0", chatConfig);
  marketplace.registerMethod("zamet.trade.id.orderdetail.get", "1.0", accountOrderDetail);
  marketplace.registerMethod("zamet.depository.get", "2.0", depository);
  marketplace.registerMethod("zamet.ordercenter.search.get", "1.0", orderCentreSearch);
  marketplace.registerMethod("zamet.ordercenter.detail.get", "1.0", orderCentreDetail);
}

}  // namespace vorn::sim
