/*
 * Answers the marketplace's sign-in methods: password login, SMS quick login, outside accounts and
 * the checks that hold a login back. Each call stands alone, so what links them lies in
 * MarketplaceState's collections: a login token leads to signIn, a quick token to quickSignIn, and
 * a ticket, sent as SignNo, through the device or phone checks to finish(). The ways in end in
 * account::loginTicket, which logs the user in. Refusals and further demands are ordinary replies
 * with a result number, negative for a refusal. The account functions at the end open the same
 * steps to other code.
 */
#include "sim/methods/AccountMethods.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "platform/crypto/Crypto.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/Signature.h"
#include "sim/methods/Common.h"
#include "sim/methods/LoginCaptcha.h"
#include "sim/methods/Params.h"
#include "sim/methods/RegistrationMethods.h"
#include "sim/methods/SessionMethods.h"
#include "sim/methods/SmsInbox.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

// An object keyed by SignNo. A record's Kind ("bind", "device" or "partner" in this code) decides
// which later methods accept it.
constexpr const char* kTickets = "signintickets";
// An array in the order of sending, which is why searches for a phone's latest code run from the
// end.
constexpr const char* kSmsCodes = "smscodes";
constexpr const char* kQuickTokens = "quicklogintokens";
// An array of UserID and FacilityId pairs; finish() adds to it and deviceTrusted() reads it.
constexpr const char* kTrusted = "trusteddevices";
constexpr const char* kResendRefusal = "resendrefusal";

using common::objectCollection;

// Returns the live collection, so changes through the reference change the state. Anything that is
// not an array is replaced by an empty one, because push_back would throw on an object.
json& arrayCollection(MarketplaceState& state, const char* name) {
  auto& collection = state.collection(name);
  if (!collection.is_array()) collection = json::array();
  return collection;
}

bool flag(const json& user, const char* key) { return user.is_object() && params::isTrue(user, key); }

// Keeps the first three and last four of eleven characters: "12345678901" becomes "123****8901".
// Text of another length is returned as it is.
std::string masked(const std::string& phone) {
  if (phone.size() != 11) return phone;
  return phone.substr(0, 3) + "****" + phone.substr(7);
}

// The deployment's password key, as the app enciphers secrets under it.
const std::string& passwordKey() {
  // Read from deploy.json on first use and kept for the life of the process, so a later change of
  // the file needs a restart. A file that is not a JSON object gives no key, and decipher() then
  // refuses whatever it is sent.
  static const std::string key = [] {
    std::ifstream in(std::string(VORN_RESOURCES_DIR) + "/deploy.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto settings = json::parse(text.str(), nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) return std::string();
    return params::text(settings, "passwordKey");
  }();
  return key;
}

// Takes whole groups of four characters only. None is returned for empty text, a broken length or
// characters outside the alphabet.
std::optional<std::string> base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes. For "TQ==" it reports 3 bytes; two '='
  // take off 2 and leave the single byte "M".
  std::size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

// A plus sign stays a plus, unlike in form decoding, because Base64 uses it as a character of its
// own.
std::optional<std::string> percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // An escape needs two characters after the percent sign, so text that ends in "%4" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    auto hex = text.substr(i + 1, 2);
    char* end = nullptr;
    long value = std::strtol(hex.c_str(), &end, 16);
    // Both characters must have been read as hex: for "%4G" strtol stops after the 4 and the text
    // is refused.
    if (end != hex.c_str() + 2) return std::nullopt;
    out.push_back(static_cast<char>(value));
    i += 2;
  }
  return out;
}

// A secret as the app sends it (percent-escaped Base64 of RC4 under the password key), or none
// when it does not read.
std::optional<std::string> decipher(const std::string& sent) {
  // Undoes the app's steps from the outside in: percent escapes, Base64, then RC4, where
  // deciphering is the same operation as enciphering.
  if (sent.empty() || passwordKey().empty()) return std::nullopt;
  auto unescaped = percentDecoded(sent);
  if (!unescaped) return std::nullopt;
  auto bytes = base64Decode(*unescaped);
  if (!bytes) return std::nullopt;
  return platform::crypto::rc4(*bytes, passwordKey());
}

// The code lands in the phone's inbox; "smscodes" keeps it for the checks of these methods.
void sendSms(MarketplaceState& state, const std::string& phone, double now) {
  // The time is kept in whole seconds. Earlier codes to the same phone stay in the list, but
  // codeHolds() goes by the last one.
  const std::string code = sms::sendCode(state, phone, 6, now);
  arrayCollection(state, kSmsCodes).push_back({{"Phone", phone}, {"Code", code}, {"SentAt", static_cast<long long>(now)}});
}

// The code most recently sent to the phone, while it holds.
bool codeHolds(MarketplaceState& state, const std::string& phone, const std::string& code, double now) {
  const auto& codes = arrayCollection(state, kSmsCodes);
  // The first match from the end decides alone, so sending a new code ends the one before it even
  // if that was still young. A code exactly as old as the lifetime still holds.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    if (params::text(*it, "Phone") != phone) continue;
    const double sentAt = static_cast<double>(params::integer(*it, "SentAt").value_or(0));
    return !code.empty() && params::text(*it, "Code") == code && now - sentAt <= account::kSmsCodeLifetime;
  }
  return false;
}

// Stores the record under a fresh token and returns that token, which the client sends back to
// continue.
std::string newTicket(MarketplaceState& state, json record) {
  std::string signNo = MarketplaceState::newToken();
  objectCollection(state, kTickets)[signNo] = std::move(record);
  return signNo;
}

// Null for an empty or unknown number. The pointer leads into the live collection, so callers can
// add to the ticket through it; it ends when the ticket is erased.
json* ticketFor(MarketplaceState& state, const std::string& signNo) {
  auto& tickets = objectCollection(state, kTickets);
  auto it = tickets.find(signNo);
  return signNo.empty() || it == tickets.end() ? nullptr : &*it;
}

bool deviceTrusted(MarketplaceState& state, const std::string& userId, const std::string& facilityId) {
  // A client that names no device cannot be recognised again, so it goes through the device check
  // each time. finish() likewise records no empty device id.
  if (facilityId.empty()) return false;
  for (const auto& entry : arrayCollection(state, kTrusted))
    if (params::text(entry, "UserID") == userId && params::text(entry, "FacilityId") == facilityId) return true;
  return false;
}

// ---- password login

// A login request token: the key that salts the password digest and, where the client's last
// sign-in named a user who must type one (or the switch is on), a captcha. BizResult.Validation
// holds what the app reads.
Reply requestLoginToken(Call& call) {
  auto& tokens = objectCollection(call.state, account::kLoginTokens);
  // A token asked for and never used (the app asks anew on each refusal and each visit) goes once
  // it lapses: it could sign nobody in.
  for (auto it = tokens.begin(); it != tokens.end();) {
    const double issuedAt = static_cast<double>(params::integer(*it, "IssuedAt").value_or(0));
    // erase() hands back the entry after the removed one; stepping on from the erased iterator
    // would be invalid. The age limit is the one signIn applies.
    it = call.now - issuedAt > account::kLoginTokenLifetime ? tokens.erase(it) : std::next(it);
  }
  const std::string token = MarketplaceState::newToken();
  const std::string key = MarketplaceState::newToken().substr(0, 16);
  // The same key goes into the record and into the reply, so the server and the app salt the
  // password digest alike.
  json record = {{"PasswordKey", key}, {"Captcha", ""}, {"IssuedAt", static_cast<long long>(call.now)}};
  json validation = {{"ResultNo", 0}, {"ResultDescription", ""}, {"Token", token}, {"PasswordKey", key}};
  if (captcha::demandedFrom(call.state, call.client, call.now)) {
    const auto issued = captcha::issue(call.state, token, call.now);
    // The digits stay in the record and the app is given only the address of the picture. The
    // number is kept as well, so that signIn can retire the captcha.
    record["Captcha"] = issued.digits;
    record["CaptchaNo"] = issued.number;
    validation["Captcha"] = call.origin + "/images/captcha-" + issued.number + ".png";
  }
  tokens[token] = std::move(record);
  return Reply::ok({{"Validation", validation}});
}

// Result -2, as a wrong password answers: the app shows the reason and fetches a new token.
Reply refusedLogin(const std::string& description) {
  // A quick-login account without a password is also refused with -2 in signIn. The two flags have
  // the opposite values there, which tells the cases apart.
  json data = common::resultAnswer(-2, description);
  data["IsQuickSignInUser"] = false;
  data["HasFindPassword"] = true;
  return Reply::ok({{"ResultData", data}});
}

// The checks run in a fixed order: token, captcha, account, lock, password, then phone and device.
// A refusal up to the password leaves the token in place; after a right password it is used up,
// and a login that needs more goes on by ticket.
Reply signIn(Call& call) {
  const json& para = call.paraInfo;
  auto refuse = [](int resultNo, const std::string& text) { return Reply::ok({{"ResultData", common::resultAnswer(resultNo, text)}}); };
  const std::string loginToken = params::text(para, "validationToken");
  auto& tokens = objectCollection(call.state, account::kLoginTokens);
  auto tokenIt = tokens.find(loginToken);
  if (loginToken.empty() || tokenIt == tokens.end() ||
      call.now - static_cast<double>(params::integer(*tokenIt, "IssuedAt").value_or(0)) > account::kLoginTokenLifetime)
    return refuse(-401, "页面已过期");
  const std::string typedName = params::text(para, "userName");
  const std::string facilityId = params::text(para, "facilityId");
  json* user = typedName.empty() ? nullptr : call.state.userByName(typedName);
  // Misses count by the account's own name, however it was typed.
  const std::string userName = user ? params::text(*user, "UserName") : typedName;
  // Records which user this client tried to sign in as. The next requestLoginToken asks about the
  // client through captcha::demandedFrom, before any name has been typed.
  if (user) captcha::noteClient(call.state, call.client, userName, facilityId, call.now);
  // Asked before the account is known to exist, so names without an account can meet the captcha
  // too.
  if (captcha::needed(call.state, userName, facilityId, call.now)) {
    const std::string captchaText = params::text(*tokenIt, "Captcha");
    // A token asked for before this user's misses demanded one: the new token the app asks for
    // after this refusal shows the captcha.
    if (captchaText.empty()) return refusedLogin("请输入验证码");
    const std::string typed = params::text(para, "validateValue");
    // Neither captcha refusal removes the token, so the same picture can be tried again until the
    // token lapses.
    if (typed.empty()) return refuse(-408, "请输入验证码");
    if (typed != captchaText) return refuse(-409, "验证码错误");
  }
  if (!user) return refuse(-410, "帐号不存在");
  if (flag(*user, "Locked")) return refuse(-202, "用户被锁定");
  // quickSignIn creates accounts with an empty password and exactly these flags. They are turned
  // towards the phone login before any digest is compared.
  if (flag(*user, "IsQuickSignInUser") && !flag(*user, "HasFindPassword")) {
    json data = common::resultAnswer(-2, "快捷登录帐号请使用手机号登录");
    data["IsQuickSignInUser"] = true;
    data["HasFindPassword"] = false;
    return Reply::ok({{"ResultData", data}});
  }
  // The app never sends the password itself but a digest salted with this token's key, so the
  // expected digest is built the same way from the stored password.
  const std::string expected =
      account::passwordDigest(params::text(*user, "Password"), params::text(*tokenIt, "PasswordKey"));
  if (params::text(para, "password") != expected) {
    // The miss is counted before the client is noted again, so the note is made with the new count
    // in place.
    captcha::countMiss(call.state, userName, facilityId, call.now);
    captcha::noteClient(call.state, call.client, userName, facilityId, call.now);
    return refusedLogin("用户名或密码错误");
  }
  // The captcha's number is read from the token's record, so this has to come before the record is
  // erased.
  captcha::retire(call.state, params::text(*tokenIt, "CaptchaNo"));
  tokens.erase(tokenIt);

  const std::string userId = params::text(*user, "UserID");
  const std::string phone = params::text(*user, "Phone");
  // Result 6 starts the phone binding: validateMobile, then securityValidate, resendCode for the
  // SMS and bindMobile to finish. The ticket carries the user and device through these calls.
  if (phone.empty()) {
    json data = common::resultAnswer(6, "请绑定手机");
    data["SignNo"] = newTicket(call.state, {{"Kind", "bind"}, {"UserID", userId}, {"FacilityId", facilityId}});
    data["SecurityType"] = params::integer(*user, "SecurityType").value_or(0);
    return Reply::ok({{"ResultData", data}});
  }
  // Result 5 asks for the code that is sent here at once; validateDevice checks it. The reply
  // shows the phone only in its masked form.
  if (flag(*user, "NewDeviceCheck") && !deviceTrusted(call.state, userId, facilityId)) {
    json data = common::resultAnswer(5, "新设备登录，请验证手机");
    data["SignNo"] = newTicket(call.state, {{"Kind", "device"}, {"UserID", userId}, {"FacilityId", facilityId}});
    data["MaskedMobile"] = masked(phone);
    sendSms(call.state, phone, call.now);
    return Reply::ok({{"ResultData", data}});
  }
  return Reply::ok({{"ResultData", common::resultAnswer(0, "")}, {"Ticket", account::loginTicket(call.state, *user)}});
}

// ---- the checks of a held-back login

// Where the codes of a ticket go: the bound phone for a new device, the checked number for a
// phone binding.
std::string ticketPhone(MarketplaceState& state, const json& ticket) {
  // A binding ticket has no Mobile until validateMobile stores one, so the result is empty before
  // that. A user who no longer exists gives an empty result as well.
  if (params::text(ticket, "Kind") == "bind") return params::text(ticket, "Mobile");
  json* user = state.userById(params::text(ticket, "UserID"));
  return user ? params::text(*user, "Phone") : "";
}

// For a binding this sends the first code too, since neither validateMobile nor securityValidate
// sends one.
Reply resendCode(Call& call) {
  json* ticket = ticketFor(call.state, params::text(call.paraInfo, "token"));
  if (!ticket) return Reply::ok(common::resultAnswer(-500, "登录信息已失效，请返回重新登录"));
  const std::string phone = ticketPhone(call.state, *ticket);
  // A binding must have passed the security question or payment password before any SMS goes to
  // the new number.
  if (phone.empty() || (params::text(*ticket, "Kind") == "bind" && !params::isTrue(*ticket, "SecurityPassed")))
    return Reply::ok(common::resultAnswer(-503, "请先验证手机号码"));
  // A string in this collection, set by account::refuseResends, is the reason to refuse with; any
  // other type means that resending is allowed.
  if (const json& refusal = call.state.collection(kResendRefusal); refusal.is_string())
    return Reply::ok(common::resultAnswer(-551, refusal.get<std::string>()));
  sendSms(call.state, phone, call.now);
  return Reply::ok(common::resultAnswer(0, ""));
}

// Finishes a held-back login whose last check passed.
Reply finish(Call& call, const std::string& signNo, json& ticket) {
  // `ticket` refers into the collection that the erase below changes, so the user and device are
  // read from it first.
  json* user = call.state.userById(params::text(ticket, "UserID"));
  if (!user) return Reply::ok({{"ResultData", common::resultAnswer(-500, "帐号不存在")}});
  const std::string facilityId = params::text(ticket, "FacilityId");
  // Both kinds of held-back login make the device trusted, so the next signIn from it skips the
  // device check.
  if (!facilityId.empty())
    arrayCollection(call.state, kTrusted).push_back({{"UserID", params::text(*user, "UserID")}, {"FacilityId", facilityId}});
  objectCollection(call.state, kTickets).erase(signNo);
  return Reply::ok({{"ResultData", common::resultAnswer(0, "")}, {"Ticket", account::loginTicket(call.state, *user)}});
}

Reply validateDevice(Call& call) {
  const std::string signNo = params::text(call.paraInfo, "token");
  json* ticket = ticketFor(call.state, signNo);
  // The kind is checked so that a binding ticket cannot be finished here without its security
  // step.
  if (!ticket || params::text(*ticket, "Kind") != "device")
    return Reply::ok({{"ResultData", common::resultAnswer(-500, "登录信息验证错误")}});
  if (!codeHolds(call.state, ticketPhone(call.state, *ticket), params::text(call.paraInfo, "code"), call.now))
    return Reply::ok({{"ResultData", common::resultAnswer(-501, "验证码错误")}});
  return finish(call, signNo, *ticket);
}

Reply validateMobile(Call& call) {
  const json& para = call.paraInfo;
  json* ticket = ticketFor(call.state, params::text(para, "token"));
  if (!ticket || params::text(*ticket, "Kind") != "bind") return Reply::ok(common::resultAnswer(-500, "登录信息验证错误"));
  const std::string mobile = params::text(para, "mobile");
  if (!params::isMobile(mobile)) return Reply::ok(common::resultAnswer(-504, "手机号码错误"));
  const std::string userId = params::text(*ticket, "UserID");
  // Collects the other accounts that have this number; the user's own account does not count.
  json usedBy = json::array();
  for (const auto& user : call.state.collection("users"))
    if (params::text(user, "Phone") == mobile && params::text(user, "UserID") != userId)
      usedBy.push_back(params::text(user, "UserName"));
  // A missing checkMobileUnique counts as 1 and asks first: result 8 names one account that has
  // the number and says whether there are more. Sent again with 0, the call goes on, and
  // bindMobile takes the number from the others.
  if (!usedBy.empty() && params::integer(para, "checkMobileUnique").value_or(1) != 0) {
    json data = common::resultAnswer(8, "手机号已绑定其他帐号");
    data["ResultData"] = {{"MobileNotUnique", usedBy.size() > 1}, {"UsedBy", usedBy[0]}};
    return Reply::ok(data);
  }
  (*ticket)["Mobile"] = mobile;
  (*ticket)["UnbindOthers"] = !usedBy.empty();
  return Reply::ok(common::resultAnswer(0, ""));
}

Reply securityValidate(Call& call) {
  const json& para = call.paraInfo;
  json* ticket = ticketFor(call.state, params::text(para, "Token"));
  if (!ticket || params::text(*ticket, "Kind") != "bind") return Reply::ok(common::resultAnswer(-500, "登录信息验证错误"));
  json* user = call.state.userById(params::text(*ticket, "UserID"));
  if (!user) return Reply::ok(common::resultAnswer(-500, "帐号不存在"));
  bool passed = false;
  // The presence of PayPassword chooses the check; without it, question and answer must both
  // match. An account that has no payment password, or no answer, cannot pass by that way.
  if (para.contains("PayPassword")) {
    auto pay = decipher(params::text(para, "PayPassword"));
    passed = pay && !params::text(*user, "PayPassword").empty() && *pay == params::text(*user, "PayPassword");
  } else {
    auto question = decipher(params::text(para, "SecurityQuestion"));
    auto answer = decipher(params::text(para, "SecurityAnswer"));
    passed = question && answer && *question == params::text(*user, "SecurityQuestion") &&
             !params::text(*user, "SecurityAnswer").empty() && *answer == params::text(*user, "SecurityAnswer");
  }
  if (!passed) return Reply::ok(common::resultAnswer(-519, "密码提示问题或答案错误"));
  (*ticket)["SecurityPassed"] = true;
  return Reply::ok(common::resultAnswer(0, ""));
}

Reply bindMobile(Call& call) {
  const std::string signNo = params::text(call.paraInfo, "token");
  json* ticket = ticketFor(call.state, signNo);
  // Requires SecurityPassed again, as a client could call this method without going through
  // securityValidate.
  if (!ticket || params::text(*ticket, "Kind") != "bind" || !params::isTrue(*ticket, "SecurityPassed"))
    return Reply::ok({{"ResultData", common::resultAnswer(-500, "登录信息验证错误")}});
  const std::string mobile = params::text(*ticket, "Mobile");
  if (!codeHolds(call.state, mobile, params::text(call.paraInfo, "code"), call.now))
    return Reply::ok({{"ResultData", common::resultAnswer(-501, "短信验证码错误")}});
  const std::string userId = params::text(*ticket, "UserID");
  // One pass gives the number to this user and clears it from the others, so that a lookup by
  // phone leads to one account.
  for (auto& user : call.state.collection("users")) {
    if (params::text(user, "UserID") == userId) {
      user["Phone"] = mobile;
    } else if (params::text(user, "Phone") == mobile) {
      user["Phone"] = "";
    }
  }
  return finish(call, signNo, *ticket);
}

// ---- SMS quick login

Reply quickLoginSendSms(Call& call) {
  const json& para = call.paraInfo;
  auto& tokens = objectCollection(call.state, kQuickTokens);
  // A resend keeps the token and takes the number from its record, not from the request, so the
  // code goes to the number the token was made for.
  if (params::isTrue(para, "ReSend")) {
    const std::string token = params::text(para, "ValidationToken");
    auto it = tokens.find(token);
    if (token.empty() || it == tokens.end()) return Reply::ok(common::resultAnswer(-1, "验证码已失效，请重新获取"));
    sendSms(call.state, params::text(*it, "Mobile"), call.now);
    json reply = common::resultAnswer(0, "");
    reply["Token"] = token;
    return Reply::ok(reply);
  }
  const std::string mobile = params::text(para, "Mobile");
  if (!params::isMobile(mobile)) return Reply::ok(common::resultAnswer(-1, "手机号码格式不正确"));
  // A number without an account is no error here, because quickSignIn makes the account. A locked
  // user is refused before any SMS is sent.
  json* user = call.state.userByPhone(mobile);
  if (user && flag(*user, "Locked")) return Reply::ok(common::resultAnswer(-202, "用户被锁定，请联系服务中心"));
  const std::string token = MarketplaceState::newToken();
  // Binds the number to the token, so quickSignIn checks the code against the phone it was sent
  // to.
  tokens[token] = {{"Mobile", mobile}, {"FacilityId", params::text(para, "FacilityId")}};
  sendSms(call.state, mobile, call.now);
  json reply = common::resultAnswer(0, "");
  reply["Token"] = token;
  return Reply::ok(reply);
}

Reply quickSignIn(Call& call) {
  const json& para = call.paraInfo;
  auto& tokens = objectCollection(call.state, kQuickTokens);
  const std::string token = params::text(para, "ValidationToken");
  auto it = tokens.find(token);
  if (token.empty() || it == tokens.end()) return Reply::ok(common::resultAnswer(-1, "验证码已失效，请重新获取"));
  const std::string mobile = params::text(*it, "Mobile");
  if (!codeHolds(call.state, mobile, params::text(para, "ValidateValue"), call.now))
    return Reply::ok(common::resultAnswer(-501, "验证码错误"));
  // Used up only once the code holds, so a mistyped code can be tried again with the same token.
  // The number was copied out of the record before this.
  tokens.erase(it);
  json* user = call.state.userByPhone(mobile);
  if (!user) {
    // A number the marketplace does not know becomes a new quick-login account.
    auto& users = call.state.collection("users");
    // The id follows from the number of users: with 12 of them the new one gets 20012.
    const std::string userId = std::to_string(20000 + users.size());
    users.push_back({{"UserID", userId}, {"UserName", "m" + mobile}, {"Password", ""}, {"Phone", mobile},
                     {"Balance", 0}, {"Score", 0}, {"IsQuickSignInUser", true}, {"HasFindPassword", false}});
    // Taken after push_back, which may move the array's elements and would invalidate an earlier
    // pointer.
    user = &users.back();
  }
  json reply = common::resultAnswer(0, "");
  reply["Ticket"] = account::loginTicket(call.state, *user);
  return Reply::ok(reply);
}

// ---- outside accounts

Reply thirdPartySignIn(Call& call) {
  const json& para = call.paraInfo;
  const std::string category = params::text(para, "Category");
  if (category != "qq" && category != "wechat" && category != "weibo") return Reply::ok(common::resultAnswer(-2, "应用未找到"));
  // WeChat's code stands for the account it was issued to; QQ and Weibo send the account and a
  // token.
  const std::string openId = category == "wechat" ? params::text(para, "AuthCode") : params::text(para, "ThirdPartyOpenId");
  // Only QQ and Weibo must bring an access token, since WeChat's code stands on its own.
  if (openId.empty() || (category != "wechat" && params::text(para, "ThirdPartyAccessToken").empty()))
    return Reply::ok(common::resultAnswer(-1, "授权信息不全"));
  for (auto& user : call.state.collection("users")) {
    if (!user.contains("Partners") || !user["Partners"].is_array()) continue;
    for (const auto& partner : user["Partners"]) {
      // Provider and id must both match, as the same id at two providers means two different
      // accounts.
      if (params::text(partner, "Category") != category || params::text(partner, "OpenId") != openId) continue;
      if (flag(user, "Locked")) return Reply::ok(common::resultAnswer(-202, "用户被锁定，请联系服务中心"));
      json reply = common::resultAnswer(0, "");
      reply["Ticket"] = account::loginTicket(call.state, user);
      reply["PartnerID"] = openId;
      reply["PartnerProvider"] = category;
      return Reply::ok(reply);
    }
  }
  // The marketplace either binds the outside account to the account of a phone (6) or wants
  // a new account for it (-521).
  json reply = registration::asksForNewAccount(call.state, category, openId) ? common::resultAnswer(-521, "请注册新帐号")
                                                                              : common::resultAnswer(6, "该帐号尚未绑定");
  // The ticket remembers the outside account while the client registers or binds. No method in the
  // list below accepts this kind; other code reaches it through account::findTicket.
  reply["SignNo"] = newTicket(call.state, {{"Kind", "partner"}, {"Category", category}, {"OpenId", openId}});
  reply["PartnerID"] = openId;
  reply["PartnerProvider"] = category;
  return Reply::ok(reply);
}

}  // namespace

// Clients ask for methods by these exact names and versions, so the spelling, with its capital in
// bindMobile, is part of the protocol.
void registerAccountMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.passport.request", "1.0", requestLoginToken);
  marketplace.registerMethod("zamet.passport.facility.signin", "1.0", signIn);
  marketplace.registerMethod("zamet.passport.facility.resendvalidatemobile", "1.0", resendCode);
  marketplace.registerMethod("zamet.passport.facility.validate", "1.0", validateDevice);
  marketplace.registerMethod("zamet.passport.facility.validatemobile", "1.0", validateMobile);
  marketplace.registerMethod("zamet.passport.facility.securityvalidate", "1.0", securityValidate);
  marketplace.registerMethod("zamet.passport.facility.bindMobile", "1.0", bindMobile);
  marketplace.registerMethod("zamet.passport.facility.quicklogonsendsms.post", "1.0", quickLoginSendSms);
  marketplace.registerMethod("zamet.passport.facility.quicksignin", "1.0", quickSignIn);
  marketplace.registerMethod("zamet.passport.facility.3rdpartysignin", "1.0", thirdPartySignIn);
}

namespace account {

// Affects resendCode alone; the quick login goes on sending codes.
void refuseResends(MarketplaceState& state, const std::string& description) { state.collection(kResendRefusal) = description; }

// The latest code whatever its age, unlike smsCodeHolds, which also applies the lifetime.
std::optional<std::string> lastSmsCode(MarketplaceState& state, const std::string& phone) {
  const auto& codes = arrayCollection(state, kSmsCodes);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    if (params::text(*it, "Phone") == phone) return params::text(*it, "Code");
  return std::nullopt;
}

std::size_t smsCount(MarketplaceState& state) { return arrayCollection(state, kSmsCodes).size(); }

// Empty both for an unknown token and for one that was issued without a captcha.
std::string captchaOf(MarketplaceState& state, const std::string& loginToken) {
  auto& tokens = objectCollection(state, account::kLoginTokens);
  auto it = tokens.find(loginToken);
  return it == tokens.end() ? "" : params::text(*it, "Captcha");
}

void demandCaptcha(MarketplaceState& state, bool demand) { captcha::demandAlways(state, demand); }

std::string passwordDigest(const std::string& password, const std::string& passwordKey) {
  // MD5 in hex has 32 digits. The middle sixteen, from index 8 to 23, are joined with the key and
  // digested again. The key here is the one given out with the login token, not the deployment's
  // key used by decipher().
  const std::string first = signature::md5Hex(password);
  return signature::md5Hex(first.substr(8, 16) + passwordKey);
}

void sendSmsCode(MarketplaceState& state, const std::string& phone, double now) { sendSms(state, phone, now); }

bool smsCodeHolds(MarketplaceState& state, const std::string& phone, const std::string& code, double now) {
  return codeHolds(state, phone, code, now);
}

// None when no code was ever sent to the phone, so a caller can tell that apart from a code sent
// at time 0.
std::optional<double> lastSmsSentAt(MarketplaceState& state, const std::string& phone) {
  const auto& codes = arrayCollection(state, kSmsCodes);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    if (params::text(*it, "Phone") == phone) return static_cast<double>(params::integer(*it, "SentAt").value_or(0));
  return std::nullopt;
}

std::optional<std::string> decipherSecret(const std::string& sent) { return decipher(sent); }

std::string maskedMobile(const std::string& phone) { return masked(phone); }

std::string newTicket(MarketplaceState& state, nlohmann::json record) {
  // The qualifier reaches the helper above; a plain newTicket would find this function itself and
  // recurse.
  return sim::newTicket(state, std::move(record));
}

// Null when there is no such ticket. The pointer may be written through and holds until dropTicket
// or finish() removes the ticket.
nlohmann::json* findTicket(MarketplaceState& state, const std::string& signNo) { return ticketFor(state, signNo); }

void dropTicket(MarketplaceState& state, const std::string& signNo) { objectCollection(state, kTickets).erase(signNo); }

// The common end of the sign-in methods above. It lifts the captcha demand under the account's own
// name, the one signIn counts misses by, and then logs the user in for the token in the reply.
nlohmann::json loginTicket(MarketplaceState& state, const nlohmann::json& user) {
  const std::string userId = params::text(user, "UserID");
  captcha::lift(state, params::text(user, "UserName"));
  return {{"Token", state.logIn(userId)}, {"UserID", userId}, {"UserName", params::text(user, "UserName")}};
}

}  // namespace account
}  // namespace vorn::sim
