/*
 * Takes marketplace orders from unpaid to paid and finished, by account balance or by an Alipay
 * order string. Most handlers run the same checks in turn: the login, the buyer's own order
 * through orderOfBuyer, then the order's state. A missing login fails the reply, while a business
 * refusal is a successful reply with a non-zero Status. paymentSms leaves a code that
 * balancePayment uses up, and alipaySignature records a trade number that settleAlipay later turns
 * back into its order. Once an order is paid, cardSecret and receiptConfirm accept it. Settings,
 * sent codes and trades live in collections of the shared state.
 */
#include "sim/methods/PaymentMethods.h"

#include <cctype>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "platform/crypto/Crypto.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/Signature.h"
#include "sim/methods/Money.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/Params.h"
#include "sim/methods/SmsInbox.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

// Business statuses inside BizResult.
constexpr int kNoOrder = 1;
constexpr int kNotYours = 2;
// Also the answer of receiptConfirm when the order is unpaid, already confirmed or without cards.
constexpr int kNotPayable = 3;
constexpr int kShortOfMoney = 4;
// Covers both a requested sum that differs from the order's and an order total that is no amount.
constexpr int kWrongAmount = 5;
// The ValidateType sent is not the one set for the account.
constexpr int kNoConfirmation = 6;
constexpr int kWrongSmsCode = 7;
constexpr int kWrongPassword = 19;

// In seconds, the unit of call.now and SentAt: 15 * 60.
constexpr double kSmsLifetime = 900;  // "有效期15分钟"

// The trade numbers the marketplace signs into Alipay order strings, each with its order.
constexpr const char* kTrades = "alipaytrades";
// Hex digits of a trade number's random part: 64 bits.
constexpr std::size_t kTradeRandomHexDigits = 16;

json biz(int status, const std::string& feedBack) { return {{"Status", status}, {"FeedBackResult", feedBack}}; }

// Where the words a test gives the balance payment's answers are kept.
constexpr const char* kBalancePaymentWords = "balancepaymentwords";

// The balance payment's answer: its own words, or those a test gave it.
json balanceAnswer(MarketplaceState& state, int status, const std::string& feedBack) {
  // Given words replace the text alone; the status stays that of the real outcome, so a client can
  // be tested with other wording for the same result.
  const json& words = state.collection(kBalancePaymentWords);
  if (words.is_string()) return biz(status, words.get<std::string>());
  return biz(status, feedBack);
}

// The payment settings seeded in payment.json: the payment key, each account's way of
// confirming a balance payment, the payment channels and the card secrets.
json& settings(MarketplaceState& state) {
  json& payment = state.collection("payment");
  // Callers index the result by key, which the JSON library refuses on an array, a text or a
  // number, so another shape is replaced by an empty object.
  if (!payment.is_object()) payment = json::object();
  return payment;
}

const json* account(MarketplaceState& state, const std::string& userId) {
  // Indexing a missing key inserts null, which the array test below turns into "no account". The
  // pointer returned refers into the state and holds until the list changes.
  const json& accounts = settings(state)["accounts"];
  if (!accounts.is_array()) return nullptr;
  for (const auto& entry : accounts)
    if (params::text(entry, "UserID") == userId) return &entry;
  return nullptr;
}

long long validateTypeOf(MarketplaceState& state, const std::string& userId) {
  const json* entry = account(state, userId);
  // An account that is not listed, or has no integer here, counts as 1, which balancePayment
  // treats as confirmation by SMS.
  return entry ? params::integer(*entry, "ValidateType").value_or(1) : 1;
}

// The trade password set through the security methods wins over the seeded one.
std::string payPasswordOf(MarketplaceState& state, const std::string& userId) {
  // The first record of the user decides even when its password is empty; the seeded one is then
  // not consulted and balancePayment refuses the payment.
  const json& records = state.collection("tradePasswords");
  if (records.is_array())
    for (const auto& record : records)
      if (params::text(record, "UserID") == userId) return params::text(record, "Password");
  const json* entry = account(state, userId);
  return entry ? params::text(*entry, "PayPassword") : std::string();
}

std::string maskedPhone(const std::string& phone) {
  if (phone.size() != 11) return phone;
  // 13812345678 becomes 138****5678.
  return phone.substr(0, 3) + "****" + phone.substr(7);
}

// The amount due in fen: the order's total raised to the fen, as the app raises it (a third or
// fourth decimal raises it); none when the total is no amount.
std::optional<long long> fenDue(const json& order) {
  // Read in 1/10000 yuan so that the decimals past the fen are still there to round up: 12.3401 is
  // 123401 units and gives 1235 fen. A missing total counts as 0.
  const auto total = money::amount(order.value("TotalPrice", json(0)), money::kUnitPlaces);
  if (!total) return std::nullopt;
  return money::roundedUpToFen(*total);
}

// The user's balance in 1/10000 yuan (0 when it is no amount).
long long balanceOf(const json& user) { return money::parse(user.value("Balance", json(0)), money::kUnitPlaces).value_or(0); }

bool isPayable(const json& order) { return orders::clientState(order) == 0; }

// A missing PayStatus reads as an empty optional, which equals no number, so the order counts as
// unpaid.
bool isPaid(const json& order) { return params::integer(order, "PayStatus") == 2; }

// The order a call names, checked to be the caller's: the failure's BizResult otherwise.
struct OrderLookup {
  // Set when refusal is empty, and null otherwise, so callers must test refusal before using it.
  // It is the order found in the state, not a copy: balancePayment and receiptConfirm write their
  // changes through it.
  json* order = nullptr;
  std::optional<json> refusal;
};

// The key is a parameter because alipaySignature reads "orderId" where the other handlers read
// "OrderId".
OrderLookup orderOfBuyer(Call& call, const json& user, const char* idKey) {
  OrderLookup lookup;
  json* order = orders::find(call.state, params::text(call.paraInfo, idKey));
  if (!order) {
    lookup.refusal = biz(kNoOrder, "订单不存在");
    return lookup;
  }
  // Both ids are compared as text, so the number 12 and the text "12" are the same buyer.
  if (params::text(*order, "BuyerId") != params::text(user, "UserID")) {
    lookup.refusal = biz(kNotYours, "抱歉，该订单您无法支付");
    return lookup;
  }
  lookup.order = order;
  return lookup;
}

// A trade number of the marketplace's own for one order string: never the order's id, and new
// for every string signed. Alipay's return to the app names it, and any app on the phone can
// open that return: after "LK" and the time comes a random part of 64 bits, so that nobody but
// the one the string was handed to can name a payment under way.
std::string newTradeNumber(MarketplaceState& state, const std::string& orderId, double now) {
  json& trades = state.collection(kTrades);
  if (!trades.is_array()) trades = json::array();
  std::string text = "LK";
  // Just the digits of the time are kept, so its separators do not get into the trade number.
  for (char c : times::messageTime(now))
    if (c >= '0' && c <= '9') text.push_back(c);
  for (char c : MarketplaceState::newToken().substr(0, kTradeRandomHexDigits))
    text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // This record is the one link from the trade number back to the order; without it settleAlipay
  // could not tell which order was paid.
  trades.push_back({{"TradeNo", text}, {"OrderId", orderId}, {"IssuedAt", now}});
  return text;
}

// The order a trade number was issued for ("" for none).
std::string orderOfTrade(MarketplaceState& state, const std::string& tradeNo) {
  const json& trades = state.collection(kTrades);
  if (trades.is_array())
    for (const auto& trade : trades)
      if (params::text(trade, "TradeNo") == tradeNo) return params::text(trade, "OrderId");
  return {};
}

// ---- the protected code: Base64 of RC4 under the payment key

std::optional<std::string> base64Decoded(const std::string& text) {
  // Base64 comes in groups of four characters, so another length cannot be whole. The upper limit
  // also keeps the cast to int below in range.
  if (text.empty() || text.size() % 4 != 0 || text.size() > 1024) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(length);
  // EVP_DecodeBlock counts padding as decoded zero bytes, so each "=" takes one byte off: "QQ=="
  // decodes to three bytes, of which just "A" remains.
  if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

std::optional<std::string> plainCode(MarketplaceState& state, const std::string& protectedCode) {
  auto cipher = base64Decoded(protectedCode);
  if (!cipher) return std::nullopt;
  // RC4 is symmetric, so the call that encrypts also decrypts. The key is the one the parameter
  // handler gives to clients, which is how both sides come to share it.
  return platform::crypto::rc4(*cipher, params::text(settings(state), "EncrKey"));
}

// ---- handlers

Reply paymentInfo(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "OrderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  const json& order = *lookup.order;
  if (!isPayable(order)) return Reply::ok(biz(kNotPayable, "该订单已支付或已关闭"));
  const std::string userId = params::text(*user, "UserID");
  // ValidateType tells the client which confirmation balancePayment will demand: 5 stands for the
  // trade password, another value for an SMS code. The client must send the same value back.
  json info = {{"Status", 0},
               {"FeedBackResult", ""},
               {"OrderId", order["OrderId"]},
               {"ServiceType", order.value("ServiceType", json(1))},
               {"TotalPrice", params::textOf(order.value("TotalPrice", json("0")))},
               {"AvailMny", money::number(balanceOf(*user), money::kUnitPlaces)},
               {"ValidateType", validateTypeOf(call.state, userId)},
               {"Mobile", maskedPhone(params::text(*user, "Phone"))},
               {"Channels", settings(call.state).value("Channels", json::array())},
               {"IsEnableCoupon", 0},
               {"CouponList", json::array()},
               {"Question", json::array()}};
  // Copied when present, so a field the order lacks is left out of the answer instead of appearing
  // as null.
  for (const char* key : {"Name", "GameName", "AreaName", "ServerName", "Qty", "GameId"})
    if (order.contains(key)) info[key] = order[key];
  return Reply::ok(info);
}

Reply parameter(Call& call) {
  const std::string key = params::text(call.paraInfo, "key");
  json entries = json::array();
  // Another key still gets a successful reply, with an empty array.
  if (key == "LoKit.EncrKey") entries.push_back({{"Key", key}, {"Value", params::text(settings(call.state), "EncrKey")}});
  return Reply::ok(entries);
}

Reply paymentSms(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "OrderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  if (!isPayable(*lookup.order)) return Reply::ok(biz(kNotPayable, "该订单已支付或已关闭"));
  json& sent = call.state.collection("paymentsms");
  if (!sent.is_array()) sent = json::array();
  const std::string phone = params::text(*user, "Phone");
  // Every request adds a record instead of changing the last one. As smsCodeHolds looks at the
  // newest record of the user and order, a new code replaces the one sent before it.
  sent.push_back({{"UserID", params::text(*user, "UserID")},
                  {"OrderId", params::textOf((*lookup.order)["OrderId"])},
                  {"Phone", phone},
                  {"Code", sms::sendCode(call.state, phone, 6, call.now)},
                  {"SentAt", call.now},
                  {"Used", false}});
  return Reply::ok(biz(0, "短信验证码已发送"));
}

// True when the protected code is the last unused SMS code sent for the order, still valid;
// that code is used up by the check.
bool smsCodeHolds(Call& call, const std::string& userId, const std::string& orderId, const std::string& code) {
  json& sent = call.state.collection("paymentsms");
  if (!sent.is_array()) return false;
  // Read from the back, where the newest record is. The first one that matches user and order
  // decides, so an older code is not tried after it.
  for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
    json& record = *it;
    if (params::text(record, "UserID") != userId || params::text(record, "OrderId") != orderId) continue;
    // A code is still good at exactly 900 seconds and refused after that.
    if (record.value("Used", false) || call.now - record.value("SentAt", 0.0) > kSmsLifetime) return false;
    if (params::text(record, "Code") != code) return false;
    // Marked just on a match, so a mistyped code leaves the record usable until it expires.
    record["Used"] = true;
    return true;
  }
  return false;
}

Reply balancePayment(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "OrderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  json& order = *lookup.order;
  if (!isPayable(order)) return Reply::ok(balanceAnswer(call.state, kNotPayable, "该订单已支付或已关闭"));
  const std::string userId = params::text(*user, "UserID");
  const std::string orderId = params::textOf(order["OrderId"]);
  const long long validateType = validateTypeOf(call.state, userId);
  // A missing ValidateType is an empty optional, which differs from the account's value and is
  // refused as well.
  if (params::integer(call.paraInfo, "ValidateType") != validateType)
    return Reply::ok(balanceAnswer(call.state, kNoConfirmation, "支付验证方式有误"));
  if (validateType == 5) {
    auto code = plainCode(call.state, params::text(call.paraInfo, "mobilePassword"));
    const std::string password = payPasswordOf(call.state, userId);
    // An account without a password is refused before the comparison, so nothing sent can match an
    // empty one.
    if (!code || password.empty() || *code != password) return Reply::ok(balanceAnswer(call.state, kWrongPassword, "支付密码错误"));
  } else {
    auto code = plainCode(call.state, params::text(call.paraInfo, "SmsCode"));
    if (!code || !smsCodeHolds(call, userId, orderId, *code)) return Reply::ok(balanceAnswer(call.state, kWrongSmsCode, "短信验证码错误或已失效"));
  }
  // An SMS code is already used up at this point. If the amount or the balance refuses the payment
  // below, the next try needs a new code.
  const auto due = fenDue(order);
  if (!due) return Reply::ok(balanceAnswer(call.state, kWrongAmount, "支付金额有误"));
  // Due fen are brought to the balance's unit before comparing: 1235 fen are 123500 units of
  // 1/10000 yuan. A balance equal to the charge is enough.
  const long long balance = balanceOf(*user), charged = *due * money::kUnitsPerFen;
  if (charged > balance) return Reply::ok(balanceAnswer(call.state, kShortOfMoney, "账户可用余额不足"));
  // The balance is kept in whole fen, as a number.
  (*user)["Balance"] = money::number(money::nearestFen(balance - charged), money::kFenPlaces);
  // All refusals lie above, so the debit and the paid marks are made together or not at all.
  orders::markPaid(order);
  order["OrderPayStatusValue"] = 2;
  order["PayDate"] = times::messageTime(call.now);
  json result = balanceAnswer(call.state, 0, "支付成功");
  result["PayStatus"] = 2;
  result["OrderStatus"] = order.value("OrderStatusValue", json(0));
  result["Key"] = order["OrderId"];
  result["PayDate"] = order["PayDate"];
  return Reply::ok(result);
}

std::string percentEscaped(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Taken as unsigned because the bytes of Chinese text are above 127: as a negative char they
  // would index outside the hex table and be invalid for isalnum.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high half comes first: "=" is 0x3D and becomes "%3D". A space becomes "%20", not "+".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Reply alipaySignature(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "orderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  const json& order = *lookup.order;
  if (!isPayable(order)) return Reply::ok(biz(kNotPayable, "该订单已支付或已关闭"));
  const auto due = fenDue(order);
  const auto asked = money::parse(call.paraInfo.value("moneyRequest", json()), money::kFenPlaces);
  // The due amount is tested on its own because two empty optionals compare equal: without that
  // test, an unreadable total and an unreadable request would pass as the same sum.
  if (!due || asked != due) return Reply::ok(biz(kWrongAmount, "支付金额有误"));
  // Issued after the checks, so a refused request leaves no trade record behind.
  const std::string trade = newTradeNumber(call.state, params::textOf(order["OrderId"]), call.now);
  std::string orderString = "service=\"mobile.securitypay.pay\"&out_trade_no=\"" + trade +
                            "\"&subject=\"" + params::text(order, "Name") + "\"&total_fee=\"" + money::yuanText(*due) + "\"";
  const std::string channel = params::text(call.paraInfo, "channelId");
  // Must be added before the signature, which covers the whole string up to "&sign=".
  if (!channel.empty()) orderString += "&channel_id=\"" + channel + "\"";
  // The hash is taken before the append, so it covers the string without its signature, the same
  // part settleAlipay hashes again. A change to the layout or the key here must be made there too.
  orderString += "&sign=\"" + signature::md5Hex(orderString + params::text(settings(call.state), "EncrKey")) +
                 "\"&sign_type=\"MD5\"";
  json result = biz(0, "");
  // Escaped as a whole, after signing. settleAlipay looks for plain quotes and "&sign=", so it
  // needs the string unescaped again.
  result["InterfaceInfo"] = percentEscaped(orderString);
  result["Key"] = order["OrderId"];
  return Reply::ok(result);
}

Reply cardSecret(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "OrderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  const json& order = *lookup.order;
  const std::string cardId = params::text(call.paraInfo, "CardId");
  const json& cards = order.contains("CardMemberList") ? order["CardMemberList"] : json::array();
  bool delivered = false;
  if (cards.is_array())
    for (const auto& card : cards) delivered = delivered || params::text(card, "CardId") == cardId;
  // An unpaid order, a card that is not in this order and an empty id get the same answer, before
  // a secret is looked up.
  if (!isPaid(order) || !delivered || cardId.empty()) return Reply::ok(biz(kNoOrder, "卡密获取失败"));
  // A secret kept with the order wins; the seeded list is the fallback and is searched by card id
  // alone.
  if (const std::string secret = orders::cardSecretOf(order, cardId); !secret.empty()) return Reply::ok(biz(0, secret));
  const json& secrets = settings(call.state)["CardSecrets"];
  if (secrets.is_array())
    for (const auto& secret : secrets)
      if (params::text(secret, "CardId") == cardId) return Reply::ok(biz(0, params::text(secret, "Secret")));
  return Reply::ok(biz(kNoOrder, "卡密获取失败"));
}

Reply receiptConfirm(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto lookup = orderOfBuyer(call, *user, "OrderId");
  if (lookup.refusal) return Reply::ok(*lookup.refusal);
  json& order = *lookup.order;
  if (!isPaid(order)) return Reply::ok(biz(kNotPayable, "订单尚未支付"));
  // A second confirmation stops here, so ConfirmDate keeps the time of the first.
  if (params::integer(order, "CardStatus") == 2) return Reply::ok(biz(kNotPayable, "您已确认收货"));
  const json& cards = order.contains("CardMemberList") ? order["CardMemberList"] : json::array();
  // An order without cards has nothing to confirm and cannot be finished this way.
  if (!cards.is_array() || cards.empty()) return Reply::ok(biz(kNotPayable, "该订单没有可收的卡密"));
  // The buyer has the cards: the order is finished, as a server finishes it.
  order["CardStatus"] = 2;
  order["ConfirmDate"] = times::messageTime(call.now);
  orders::markFinished(order, call.now);
  return Reply::ok(biz(0, "收货成功"));
}

}  // namespace

namespace payment {

// Plays Alipay's side of a payment: checks the signature, finds the order by its trade number and
// marks it paid. On false, error says why, and orderId may already be filled if the trade was
// known.
bool settleAlipay(MarketplaceState& state, const std::string& orderString, double now, std::string& orderId,
                  std::string& error) {
  // "...&sign=\"MD5\"&sign_type=\"MD5\"": the signature covers what comes before it.
  const std::string signKey = "&sign=\"";
  // Searched from the end because the order's name stands earlier in the string and could hold the
  // same text.
  const auto at = orderString.rfind(signKey);
  const auto close = at == std::string::npos ? at : orderString.find('"', at + signKey.size());
  // A missing signature is caught first, so substr is not reached with npos. The hash is rebuilt
  // from the text before "&sign=" and the payment key, as alipaySignature made it.
  if (close == std::string::npos ||
      orderString.substr(at + signKey.size(), close - at - signKey.size()) !=
          signature::md5Hex(orderString.substr(0, at) + params::text(settings(state), "EncrKey"))) {
    error = "not an order string the marketplace signed";
    return false;
  }
  const std::string idKey = "out_trade_no=\"";
  // The first match is the right one: alipaySignature writes the trade number before the subject,
  // so an order name holding this text comes later.
  const auto idAt = orderString.find(idKey);
  const auto idEnd = idAt == std::string::npos ? idAt : orderString.find('"', idAt + idKey.size());
  if (idEnd == std::string::npos) {
    error = "the order string names no trade";
    return false;
  }
  const std::string trade = orderString.substr(idAt + idKey.size(), idEnd - idAt - idKey.size());
  orderId = orderOfTrade(state, trade);
  if (orderId.empty()) {
    error = "no trade " + trade;
    return false;
  }
  // Runs before the lookup, so that isPayable judges the order as it stands at this time and the
  // pointer is taken after the list was worked on.
  orders::expireUnpaid(state, now);
  json* order = state.orderById(orderId);
  if (!order) {
    error = "no order " + orderId;
    return false;
  }
  // A paid order ends here, so settling the same order string again does not pay it twice.
  if (!isPayable(*order)) {
    error = "the order " + orderId + " is paid or closed already";
    return false;
  }
  orders::markPaid(*order);
  (*order)["OrderPayStatusValue"] = 2;
  (*order)["PayDate"] = times::messageTime(now);
  return true;
}

void wordBalancePayments(MarketplaceState& state, const std::string& feedBack) {
  // balanceAnswer uses whatever text is stored here, so an empty one blanks the answers' words
  // instead of restoring the usual ones.
  state.collection(kBalancePaymentWords) = feedBack;
}

}  // namespace payment

// No client method settles an Alipay payment: alipaySignature just hands out the string, and
// payment::settleAlipay has to be called directly to mark the order paid.
void registerPaymentMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.lokit.hardinfo.get", "1.0", paymentInfo);
  marketplace.registerMethod("Zamet.cbo.para.get", "1.0", parameter);
  marketplace.registerMethod("Zamet.lokit.sms.post", "1.0", paymentSms);
  marketplace.registerMethod("zamet.lokit.hardpay.post", "1.0", balancePayment);
  marketplace.registerMethod("Zamet.lokit.pay.direct.post", "1.0", alipaySignature);
  marketplace.registerMethod("zamet.trade.order.card.secret.get", "1.0", cardSecret);
  marketplace.registerMethod("Zamet.trade.order.card.rcv.confirm", "1.0", receiptConfirm);
}

}  // namespace vorn::sim
