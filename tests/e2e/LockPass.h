#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CoverPass.h"

namespace vorn::test {

// What reaches the app while the gesture lock shows.
enum class Arrival {
  OfferLink,       // a shared offer's link (bVorn://GoodDetail) opened from another app
  PayCodeLink,     // an order's payment code link (bVorn://LoKitQR), which opens its payment sheet
  CardOrderLink,   // a card order's link (bVorn://CardOrder)
  ExpiredPayCode,  // the payment code of a cancelled order: the order raises "该订单已过期…" with no delegate
  MessagePush,     // an order message pushed while the app runs
  OrderAssistant,  // an order-assistant message, whose alert leads to the unlock screen
  Alipay,          // Alipay's return to the app
  Share,           // WeChat's answer to a share
  SignIn,          // an outside sign-in's answer
  Refused,         // the server refuses the user's token (Status 50) at the next validation
};

const char* arrivalName(Arrival arrival);
// Every kind, in the turn the cases take them.
const std::vector<Arrival>& arrivals();

// What the pass finds wrong in a case, by the rule it breaks:
//  (a) something lies above the lock or takes a touch meant for it while it shows: a window over
//      its own, an alert or sheet in front that its screen did not raise, a screen presented from
//      it, a part of it hidden under something drawn after it or a control of it a finger cannot
//      reach;
//  (k) a keyboard is up, or a field is being edited, while the lock shows;
//  (w) after the gesture, what waited is not shown (the screen a link opened, the order
//      assistant's alert) or what lay under the lock is not there again (its alerts and sheets);
//  (l) after the login ended under the lock, no working login stands alone on the first tab (and
//      (t): something of the old user stays, an alert their screens raised);
//  (r) the road itself could not be walked.
using LockMisfit = CoverMisfit;

// A case of the pass: a screen reached by its road with a user logged in, a field of it being
// edited (a navigation bar's first), the lock laid over it after a minute away, then each of
// `arrivals` in turn while the lock shows, each judged, then the gesture (or, when the last is a
// refusal or `end` is given, the login's end under the lock).
struct LockCase {
  std::string name;
  Login login;
  std::string road;
  std::vector<Arrival> arrivals;
  const char* scene = nullptr;                        // pushed at the road's end (ScreenRoad::scene)
  void (*market)(sim::MarketplaceState&) = nullptr;
  bool editField = true;                              // a field of the screen edited before the lock
  std::optional<LoginEnd> end = std::nullopt;         // the login ended so under the lock, not the gesture
};

// The app run by vorn's interpreter against the marketplace, the lock laid over each case's screen.
class LockPassTest : public CoverPassTest {
 protected:
  using CoverPassTest::walk;
  using CoverPassTest::walkAll;
  std::vector<LockMisfit> walk(const LockCase& c);
  void walkAll(const std::vector<LockCase>& cases);
  // What lies above the lock or takes its touches, and a keyboard over it, while it shows.
  void judgeTheLock(const std::string& when, std::vector<LockMisfit>& found);
  // Shows the lock over the screen (a minute away), with the gesture set.
  bool layTheLock(std::vector<LockMisfit>& found);
  // Draws the pattern on the lock.
  bool unlock(std::vector<LockMisfit>& found);
  // Hands the app what arrives; whether vorn took it.
  bool arrive(Arrival arrival, const std::string& userId);
};

// The parts of the screens' check whose screens the lock lies over, and the cases of one: a few
// screens of the part (its first, one that ends on an alert, a sheet or a picker, its last), each
// meeting every kind of arrival but the refusal, which ends the last one.
std::vector<std::string> lockParts();
std::vector<LockCase> lockCases(const std::string& part);

}  // namespace vorn::test
