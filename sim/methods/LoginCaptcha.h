#pragma once

#include <optional>
#include <string>

namespace vorn::sim {

class MarketplaceState;

// The password login's captcha, as the service keeps it:
// - Wrong passwords are counted per user name and per device the login names ("failedlogins":
//   {USERNAME: {FACILITYID: {"Misses", "LastAt"}}}, "" for a login that names none). They lapse
//   kMissesLapse after the last one, and a login of that user by any way lifts them all.
// - A sign-in needs a captcha while the switch "captchademanded" is on, or while its user's misses
//   on its device (on every device, when it names none) reach kMissesBeforeCaptcha: one user's
//   misses never ask another user for one.
// - A login request token is asked for before the user name is known, so the demand follows the
//   client that asks (its access token): one whose last sign-in named a user who needs a captcha
//   gets tokens that demand one ("captchaclients": {ACCESSTOKEN: {"UserName", "FacilityId"}}).
// - Each captcha has a number: the state's stamp and a count from 1 ("1768471200-3"; "captchas":
//   {"Stamp", "Count", "Standing": {NUMBER: LOGINTOKEN}}), by which its picture
//   (/images/captcha-NUMBER.png) and its page (/captcha/NUMBER) are served while its token stands.
//   The stamp is made as the state is (stamp()), so that a marketplace that starts over (without
//   its state, or with it set aside) never shows a captcha at an address an app may keep an earlier
//   picture of. The digits and the token's age are its token's record's (account::kLoginTokens); a
//   number whose token was used up or lapsed goes when the next is made.
namespace captcha {

constexpr int kMissesBeforeCaptcha = 3;
constexpr double kMissesLapse = 15 * 60;

// Whether a sign-in of the user name from the device needs a captcha now.
bool needed(MarketplaceState& state, const std::string& userName, const std::string& facilityId, double now);
void countMiss(MarketplaceState& state, const std::string& userName, const std::string& facilityId, double now);
void lift(MarketplaceState& state, const std::string& userName);

// The client's sign-in named this user from this device: its next tokens demand a captcha while
// that user needs one there.
void noteClient(MarketplaceState& state, const std::string& client, const std::string& userName,
                const std::string& facilityId, double now);
// Whether a token the client asks for now demands a captcha.
bool demandedFrom(MarketplaceState& state, const std::string& client, double now);

// The state is made at `moment`: its captchas' numbers carry that moment's wall time in the zone
// of the marketplace's texts, in whole seconds, which a start at the same --now gives in every zone.
void stamp(MarketplaceState& state, double moment);
// A new captcha of 4 digits for the login token about to be handed out, which keeps them (its
// record's "Captcha", with the number as "CaptchaNo"): its number and its digits.
struct Issued {
  std::string number;
  std::string digits;
};
Issued issue(MarketplaceState& state, const std::string& loginToken, double now);
// The captcha's token was used up: its picture and page go.
void retire(MarketplaceState& state, const std::string& number);
// The digits of the captcha of that number while it stands (its token is neither used up nor older
// than account::kLoginTokenLifetime); none otherwise.
std::optional<std::string> digitsOf(MarketplaceState& state, const std::string& number, double now);
// The number in a captcha picture's file name ("captcha-1768471200-12.png"); none for another name.
std::optional<std::string> numberOfPicture(const std::string& fileName);

// Every login request token demands a captcha from now on (or no longer).
void demandAlways(MarketplaceState& state, bool demand);

}  // namespace captcha
}  // namespace vorn::sim
