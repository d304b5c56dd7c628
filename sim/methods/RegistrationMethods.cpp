/*
 * Runs the multi-step flows that create an account, bind an outside account or replace a password.
 * A flow's steps are separate requests joined by a ticket: a check stores the phone number on it,
 * later steps send and verify an SMS code for that number, and the last one changes the user
 * record and drops the ticket. The ticket's Kind keeps one flow's token from serving another, and
 * marks such as CheckResult, CheckedCode and CodeChecked prove that earlier steps were done. Most
 * refusals are successful replies with a result number. changePassword stands apart, needing a
 * login instead of a ticket.
 */
#include "sim/methods/RegistrationMethods.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "registration";

// The sign-in's shape, which the registration replies share: the result in ResultData and, for
// result 0, the new login in Ticket.
Reply registered(MarketplaceState& state, const json& user) {
  return Reply::ok({{"ResultData", common::resultAnswer(0, "")}, {"Ticket", account::loginTicket(state, user)}});
}

// A refusal carries no Ticket key, unlike the reply of registered.
Reply refusedRegistration(int resultNo, const std::string& description) {
  return Reply::ok({{"ResultData", common::resultAnswer(resultNo, description)}});
}

// A missing or misshapen seed list counts as empty, so no number is refused because of it.
bool listed(MarketplaceState& state, const char* list, const std::string& mobile) {
  const json& seed = state.collection(kSeed);
  if (!seed.is_object() || !seed.contains(list) || !seed[list].is_array()) return false;
  for (const auto& entry : seed[list])
    if (params::textOf(entry) == mobile) return true;
  return false;
}

// Characters (code points) of a UTF-8 text; whether any is white space.
struct TextShape {
  std::size_t characters = 0;
  bool whiteSpace = false;
};

// Steps through the text by the length its lead byte announces, so lengths are counted in
// characters and not bytes: "a中" is four bytes but two characters.
TextShape shapeOf(const std::string& text) {
  TextShape shape;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // substr stops at the end of the text, so a sequence cut short there still counts as one
    // character and the loop ends.
    const std::string character = text.substr(i, size);
    if (character == " " || character == "\t" || character == "\n" || character == "\r" || character == "\xe3\x80\x80")
      shape.whiteSpace = true;
    ++shape.characters;
    i += size;
  }
  return shape;
}

// The limits are in characters: six Chinese characters, 18 bytes, are long enough.
bool passwordFits(const std::string& password) {
  const TextShape shape = shapeOf(password);
  return shape.characters >= 6 && shape.characters <= 20 && !shape.whiteSpace;
}

// A user name as the outside-account registration takes it: 5 to 20 letters, digits or
// underscores, not only digits.
bool partnerUserNameFits(const std::string& name) {
  // Bytes can be counted here because the loop below accepts only ASCII.
  if (name.size() < 5 || name.size() > 20) return false;
  bool letter = false;
  for (char c : name) {
    const bool digit = c >= '0' && c <= '9';
    // The underscore counts as a letter, so "1234_" is accepted while "12345" is refused.
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!digit && !alpha) return false;
    letter = letter || alpha;
  }
  return letter;
}

// The pointers lead into the stored "users" array and must not be used after a user has been
// added. An empty number matches nobody, which matters because addUser leaves accounts with an
// empty Phone.
std::vector<json*> usersWithPhone(MarketplaceState& state, const std::string& mobile) {
  std::vector<json*> found;
  for (auto& user : state.collection("users"))
    if (!mobile.empty() && params::text(user, "Phone") == mobile) found.push_back(&user);
  return found;
}

// Only the category is compared, so an account bound to a different OpenId of the same category
// also counts.
bool hasPartner(const json& user, const std::string& category) {
  if (!user.contains("Partners") || !user["Partners"].is_array()) return false;
  for (const auto& partner : user["Partners"])
    if (params::text(partner, "Category") == category) return true;
  return false;
}

// Reads the outside account's identity from the ticket, so it has to run before the ticket is
// dropped.
void addPartner(json& user, const json& ticket) {
  if (!user.contains("Partners") || !user["Partners"].is_array()) user["Partners"] = json::array();
  user["Partners"].push_back({{"Category", params::text(ticket, "Category")}, {"OpenId", params::text(ticket, "OpenId")}});
}

// The account made by a registration; the number is taken from every other account.
json& addUser(MarketplaceState& state, json record) {
  const std::string mobile = params::text(record, "Phone");
  // This must come before the new record is appended, or the new account would lose the number as
  // well.
  for (json* other : usersWithPhone(state, mobile)) (*other)["Phone"] = "";
  auto& users = state.collection("users");
  // The id follows from the number of users before the append: with 3 users the new one is 20003.
  record["UserID"] = std::to_string(20000 + users.size());
  record["Balance"] = 0;
  record["Score"] = 0;
  users.push_back(std::move(record));
  // The reference points into the array and holds only until the next user is added.
  return users.back();
}

// A user name nobody has yet; the refusal's text otherwise.
std::optional<std::string> userNameRefusal(MarketplaceState& state, const std::string& name, bool partnerRules) {
  const std::size_t length = shapeOf(name).characters;
  // The last operand of the conditional covers both length tests. Without partnerRules only the
  // length in characters counts, so a name of five Chinese characters passes here but fails the
  // partner rules.
  if (partnerRules ? !partnerUserNameFits(name) : length < 5 || length > 20) return "用户名格式不正确";
  if (state.userByName(name)) return "该用户名已被使用";
  return std::nullopt;
}

// Sends a code to the ticket's number, unless its newest code is too recent (-2).
Reply sendCodeFor(Call& call, json& ticket) {
  const std::string mobile = params::text(ticket, "Mobile");
  // The wait belongs to the number, not the ticket, so a new ticket does not get round it. With a
  // code sent at second 100, a request at 159 is refused and one at 160 goes through.
  if (auto sentAt = account::lastSmsSentAt(call.state, mobile); sentAt && call.now - *sentAt < registration::kResendInterval)
    return Reply::ok(common::resultAnswer(-2, "发送过于频繁，请稍后再试"));
  account::sendSmsCode(call.state, mobile, call.now);
  // A new code gives a find-password ticket its full number of tries again; the other flows do not
  // read this count.
  ticket["Misses"] = 0;
  return Reply::ok(common::resultAnswer(0, ""));
}

// An outside account's ticket whose number the check of that version answered with one of
// these results.
bool partnerChecked(const json& ticket, const char* version, std::initializer_list<int> results) {
  // The version has to match too, so a number checked for a new account cannot be used for
  // binding, or the other way round.
  if (params::text(ticket, "CheckVersion") != version) return false;
  const auto checked = params::integer(ticket, "CheckResult");
  for (int wanted : results)
    if (checked == wanted) return true;
  return false;
}

// ---- registration by phone

// Version 1.0 {"Mobile"} (registration), 2.0 {"Mobile", "Token"} (an outside account that wants
// a new account), 3.0 {"Mobile", "Token"} (an outside account to bind to the number's account).
Reply checkMobile(Call& call) {
  const json& para = call.paraInfo;
  const std::string mobile = params::text(para, "Mobile");
  // Stays null for version 1.0, which is how the code below tells a plain registration from an
  // outside account's check.
  json* partner = nullptr;
  if (call.version != "1.0") {
    partner = account::findTicket(call.state, params::text(para, "Token"));
    if (!partner || params::text(*partner, "Kind") != "partner") return Reply::ok(common::resultAnswer(-524, "票据不合法"));
  }
  // These refusals return before anything is written, so a partner ticket keeps the number and
  // result of its previous check.
  if (!params::isMobile(mobile)) return Reply::ok(common::resultAnswer(-504, "手机号码不正确"));
  if (listed(call.state, "BlockedMobiles", mobile)) return Reply::ok(common::resultAnswer(-551, "该手机号超过发送限制被拦截"));
  if (listed(call.state, "OccupiedMobiles", mobile)) return Reply::ok(common::resultAnswer(10, "该手机号已被占用"));
  const auto holders = usersWithPhone(call.state, mobile);

  if (!partner) {
    // Exactly one holder ends the registration without a ticket. With no holder or with several a
    // ticket is issued, and in the latter case result 9 tells the caller that addUser will take
    // the number from all of them.
    if (holders.size() == 1) return Reply::ok(common::resultAnswer(8, "该手机号已绑定其他帐号"));
    json reply = common::resultAnswer(holders.empty() ? 0 : 9, holders.empty() ? "" : "该手机号已绑定多个帐号");
    reply["SignNo"] = account::newTicket(call.state, {{"Kind", "register"}, {"Mobile", mobile}});
    return Reply::ok(reply);
  }

  int resultNo = 0;
  std::string description;
  // For a new account none of these results is final: registerSendSms goes on after each of them,
  // and registerPartner uses the stored number to choose its path.
  if (call.version == "2.0") {
    // Only a sole holder that signs in by quick login and never got a password qualifies; an
    // account with a password gives 9 instead.
    const bool quickAccount = holders.size() == 1 && params::isTrue(*holders[0], "IsQuickSignInUser") &&
                              params::text(*holders[0], "Password").empty();
    if (quickAccount) {
      resultNo = 7;  // the number's quick-login account becomes the outside account's own
    } else if (holders.size() == 1) {
      resultNo = 9, description = "该手机号已被绑定";
    } else if (holders.size() > 1) {
      resultNo = -527, description = "该手机号已被多个帐号绑定";
    }
  } else {
    // Binding needs exactly one account that has no outside account of this category yet. Only
    // result 0 lets partnerSendSms and bindUser continue.
    if (holders.empty()) {
      resultNo = -529, description = "该手机号尚未注册，请先注册";
    } else if (holders.size() > 1) {
      resultNo = -528, description = "该手机号已被多个帐号绑定，请用帐号登录";
    } else if (hasPartner(*holders[0], params::text(*partner, "Category"))) {
      resultNo = 8, description = "该手机号已绑定其他第三方帐号";
    }
  }
  (*partner)["Mobile"] = mobile;
  (*partner)["CheckVersion"] = call.version;
  (*partner)["CheckResult"] = resultNo;
  json reply = common::resultAnswer(resultNo, description);
  // The outside account keeps its own ticket, so its token is handed back instead of a new one.
  reply["SignNo"] = params::text(para, "Token");
  return Reply::ok(reply);
}

// {"Token"}: a registration ticket, or an outside account's that may get a new account.
Reply registerSendSms(Call& call) {
  json* ticket = account::findTicket(call.state, params::text(call.paraInfo, "Token"));
  if (!ticket) return Reply::ok(common::resultAnswer(-507, "票据无效"));
  const std::string kind = params::text(*ticket, "Kind");
  if (kind == "register") return sendCodeFor(call, *ticket);
  if (kind != "partner") return Reply::ok(common::resultAnswer(-507, "票据无效"));
  // These are all the results a 2.0 check can store, so the test asks only that such a check was
  // completed for this ticket.
  if (!partnerChecked(*ticket, "2.0", {0, 7, 9, -527})) return Reply::ok(common::resultAnswer(-2, "请先验证手机号码"));
  return sendCodeFor(call, *ticket);
}

// {"Token"}: an outside account's ticket whose number has an account to bind to.
Reply partnerSendSms(Call& call) {
  json* ticket = account::findTicket(call.state, params::text(call.paraInfo, "Token"));
  if (!ticket || params::text(*ticket, "Kind") != "partner") return Reply::ok(common::resultAnswer(-507, "票据无效"));
  // A 3.0 check with any other result found no account that can be bound, so no code is sent.
  if (!partnerChecked(*ticket, "3.0", {0})) return Reply::ok(common::resultAnswer(-2, "请先验证手机号码"));
  return sendCodeFor(call, *ticket);
}

// {"Token", "Code"}. A "Token" sent empty is a malformed field, not an unknown ticket: the
// server flags it (Status 60) rather than answering it.
Reply registerValidateSms(Call& call) {
  const json& para = call.paraInfo;
  // Only a Token that is present and empty is a bad field; a request without the key goes on to
  // the lookup and its -507.
  if (para.is_object() && para.contains("Token") && params::text(para, "Token").empty())
    return Reply::failure(status::kBadField);
  json* ticket = account::findTicket(call.state, params::text(call.paraInfo, "Token"));
  if (!ticket || params::text(*ticket, "Kind") != "register") return Reply::ok(common::resultAnswer(-507, "票据无效"));
  const std::string code = params::text(call.paraInfo, "Code");
  // A code that holds is noted on the ticket as CheckedCode, without which registerByPhone
  // refuses. Partner tickets have no such step; registerPartner and bindUser verify the code
  // themselves.
  if (!account::smsCodeHolds(call.state, params::text(*ticket, "Mobile"), code, call.now))
    return Reply::ok(common::resultAnswer(-510, "验证码错误"));
  (*ticket)["CheckedCode"] = code;
  return Reply::ok(common::resultAnswer(0, ""));
}

// The password and its confirmation as sent; the refusal's text when they do not do.
std::optional<std::string> passwordRefusal(const json& para, std::string& password) {
  auto deciphered = account::decipherSecret(params::text(para, "Password"));
  auto confirmation = account::decipherSecret(params::text(para, "ConfirmPassword"));
  if (!deciphered || !passwordFits(*deciphered)) return "密码格式不正确";
  if (!confirmation || *confirmation != *deciphered) return "两次输入的密码不一致";
  password = *deciphered;
  return std::nullopt;
}

// Version 1.0: the phone's registration with its details.
Reply registerByPhone(Call& call) {
  // Every check comes before addUser, so a refusal changes no user and leaves the ticket usable
  // for another try.
  const json& para = call.paraInfo;
  const std::string signNo = params::text(para, "Token");
  json* ticket = account::findTicket(call.state, signNo);
  if (!ticket || params::text(*ticket, "Kind") != "register" || params::text(*ticket, "CheckedCode").empty())
    return refusedRegistration(-507, "票据无效，请重新验证手机");
  const std::string mobile = params::text(*ticket, "Mobile");
  if (params::text(para, "MobileNum") != mobile) return refusedRegistration(-504, "手机号码与验证的不一致");
  // The code is verified again although registerValidateSms accepted it, because it may have
  // stopped holding in the meantime.
  if (!account::smsCodeHolds(call.state, mobile, params::text(para, "ValidateCode"), call.now))
    return refusedRegistration(-510, "验证码错误");
  const std::string userName = params::text(para, "UserName");
  if (auto refusal = userNameRefusal(call.state, userName, false)) return refusedRegistration(-3005, *refusal);
  std::string password;
  if (auto refusal = passwordRefusal(para, password)) return refusedRegistration(-3006, *refusal);
  auto question = account::decipherSecret(params::text(para, "SecurityQuestion"));
  auto answer = account::decipherSecret(params::text(para, "SecurityAnswer"));
  if (!question || question->empty() || !answer || answer->empty())
    return refusedRegistration(-3007, "密码提示问题或答案不正确");
  json& user = addUser(call.state, {{"UserName", userName},
                                    {"Password", password},
                                    {"Phone", mobile},
                                    {"SecurityType", 0},
                                    {"SecurityQuestion", *question},
                                    {"SecurityAnswer", *answer}});
  // The ticket goes only after the account exists. The number was copied out of it earlier, and
  // user points into another collection.
  account::dropTicket(call.state, signNo);
  return registered(call.state, user);
}

// Version 2.0: an outside account's new account, chosen user name and password, or the direct
// registration of a number whose check answered 7.
Reply registerPartner(Call& call) {
  const json& para = call.paraInfo;
  const std::string signNo = params::text(para, "Token");
  json* ticket = account::findTicket(call.state, signNo);
  if (!ticket || params::text(*ticket, "Kind") != "partner") return refusedRegistration(-507, "票据无效");
  const std::string mobile = params::text(*ticket, "Mobile");
  if (!account::smsCodeHolds(call.state, mobile, params::text(para, "ValidateCode"), call.now))
    return refusedRegistration(-510, "验证码错误");
  const auto holders = usersWithPhone(call.state, mobile);
  // Leaving out the UserName key selects the direct registration. An empty UserName does not: it
  // takes the path below, where the name rules refuse it.
  if (!para.contains("UserName")) {
    // The check was an earlier request, so the holders are counted again; the number may have
    // gained or lost an account since.
    if (!partnerChecked(*ticket, "2.0", {7}) || holders.size() != 1) return refusedRegistration(-3002, "创建手机注册用户错误");
    json& user = *holders[0];
    if (hasPartner(user, params::text(*ticket, "Category")))
      return refusedRegistration(8, "该手机号已绑定其他第三方帐号");
    addPartner(user, *ticket);
    account::dropTicket(call.state, signNo);
    return registered(call.state, user);
  }
  // Result 7 is missing here on purpose of the split: a ticket with it can finish only through the
  // direct path above.
  if (!partnerChecked(*ticket, "2.0", {0, 9, -527})) return refusedRegistration(-507, "票据无效");
  const std::string userName = params::text(para, "UserName");
  if (auto refusal = userNameRefusal(call.state, userName, true)) return refusedRegistration(-3005, *refusal);
  std::string password;
  if (auto refusal = passwordRefusal(para, password)) return refusedRegistration(-3006, *refusal);
  // From here on the pointers in holders must not be used, since appending a user can move the
  // array's elements.
  json& user = addUser(call.state, {{"UserName", userName}, {"Password", password}, {"Phone", mobile}});
  addPartner(user, *ticket);
  account::dropTicket(call.state, signNo);
  return registered(call.state, user);
}

// {"Token", "ValidateValue"}: the outside account joins the account of the checked number.
Reply bindUser(Call& call) {
  const std::string signNo = params::text(call.paraInfo, "Token");
  json* ticket = account::findTicket(call.state, signNo);
  if (!ticket || params::text(*ticket, "Kind") != "partner" || !partnerChecked(*ticket, "3.0", {0}))
    return Reply::ok(common::resultAnswer(-507, "票据无效"));
  const std::string mobile = params::text(*ticket, "Mobile");
  if (!account::smsCodeHolds(call.state, mobile, params::text(call.paraInfo, "ValidateValue"), call.now))
    return Reply::ok(common::resultAnswer(-510, "验证码错误"));
  const auto holders = usersWithPhone(call.state, mobile);
  // Counted afresh, as the number may have changed hands since the 3.0 check.
  if (holders.size() != 1) return Reply::ok(common::resultAnswer(-3004, "绑定失败"));
  json& user = *holders[0];
  if (params::isTrue(user, "Locked")) return Reply::ok(common::resultAnswer(-202, "用户被锁定，请联系服务中心"));
  // The order matters: the ticket supplies the Category and OpenId and is dropped only afterwards.
  addPartner(user, *ticket);
  account::dropTicket(call.state, signNo);
  json reply = common::resultAnswer(0, "");
  reply["Ticket"] = account::loginTicket(call.state, user);
  return Reply::ok(reply);
}

// ---- the forgotten password

// {"username"}: a user name, or the phone of exactly one account.
Reply checkUser(Call& call) {
  const std::string name = params::text(call.paraInfo, "username");
  json* user = call.state.userByName(name);
  // The user name is tried first, so an account whose name looks like a phone number wins over the
  // account that holds that number.
  if (!user && params::isMobile(name)) {
    const auto holders = usersWithPhone(call.state, name);
    if (holders.size() > 1) return Reply::ok(common::resultAnswer(-512, "该手机号绑定了多个帐号"));
    if (holders.size() == 1) user = holders[0];
  }
  // An empty name is refused even if the lookup by name returned a user.
  if (!user || name.empty()) return Reply::ok(common::resultAnswer(-410, "帐号不存在"));
  if (params::isTrue(*user, "Locked")) return Reply::ok(common::resultAnswer(-202, "用户被锁定，请联系服务中心"));
  const std::string mobile = params::text(*user, "Phone");
  if (mobile.empty()) return Reply::ok(common::resultAnswer(-513, "该帐号未绑定手机"));
  json reply = common::resultAnswer(0, "");
  // The ticket records the user and the number as they are now, and findPasswordValidateSms later
  // compares that number with the user's current one.
  reply["ResultData"] = {
      {"MaskedMobile", account::maskedMobile(mobile)},
      {"SignNo", account::newTicket(call.state, {{"Kind", "findpwd"}, {"UserID", params::text(*user, "UserID")},
                                                 {"Mobile", mobile}})}};
  return Reply::ok(reply);
}

// {"Token"}.
Reply findPasswordSendSms(Call& call) {
  json* ticket = account::findTicket(call.state, params::text(call.paraInfo, "Token"));
  if (!ticket || params::text(*ticket, "Kind") != "findpwd") return Reply::ok(common::resultAnswer(-514, "页面已过期"));
  return sendCodeFor(call, *ticket);
}

// {"Token", "Code"}.
Reply findPasswordValidateSms(Call& call) {
  json* ticket = account::findTicket(call.state, params::text(call.paraInfo, "Token"));
  if (!ticket || params::text(*ticket, "Kind") != "findpwd") return Reply::ok(common::resultAnswer(-514, "页面已过期"));
  json* user = call.state.userById(params::text(*ticket, "UserID"));
  const std::string mobile = params::text(*ticket, "Mobile");
  // If the account's phone changed after the ticket was issued, a code sent to the old number no
  // longer proves ownership.
  if (!user || params::text(*user, "Phone") != mobile) return Reply::ok(common::resultAnswer(-513, "该帐号的手机已更换"));
  const auto sentAt = account::lastSmsSentAt(call.state, mobile);
  if (!sentAt) return Reply::ok(common::resultAnswer(-1, "请先获取短信验证码"));
  const long long misses = params::integer(*ticket, "Misses").value_or(0);
  // Tested before the code is compared, so after five wrong codes even the right one is refused
  // until sendCodeFor resets the count.
  if (misses >= registration::kMissesPerCode) return Reply::ok(common::resultAnswer(-2, "输入次数过多，请重新发送"));
  const std::string code = params::text(call.paraInfo, "Code");
  // Comparing with the newest code first separates a wrong code, which counts as a miss, from a
  // correct one that no longer holds.
  if (account::lastSmsCode(call.state, mobile) != code) {
    (*ticket)["Misses"] = misses + 1;
    return Reply::ok(common::resultAnswer(-3, "短信验证码错误"));
  }
  // The text is already known to match, so a failure here means the code itself has lapsed; it
  // costs no try. Success sets CodeChecked, which resetPassword requires.
  if (!account::smsCodeHolds(call.state, mobile, code, call.now)) return Reply::ok(common::resultAnswer(-1, "短信验证码失效"));
  (*ticket)["CodeChecked"] = true;
  return Reply::ok(common::resultAnswer(0, ""));
}

// {"Token", "Password", "ClientIP"}.
Reply resetPassword(Call& call) {
  const std::string signNo = params::text(call.paraInfo, "Token");
  json* ticket = account::findTicket(call.state, signNo);
  if (!ticket || params::text(*ticket, "Kind") != "findpwd" || !params::isTrue(*ticket, "CodeChecked"))
    return Reply::ok(common::resultAnswer(-514, "页面已过期"));
  auto password = account::decipherSecret(params::text(call.paraInfo, "Password"));
  // The ticket survives this refusal, so the user can send another password without a new code.
  if (!password || !passwordFits(*password)) return Reply::ok(common::resultAnswer(-1, "密码格式不正确"));
  json* user = call.state.userById(params::text(*ticket, "UserID"));
  if (!user) return Reply::ok(common::resultAnswer(-514, "页面已过期"));
  (*user)["Password"] = *password;
  if (params::isTrue(*user, "IsQuickSignInUser")) (*user)["HasFindPassword"] = true;
  // Dropping the ticket makes one verified code good for one reset only.
  account::dropTicket(call.state, signNo);
  return Reply::ok(common::resultAnswer(0, ""));
}

// ---- the logged-in user's password

// {"oldpwd", "newpwd"} with the user's token.
Reply changePassword(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  auto old = account::decipherSecret(params::text(call.paraInfo, "oldpwd"));
  auto now = account::decipherSecret(params::text(call.paraInfo, "newpwd"));
  // An account without a password is refused outright; otherwise an old password that deciphers to
  // empty text would match it.
  if (!old || params::text(*user, "Password").empty() || *old != params::text(*user, "Password"))
    return Reply::ok(common::resultAnswer(-1, "原密码不正确"));
  if (!now || !passwordFits(*now)) return Reply::ok(common::resultAnswer(-1, "新密码格式不正确"));
  (*user)["Password"] = *now;
  json reply = common::resultAnswer(0, "");
  reply["Handled"] = 1;
  return Reply::ok(reply);
}

}  // namespace

void registerRegistrationMethods(Marketplace& marketplace) {
  // One handler serves all three versions and branches on call.version, whereas the two versions
  // of the register method below have separate handlers.
  for (const char* version : {"1.0", "2.0", "3.0"})
    marketplace.registerMethod("zamet.passport.facility.checkmobile", version, checkMobile);
  marketplace.registerMethod("zamet.passport.facility.register.sendsms", "1.0", registerSendSms);
  marketplace.registerMethod("zamet.passport.facility.sms", "1.0", partnerSendSms);
  marketplace.registerMethod("zamet.passport.facility.register.validatesms", "1.0", registerValidateSms);
  marketplace.registerMethod("zamet.passport.facility.register", "1.0", registerByPhone);
  marketplace.registerMethod("zamet.passport.facility.register", "2.0", registerPartner);
  marketplace.registerMethod("zamet.passport.facility.binduser", "1.0", bindUser);
  marketplace.registerMethod("zamet.passport.facility.checkuser.get", "1.0", checkUser);
  marketplace.registerMethod("zamet.passport.facility.findpwd.sendsms", "1.0", findPasswordSendSms);
  marketplace.registerMethod("zamet.passport.facility.findpwd.validatesms", "1.0", findPasswordValidateSms);
  marketplace.registerMethod("zamet.passport.facility.resetpwd.post", "1.0", resetPassword);
  marketplace.registerMethod("zamet.passport.changepwd.post", "1.0", changePassword);
}

namespace registration {

// Category and OpenId must both match one seeded entry. A missing or misshapen list gives false.
bool asksForNewAccount(MarketplaceState& state, const std::string& category, const std::string& openId) {
  const json& seed = state.collection(kSeed);
  if (!seed.is_object() || !seed.contains("NewAccountPartners") || !seed["NewAccountPartners"].is_array()) return false;
  for (const auto& partner : seed["NewAccountPartners"])
    if (params::text(partner, "Category") == category && params::text(partner, "OpenId") == openId) return true;
  return false;
}

}  // namespace registration
}  // namespace vorn::sim
