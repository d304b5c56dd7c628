// What lies over a screen when the login ends or a result comes. Every screen a logged-in road of
// the screens' check reaches meets the login's end (the gesture lock's forgot and other account
// after a minute away, the server refusing the token, the login running out, a logout), with
// nothing, the lock or a push's screen over it; and so does the payment sheet at each stage. Each
// ends on the login screen alone over the first tab, which takes typing and logs in, with nothing
// of the old user left in the screen tree and no activity left up. Each sheet's result answered
// under a push's screen closes the sheet with that screen, and a payment the marketplace took
// shows paid. Going back during each request that raises an activity overlay leaves none.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CoverPass.h"

namespace vorn::test {
namespace {

class LoginEndTest : public CoverPassTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LoginEndTest, TheLoginEndsOnALoginScreenAloneWhateverLiesOverTheScreen) {
  const auto cases = loginEndCases(GetParam());
  ASSERT_FALSE(cases.empty()) << "no screens of the part " << GetParam() << " are reached logged in";
  walkAll(cases);
}

INSTANTIATE_TEST_SUITE_P(Parts, LoginEndTest, ::testing::ValuesIn(loginEndParts()),
                         [](const auto& info) { return info.param; });

// Each way of ending meets each thing laid over the screen somewhere in the pass.
TEST(LoginEnds, TheCasesMeetEveryWayWithEveryThingOverTheScreen) {
  std::set<std::pair<LoginEnd, Over>> met;
  for (const auto& part : loginEndParts())
    for (const auto& c : loginEndCases(part))
      if (c.ending.empty()) met.insert({c.end, c.over});
  for (LoginEnd end : {LoginEnd::LockForgot, LoginEnd::LockOtherAccount, LoginEnd::Refused, LoginEnd::RunsOut})
    for (Over over : {Over::Nothing, Over::PushScreen})
      EXPECT_TRUE(met.count({end, over})) << endName(end) << " with " << overName(over) << " over the screen";
  for (LoginEnd end : {LoginEnd::Refused, LoginEnd::RunsOut})
    EXPECT_TRUE(met.count({end, Over::Lock})) << endName(end) << " under the lock";
  EXPECT_TRUE(met.count({LoginEnd::Logout, Over::Nothing}));
}

class ResultsTest : public CoverPassTest {};

TEST_F(ResultsTest, EachSheetsResultUnderAPushsScreenClosesTheSheetWithIt) { walkAll(resultCases()); }

// Alipay pays after the buyer closed the sheet: the answer no sheet waits for has the order on
// screen loaded again, and it shows paid.
TEST_F(ResultsTest, AnAlipayPaymentFinishedAfterItsSheetClosedShowsTheOrderPaid) {
  freshStart(Login::Buyer);
  ASSERT_TRUE(attempt("open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"; tap aLiPayButton; tap closeButton"))
      << failure();
  out.str("");
  attempt("show");
  ASSERT_TRUE(has(out.str(), "立即支付")) << out.str();
  out.str("");
  ASSERT_TRUE(attempt("pay alipay success; show")) << failure();
  EXPECT_FALSE(has(err.str(), "took no action")) << err.str();
  EXPECT_FALSE(has(out.str(), "立即支付") || has(out.str(), "等待付款")) << out.str();
}

class OverlaysTest : public HeldPassTest {};

TEST_F(OverlaysTest, GoingBackDuringARequestThatRaisesAnOverlayLeavesNone) {
  const HeldGroup group = overlayRoads();
  walkAll(heldCases(group));
}

}  // namespace
}  // namespace vorn::test
