/*
 * Keeps one trade-password record per user in the marketplace state and answers the calls that
 * check, set and lock that password, plus the seller's unlock message. Secrets arrive as hex DES
 * text whose key joins a shared part with digits or characters from the same request, so they are
 * deciphered before any comparison. A password is set on proof: either an unspent SMS code sent
 * earlier, or a token that a successful check handed out. Codes and tokens are used up when
 * accepted, and wrong passwords add up to a timed lock. The two functions at the end read the same
 * records from outside a call.
 */
#include "sim/methods/SecurityMethods.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"
#include "sim/methods/SmsInbox.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

// In seconds, the unit of call.now: a code sent at 1000 is still taken at 1900 and refused after
// that.
constexpr double kSecuritySmsLifetime = 15 * 60;
constexpr int kMissesBeforeLock = 5;
// Also the length of the SMS code that sendSmsCode asks for, so changing it changes both.
constexpr int kTradePasswordLength = 6;

// The cipher keys the app shares with the server, from the deployment file.
struct SharedKeys {
  std::string paymentCode;     // 4 letters; the timestamp's last 4 digits follow
  std::string unlockPrefix;    // 5 letters; the order id's last 3 characters follow
  std::string unlockFallback;  // 3 letters for order ids shorter than 3 characters
};

// The file is read once, on first use, and the keys stay fixed for the life of the process. A
// missing or malformed file leaves them empty; the joined keys then fall short of 8 bytes and
// desDecipher refuses every message instead of throwing.
const SharedKeys& sharedKeys() {
  static const SharedKeys keys = [] {
    SharedKeys k;
    std::ifstream in(std::string(VORN_RESOURCES_DIR) + "/deploy.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON yields a discarded value, which fails the is_object
    // test below.
    json deploy = json::parse(text.str(), nullptr, false);
    if (deploy.is_object()) {
      k.paymentCode = params::text(deploy, "paymentCodeKey");
      k.unlockPrefix = params::text(deploy, "unlockKeyPrefix");
      k.unlockFallback = params::text(deploy, "unlockKeyFallback");
    }
    return k;
  }();
  return keys;
}

// Takes two digits per byte in either letter case, so "4f" gives 4 * 16 + 15 = 79, the letter O.
// Empty text, an odd length or a character outside the hex digits gives nullopt, never a partial
// result.
std::optional<std::string> fromHex(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// DES-CBC with the key as its own IV, hex text in: the app's way of sending short secrets.
std::optional<std::string> desDecipher(const std::string& hex, const std::string& key) {
  // DES needs exactly 8 key bytes, and the key doubles as the 8-byte IV.
  if (key.size() != 8) return std::nullopt;
  auto bytes = fromHex(hex);
  if (!bytes) return std::nullopt;
  return platform::crypto::desCbcDecrypt(*bytes, key, key);
}

// A payment code sent with its "TimeStamp".
std::optional<std::string> paymentCode(const json& para, const char* key) {
  const std::string stamp = params::text(para, "TimeStamp");
  // Without this check the subtraction below would wrap around for a short stamp and substr would
  // throw. A stamp ending in 0131 makes the key the 4 shared letters followed by 0131.
  if (stamp.size() < 4) return std::nullopt;
  return desDecipher(params::text(para, key), sharedKeys().paymentCode + stamp.substr(stamp.size() - 4));
}

bool isSixDigits(const std::string& text) {
  if (text.size() != kTradePasswordLength) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The user's trade-password record in the collection "tradePasswords" (made when missing):
// "UserID", "Password" ("" when none is set), "Misses", "LockedUntil", "Tokens" (validation
// tokens handed out by successful checks), "SmsCode" and "SmsSentAt".
json& tradeRecord(MarketplaceState& state, const std::string& userId) {
  json& records = state.collection("tradePasswords");
  if (!records.is_array()) records = json::array();
  for (auto& record : records)
    if (params::text(record, "UserID") == userId) return record;
  records.push_back({{"UserID", userId}, {"Password", ""}});
  return records.back();
}

// Rounds up, so a lock with a fraction of a second left still gives 1, and 0 means only that there
// is no lock. With 179.2 seconds to go the answer is 180. A record that has never been locked
// counts as locked until 0.
long long lockSecondsLeft(const json& record, double now) {
  const double until = params::numberOf(record.value("LockedUntil", json())).value_or(0);
  return until > now ? static_cast<long long>(std::ceil(until - now)) : 0;
}

// The description is more than a message: checkCode puts the new token there with result 0 and the
// seconds of the lock with result 2. The key is a parameter because setPassword answers under a
// different one.
json securityResult(int resultNo, const std::string& description, const char* descriptionKey = "ResultDescription") {
  return {{"ResultNo", resultNo}, {descriptionKey, description}, {"ResultObj", ""}, {"ResultData", ""}};
}

std::string handOutToken(json& record) {
  const std::string token = MarketplaceState::newToken();
  // On a new record "Tokens" is null, and push_back turns a null into an array.
  record["Tokens"].push_back(token);
  return token;
}

// Accepts a code once: success blanks the stored one, and a blank stored code matches nothing, not
// even an empty input. A wrong guess leaves the code in place until it expires.
bool takeSmsCode(json& record, const std::string& code, double now) {
  const std::string sent = params::text(record, "SmsCode");
  const double sentAt = params::numberOf(record.value("SmsSentAt", json())).value_or(0);
  if (sent.empty() || code != sent || now - sentAt > kSecuritySmsLifetime) return false;
  record["SmsCode"] = "";
  return true;
}

Reply isPasswordSet(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& record = tradeRecord(call.state, params::text(*user, "UserID"));
  return Reply::ok(!params::text(record, "Password").empty()).with("FeedBackResult", "").with("Key", "");
}

Reply sendSmsCode(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  if (params::text(*user, "Phone").empty()) return Reply::ok(securityResult(1, "您尚未绑定手机"));
  json& record = tradeRecord(call.state, params::text(*user, "UserID"));
  // A new code overwrites the previous one, so only the latest message works, and its lifetime
  // starts again on the next line.
  record["SmsCode"] = sms::sendCode(call.state, params::text(*user, "Phone"), kTradePasswordLength, call.now);
  record["SmsSentAt"] = call.now;
  return Reply::ok(securityResult(0, "短信已发送"));
}

// Method 0 proves the user by SMS code, method 1 by the current password. Either way success hands
// out a token, which setPassword later takes as its method 1.
Reply checkCode(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  json& record = tradeRecord(call.state, params::text(*user, "UserID"));
  const auto method = params::integer(call.paraInfo, "ValidateMethod");
  const auto code = paymentCode(call.paraInfo, "ValidateCode");
  if (!method || (*method != 0 && *method != 1) || !code) return Reply::ok(securityResult(1, "验证信息有误"));

  if (*method == 0) {
    if (!takeSmsCode(record, *code, call.now)) return Reply::ok(securityResult(1, "短信验证码错误或已过期"));
    return Reply::ok(securityResult(0, handOutToken(record)));
  }

  const std::string password = params::text(record, "Password");
  if (password.empty()) return Reply::ok(securityResult(1, "您尚未设置支付密码"));
  // The lock is tested before the password, so during a lock even the right password is refused,
  // and tries made then do not count as misses.
  if (long long left = lockSecondsLeft(record, call.now)) return Reply::ok(securityResult(2, std::to_string(left)));
  if (*code == password) {
    record["Misses"] = 0;
    return Reply::ok(securityResult(0, handOutToken(record)));
  }
  // Misses 1 to 4 are stored and answered with the tries left, so the first leaves 4. The fifth
  // starts the lock and sets the count back to 0, which gives five fresh tries once the lock ends.
  const long long misses = params::integer(record, "Misses").value_or(0) + 1;
  if (misses >= kMissesBeforeLock) {
    record["Misses"] = 0;
    record["LockedUntil"] = call.now + kTradePasswordLockSeconds;
    return Reply::ok(securityResult(2, std::to_string(kTradePasswordLockSeconds)));
  }
  record["Misses"] = misses;
  return Reply::ok(securityResult(1, "支付密码错误，您还可以输入" + std::to_string(kMissesBeforeLock - misses) + "次"));
}

// Method 0 takes an SMS code directly, method 1 a token from checkCode. A code already spent in
// checkCode no longer works here; the token it earned does.
Reply setPassword(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  json& record = tradeRecord(call.state, params::text(*user, "UserID"));
  const auto method = params::integer(call.paraInfo, "ValidateMethod");
  const auto code = paymentCode(call.paraInfo, "ValidateCode");
  const auto newPassword = paymentCode(call.paraInfo, "NewPassword");
  constexpr const char* kKey = "ResultDescption";
  if (!method || !code || !newPassword) return Reply::ok(securityResult(1, "设置信息有误", kKey));
  // Checked before the proof is taken, so a badly formed new password does not use up the code or
  // token.
  if (!isSixDigits(*newPassword)) return Reply::ok(securityResult(1, "支付密码须为6位数字", kKey));

  bool proved = false;
  if (*method == 0) {
    proved = takeSmsCode(record, *code, call.now);
  } else if (*method == 1) {
    json& tokens = record["Tokens"];
    if (tokens.is_array()) {
      for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        if (it->is_string() && it->get<std::string>() == *code) {
          // Each token sets one password. The erase invalidates the iterator, so the loop has to
          // stop here.
          tokens.erase(it);
          proved = true;
          break;
        }
      }
    }
  }
  if (!proved) return Reply::ok(securityResult(1, "验证已失效，请重新验证", kKey));
  record["Password"] = *newPassword;
  // A new password starts with no misses and ends a running lock.
  record["Misses"] = 0;
  record["LockedUntil"] = 0;
  return Reply::ok(securityResult(0, "设置成功", kKey));
}

Reply lockTime(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  return Reply::ok(lockSecondsLeft(tradeRecord(call.state, params::text(*user, "UserID")), call.now));
}

json unlockAnswer(bool succeeded, const std::string& message) {
  return {{"IsSucceed", succeeded}, {"ErrorMessage", message}};
}

// The seller's answer to an order-assistant message. The content is DES under the release key:
// the 5 shared letters and the order id's last 3 characters (3 shared letters for shorter ids).
Reply submitUnlock(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  const std::string userId = params::text(*user, "UserID");
  if (params::text(para, "UserId") != userId) return Reply::ok(unlockAnswer(false, "用户信息不一致"));
  const std::string messageId = params::text(para, "MessageId");
  const std::string orderId = params::text(para, "OrderId");
  const auto type = params::integer(para, "SafeModeReleaseType");
  // A missing "SourceType" compares unequal to 5 and is refused too.
  if (messageId.empty() || orderId.empty() || params::integer(para, "SourceType") != 5 || !type || *type < 1 ||
      *type > 5)
    return Reply::ok(unlockAnswer(false, "解锁信息有误"));

  const SharedKeys& keys = sharedKeys();
  // Both branches add 3 characters, which makes 5 + 3 = 8: order id 1234567 adds 567. The size
  // test also keeps substr from starting beyond the end of a short id.
  const std::string key =
      keys.unlockPrefix + (orderId.size() < 3 ? keys.unlockFallback : orderId.substr(orderId.size() - 3));
  const auto content = desDecipher(params::text(para, "SafeModeReleaseContent"), key);
  if (!content) return Reply::ok(unlockAnswer(false, "解锁信息有误"));
  // Types 3 and 5 carry a six-digit code, 2 and 4 the plain word OK, and type 1 any text that is
  // not empty.
  const bool fits = (*type == 3 || *type == 5) ? isSixDigits(*content)
                    : (*type == 2 || *type == 4) ? *content == "OK"
                                                 : !content->empty();
  if (!fits) return Reply::ok(unlockAnswer(false, "解锁信息有误"));

  json& answers = call.state.collection("unlockAnswers");
  if (!answers.is_array()) answers = json::array();
  // One answer per user and message: a repeat is refused and the first stays as stored. Refused
  // attempts above store nothing, so the seller can send again.
  for (const auto& answer : answers)
    if (params::text(answer, "UserID") == userId && params::text(answer, "MessageId") == messageId)
      return Reply::ok(unlockAnswer(false, "该条解锁消息已提交过"));
  answers.push_back({{"UserID", userId},
                     {"MessageId", messageId},
                     {"OrderId", orderId},
                     {"GameAccount", params::text(para, "GameAccount")},
                     {"Type", *type},
                     {"Content", *content},
                     {"At", call.now}});
  return Reply::ok(unlockAnswer(true, ""));
}

}  // namespace

void registerSecurityMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.security.issetpasswordforappbasic.get", "1.0", isPasswordSet);
  marketplace.registerMethod("zamet.security.paypasswordsend.post", "1.0", sendSmsCode);
  marketplace.registerMethod("zamet.security.checkpasswordforapp.post", "2.0", checkCode);
  marketplace.registerMethod("zamet.security.setpasswordforapp.post", "2.0", setPassword);
  marketplace.registerMethod("zamet.security.locktime.get", "1.0", lockTime);
  marketplace.registerMethod("zamet.security.submitsafemodereleaseinfo.post", "1.0", submitUnlock);
}

std::string tradePassword(Marketplace& marketplace, const std::string& userId) {
  std::string password;
  // The text is copied out inside the callback, so no reference into the state outlives withState.
  marketplace.withState([&](MarketplaceState& state) { password = params::text(tradeRecord(state, userId), "Password"); });
  return password;
}

std::string lastTradePasswordSmsCode(Marketplace& marketplace, const std::string& userId) {
  std::string code;
  marketplace.withState([&](MarketplaceState& state) { code = params::text(tradeRecord(state, userId), "SmsCode"); });
  return code;
}

}  // namespace vorn::sim
