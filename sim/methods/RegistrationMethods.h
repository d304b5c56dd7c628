#pragma once

#include <string>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// Getting an account and keeping its password: registration by phone (a phone check that
// hands out a registration ticket, an SMS code, its check, then the account's details), an
// outside account's phone check with its binding to the account of that phone or the
// registration of a new account, finding and resetting a forgotten login password with a code
// sent to the bound phone, and changing the login password of a logged-in user.
//
// Seed data: "registration.json": "OccupiedMobiles" (numbers no account may take: result 10),
// "BlockedMobiles" (numbers the SMS gateway refuses: result -551) and "NewAccountPartners"
// (outside accounts, {"Category", "OpenId"}, for which the outside sign-in asks for a new
// account, -521, instead of a binding, 6). Users registered here join "users" with their
// password kept as the app's login checks it, so that they can log in afterwards. Secrets are
// deciphered with the deployment's "passwordKey".
//
// State kept: the tickets of each flow in "signintickets" (Kind "register", "partner" or
// "findpwd"), the codes in "smscodes" (shared with the login's methods).
void registerRegistrationMethods(Marketplace& marketplace);

namespace registration {

// A phone's newest code may be asked for again only after this many seconds.
constexpr double kResendInterval = 60;
// Wrong codes a find-password ticket takes before its code must be sent again.
constexpr int kMissesPerCode = 5;

// The outside account is one for which the marketplace wants a new account (-521).
bool asksForNewAccount(MarketplaceState& state, const std::string& category, const std::string& openId);

}  // namespace registration
}  // namespace vorn::sim
