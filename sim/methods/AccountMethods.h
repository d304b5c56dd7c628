#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// Logging in: the password login with its login request token and captcha, the checks the
// server may demand before a login counts (a code sent to the bound phone for a new device; a
// phone check, the security question or pay password and an SMS code to bind a phone for an
// account without one), the SMS quick login, the sign-in with a QQ, WeChat or Weibo account, and
// the user's score that a login fetches.
//
// Seeded users (users.json) may carry beside the usual keys: "Score", "SecurityType" (0 question,
// 1 pay password), "SecurityQuestion", "SecurityAnswer", "PayPassword", "Partners" (outside
// accounts: {"Category", "OpenId"}), "NewDeviceCheck" (a login from a device not yet confirmed
// needs an SMS code), "IsQuickSignInUser" and "HasFindPassword" (an account made by the SMS quick
// login), "Locked". Passwords, answers and pay passwords travel as the app sends them: a salted
// digest for the login, RC4 under the deployment's "passwordKey" then Base64 for the others.
//
// State kept: "logintokens" (login request tokens: key, captcha and its number), "signintickets"
// (tickets of logins held back for a check), "smscodes" (every code these methods sent, for their
// checks: {"Phone", "Code", "SentAt"}; each also lands in the phone's inbox, SmsInbox.h),
// "quicklogintokens", "trusteddevices" ({"UserID", "FacilityId"}); the misses and captchas as
// LoginCaptcha.h keeps them.
void registerAccountMethods(Marketplace& marketplace);

namespace account {

// A login request token lasts this long, unless a login uses it up (its captcha with it).
constexpr double kLoginTokenLifetime = 1800;
// The login request tokens: {TOKEN: {"PasswordKey", "Captcha" ("" for none), "CaptchaNo"?,
// "IssuedAt"}}. Those lapsed go as the next is handed out.
constexpr const char* kLoginTokens = "logintokens";
// SMS codes hold this long.
constexpr double kSmsCodeLifetime = 900;

// Test hooks, for use inside Marketplace::withState.
// The last code sent by SMS to the phone, if any.
std::optional<std::string> lastSmsCode(MarketplaceState& state, const std::string& phone);
// How many codes were sent so far (to any phone).
std::size_t smsCount(MarketplaceState& state);
// The captcha text a login request token demands ("" for none).
std::string captchaOf(MarketplaceState& state, const std::string& loginToken);
// Every login request token demands a captcha from now on (or no longer).
void demandCaptcha(MarketplaceState& state, bool demand);
// The server sends no more codes of held-back logins (its limit for a day reached, say): every
// resend (zamet.passport.facility.resendvalidatemobile) is refused from now on with ResultNo
// -551 and this text, however long.
void refuseResends(MarketplaceState& state, const std::string& description);
// The password digest the app sends for a password under a login request token's key.
std::string passwordDigest(const std::string& password, const std::string& passwordKey);

// Shared with the registration and password methods (RegistrationMethods.cpp).
// A new 6-digit code "sent" by SMS to the phone; only the newest code of a phone counts.
void sendSmsCode(MarketplaceState& state, const std::string& phone, double now);
// The newest code of the phone is `code` and younger than kSmsCodeLifetime.
bool smsCodeHolds(MarketplaceState& state, const std::string& phone, const std::string& code, double now);
// When the newest code of the phone was sent (seconds since 1970), if any was.
std::optional<double> lastSmsSentAt(MarketplaceState& state, const std::string& phone);
// A secret as the app sends it (RC4 under the deployment's passwordKey, Base64, percent-escapes
// undone first), or none when it does not read.
std::optional<std::string> decipherSecret(const std::string& sent);
// 3 digits, "****", the last 4 digits.
std::string maskedMobile(const std::string& phone);
// The tickets of flows that take several requests, in "signintickets": a new one holding the
// record, the record of one (nullptr when unknown), and its end.
std::string newTicket(MarketplaceState& state, nlohmann::json record);
nlohmann::json* findTicket(MarketplaceState& state, const std::string& signNo);
void dropTicket(MarketplaceState& state, const std::string& signNo);
// Logs the user in: {"Token", "UserID", "UserName"} with a new login token; the user's wrong
// passwords no longer count. Every way of logging in ends here.
nlohmann::json loginTicket(MarketplaceState& state, const nlohmann::json& user);

}  // namespace account
}  // namespace vorn::sim
