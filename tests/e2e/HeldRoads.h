#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ScreenRoads.h"

namespace vorn::sim {
class Marketplace;
class MarketplaceState;
}  // namespace vorn::sim

namespace vorn::test {

// What a finger does while the reply of a request it made is held back.
enum class Act {
  Again,       // taps the same control again
  Quick,       // taps again at once, inside the moment between the tap and its post
  Leave,       // leaves the screen
  Tab,         // changes tab
  Relogin,     // logs out and logs in as the other user
  Background,  // the app goes to the background and comes back
};

// How the held reply is let go: `release`, `drop` or `refuse`.
enum class Outcome { Release, Drop, Refuse };

const char* actName(Act act);
const char* outcomeName(Outcome outcome);

// A request whose reply changes something, as a user makes it: vorn commands from the home tab of a
// fresh start (after the first run, logged in as `login` needs), the tap that posts it, and what
// each act and check of the pass does on its road.
struct HeldRoad {
  const char* name;      // what the request is, for messages
  const char* method;    // what `hold` names: a rest.do method, or a service's path
  Login login;
  const char* to;        // to the control ("" when the start shows it)
  const char* post;      // the tap that posts it
  const char* refusal;   // what `refuse METHOD` adds: a Status its screen knows ("3"), or "http 404"
  std::vector<Act> acts;  // what a finger does meanwhile, one case each
  // The second tap (default: `post`); the quick act's commands, the first run at once (default:
  // "at-once POST; AGAIN").
  const char* again = nullptr;
  const char* quick = nullptr;
  const char* leave = "back";
  const char* tab = "tab 分类";
  // The logout and the other user's login (default: from the me tab).
  const char* relogin = nullptr;
  // Taking up the control again after its reply failed, while its screen shows (default: `post`);
  // nothing: the failure closes the screen, and the road starts over.
  const char* retry = nullptr;
  // A second post from one tap would be a second order, payment or change (not so of a code sent
  // again, or of a read).
  bool once = true;
  // What the request needs of the marketplace besides its seed.
  void (*prepare)(sim::MarketplaceState&) = nullptr;
  // For a payment: whether the marketplace took the money.
  bool (*taken)(sim::MarketplaceState&) = nullptr;
  // After another login: vorn checks that what the new user finds is not the old user's answer.
  const char* mine = nullptr;
  // How many requests reached the marketplace, where its log does not list them (a service's path).
  std::size_t (*posts)(sim::Marketplace&) = nullptr;
};

// One case of the pass: a request, what a finger does while its reply is held, how it is let go.
struct HeldCase {
  const HeldRoad* road;
  Act act;
  Outcome outcome;
};

// The requests of a part of the app, walked by one test case.
struct HeldGroup {
  const char* name;
  std::vector<HeldRoad> roads;
};

// Every request whose reply changes something, grouped into parts that each take a while.
const std::vector<HeldGroup>& heldGroups();

// The cases of a group: each request meets each of its acts once, the outcomes taken in turn, so
// that each request meets every outcome and every act meets every outcome somewhere.
std::vector<HeldCase> heldCases(const HeldGroup& group);

}  // namespace vorn::test
