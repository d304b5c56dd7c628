// The gesture lock lies over everything while it shows. Over screens of every part of the screens'
// check (its first, one that ends on an alert, a sheet or a picker, its last), with a field of the
// screen being edited, a navigation bar's first, the lock comes after a minute away; then links,
// pushes, outside services' answers and an order-assistant message reach the app, and for one
// screen of each part the server refuses the login. While the lock shows nothing is drawn or
// touchable above it and no keyboard is up; after the gesture what waited shows and what lay under
// it is there again; after the refusal the login stands alone on the first tab.
#include <string>

#include "LockPass.h"
#include "platform/ui/Keyboard.h"

namespace vorn::test {
namespace {

class LockOverPartTest : public LockPassTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LockOverPartTest, NothingComesAboveTheLockAndWhatWaitedShowsAfterIt) {
  const auto cases = lockCases(GetParam());
  ASSERT_FALSE(cases.empty()) << "no screens of the part " << GetParam() << " are reached logged in";
  walkAll(cases);
}

INSTANTIATE_TEST_SUITE_P(Parts, LockOverPartTest, ::testing::ValuesIn(lockParts()),
                         [](const auto& info) { return info.param; });

// Every kind of arrival meets the lock in the pass.
TEST(LockArrivals, EveryKindMeetsTheLock) {
  std::vector<bool> met(arrivals().size(), false);
  for (const auto& part : lockParts())
    for (const auto& c : lockCases(part))
      for (Arrival arrival : c.arrivals)
        for (std::size_t i = 0; i < arrivals().size(); ++i) met[i] = met[i] || arrivals()[i] == arrival;
  for (std::size_t i = 0; i < arrivals().size(); ++i) EXPECT_TRUE(met[i]) << arrivalName(arrivals()[i]);
}

// At every width the lock's two ways out and its nine points lie whole on the screen and take a
// finger's touch, over a navigation bar's field being edited and an alert of the screen below.
class LockWidthsTest : public LockPassTest {};

TEST_F(LockWidthsTest, TheLocksControlsAreReachedAtEveryWidth) {
  for (int width : {320, 375, 414}) {
    SCOPED_TRACE(std::to_string(width) + " points wide");
    std::vector<LockMisfit> found;
    if (!startCase(Login::Buyer, nullptr, found)) {
      ADD_FAILURE() << found.front().what;
      continue;
    }
    // The start again at this width, logged in as the start left it.
    quit();
    launch(width);
    ASSERT_TRUE(attempt("tap searchBar")) << failure();
    ASSERT_TRUE(ui::Keyboard::isVisible());
    if (!layTheLock(found)) {
      ADD_FAILURE() << found.front().what;
      continue;
    }
    judgeTheLock("over the keyword field", found);
    for (const auto& misfit : found) ADD_FAILURE() << "(" << misfit.rule << ") " << misfit.what;
    found.clear();
    unlock(found);
    for (const auto& misfit : found) ADD_FAILURE() << "(" << misfit.rule << ") " << misfit.what;
  }
}

}  // namespace
}  // namespace vorn::test
