// What the user does while a reply is on its way: every request whose reply changes something is
// held by vorn's `hold` while a finger taps its control again (also in the moment between the tap
// and its post), leaves the screen, changes tab, logs out and in as another user or sends the app
// to the background and back; then the reply is let go, dropped or refused with a status its
// screen knows. No second post follows one tap of an order or payment, no result shows on another
// screen or to another user, no activity is left up, the control works again after a failure, and
// every payment the marketplace took is shown paid.
#include <ostream>
#include <set>
#include <utility>
#include <string>

#include "HeldPass.h"

namespace vorn::test {
namespace {

class HeldRepliesTest : public HeldPassTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HeldRepliesTest, EachReplyHeldMeetsWhatAFingerDoesMeanwhile) {
  for (const auto& group : heldGroups()) {
    if (group.name == GetParam()) return walkAll(heldCases(group));
  }
  FAIL() << "no requests named " << GetParam();
}

std::vector<std::string> groupNames() {
  std::vector<std::string> names;
  for (const auto& group : heldGroups()) names.push_back(group.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Groups, HeldRepliesTest, ::testing::ValuesIn(groupNames()),
                         [](const auto& info) { return info.param; });

// The cases reach every act and outcome, and each request meets every outcome.
TEST(HeldReplies, TheCasesMeetEveryActAndOutcome) {
  std::set<std::pair<Act, Outcome>> met;
  for (const auto& group : heldGroups()) {
    for (const auto& road : group.roads) {
      std::set<Outcome> outcomes;
      for (const auto& heldCase : heldCases(group)) {
        if (heldCase.road != &road) continue;
        outcomes.insert(heldCase.outcome);
        met.insert({heldCase.act, heldCase.outcome});
      }
      EXPECT_EQ(outcomes.size(), 3u) << road.name;
    }
  }
  EXPECT_EQ(met.size(), 6u * 3u);
}

}  // namespace
}  // namespace vorn::test
