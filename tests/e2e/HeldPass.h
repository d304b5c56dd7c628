#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeldRoads.h"
#include "RunningAppTest.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// What the pass finds wrong in a case, by the rule it breaks:
//  (p) one tap of a control that makes an order, payment or change posted it more than once;
//  (o) an activity overlay or spinner is left up once the reply has been let go;
//  (s) a reply that came after the user left its screen, or logged out and in as another user,
//      showed something: it changed the screen shown, or brought an alert, a toast or a warning
//      other than the request layer's notice of a failed transfer, which it shows wherever the user
//      is (a payment the marketplace took is told, by (m)); on another tab the screen that asked
//      is still there, the user's own, and shows what it shows;
//  (m) a payment the marketplace took is not shown as paid: no alert said so, or the order still
//      shows unpaid after it;
//  (u) an answer went to another user than the one who asked: the user logged in meanwhile finds
//      it as theirs;
//  (c) after its reply failed, the control whose screen still shows does not post again;
//  (r) the road itself could not be walked (the pass's own fault, or a screen that changed).
struct HeldMisfit {
  char rule;
  std::string what;
};

// What a pass found on a planted screen, checked: nothing when `rule` is 0, else `rule` and nothing
// else. The failure lists what was found.
template <class Misfit>
void expectNamed(const std::vector<Misfit>& found, char rule) {
  std::string said;
  std::vector<char> rules;
  for (const auto& misfit : found) {
    said += std::string("(") + misfit.rule + ") " + misfit.what + "\n";
    rules.push_back(misfit.rule);
  }
  if (rule) {
    EXPECT_EQ(rules, std::vector<char>{rule}) << said;
  } else {
    EXPECT_TRUE(rules.empty()) << said;
  }
}

// The app run by vorn's interpreter against the marketplace, walking the pass's cases: each from a
// fresh start (a new home, the marketplace's data and clock as at the first), the reply held with
// vorn's `hold`, let go with `release`, `drop` or `refuse`.
class HeldPassTest : public RunningAppTest {
 protected:
  void SetUp() override;

  // Walks the case and says what breaks the rules.
  std::vector<HeldMisfit> walk(const HeldCase& heldCase);
  // Walks each case and fails the test on each misfit, naming the case.
  void walkAll(const std::vector<HeldCase>& cases);

  // Run after the start and before the road (a planted screen pushed); unset for the app's roads.
  std::function<void()> beforeRoad;

  // A new home with the marketplace as it was at the start, logged in as `login`.
  void freshStart(Login login);
  // Runs vorn commands; whether they all ran. What they printed is added to `out`, and to the text
  // of the first failure.
  bool attempt(const std::string& line);
  // Why the last attempt that failed did.
  const std::string& failure() const { return failure_; }

 private:
  // How many requests of the road reached the marketplace.
  std::size_t posts(const HeldRoad& road);

  sim::MarketplaceState::Frozen startData_;  // the marketplace's collections at the start
  double startClock_ = 0;
  std::string failure_;  // of the last attempt that failed
};

}  // namespace vorn::test
