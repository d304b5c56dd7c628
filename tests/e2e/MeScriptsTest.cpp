// The user centre's roads as vorn scripts (scripts/sign-in.vorn, questionnaire.vorn,
// feedback.vorn, me-tab.vorn), run by the vorn interpreter through the real screens against the
// local marketplace, whose clock `wait` moves with the app's.

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/MeMethods.h"
#include "sim/methods/QuestionnaireMethods.h"
#include "support/LocalDay.h"

namespace vorn::test {
namespace {

class MeScriptsTest : public RunningAppTest {
 protected:
  // Runs the script in the app launched; the screens its `show` commands printed.
  std::vector<std::string> runScript(const std::string& name) { return screens(scriptOutput(name)); }
};

TEST_F(MeScriptsTest, TheSignInScriptCollectsTwoDaysAndTheClosedAccountIsRefused) {
  // From the marketplace's noon, so that the script's "same day" is one whenever it runs.
  marketplace->advanceClock(secondsToNextNoon(marketplace->now()));
  launch();
  const auto shown = runScript("sign-in.vorn");
  ASSERT_EQ(shown.size(), 6u) << out.str();
  for (const auto& screen : shown) EXPECT_TRUE(has(screen, "screen: SignViewController")) << screen;
  // Day 1: open, collected.
  EXPECT_TRUE(has(shown[0], "Label scoreLabel \"320\"\n        CustomCircleView circleView\n        Button creditGetButton \"领集分\"\n"))
      << "the ring pulses behind the button: " << shown[0];
  EXPECT_FALSE(has(shown[0], "successIcon")) << shown[0];
  EXPECT_TRUE(has(shown[1], "Label scoreLabel \"325\"\n        Button creditGetButton \"已领取\" disabled")) << shown[1];
  EXPECT_TRUE(has(shown[1], "creditFirstDay tag=11\n          View cornerView\n          Label \"第1天 +5\"\n          ImageView successIcon"))
      << shown[1];
  // The same day again: signed at once.
  EXPECT_TRUE(has(shown[2], "Button creditGetButton \"已领取\" disabled")) << shown[2];
  // The next day: day 2 is the one to collect, and is collected.
  EXPECT_TRUE(has(shown[3], "Button creditGetButton \"领集分\"\n")) << shown[3];
  EXPECT_TRUE(has(shown[3], "SignCreditDayView creditSecondDay tag=12 next")) << shown[3];
  EXPECT_TRUE(has(shown[4], "Label scoreLabel \"330\"")) << shown[4];
  EXPECT_TRUE(has(shown[4], "creditSecondDay tag=12\n          View cornerView\n          Label \"第2天 +5\"\n          ImageView successIcon"))
      << shown[4];
  // The closed account: refused, the button given back.
  EXPECT_TRUE(has(shown[5], "Button creditGetButton \"领集分\"\n")) << shown[5];
  EXPECT_TRUE(has(shown[5], "warning: \"领取失败\"")) << shown[5];
  marketplace->withState([](sim::MarketplaceState& state) {
    EXPECT_EQ(sim::me::scoreRecord(state, "10001")["Score"], 330);
    EXPECT_EQ(sim::me::scoreRecord(state, "10002")["Score"], 0);
  });
}

TEST_F(MeScriptsTest, TheQuestionnaireScriptAnswersToTheEnd) {
  launch();
  const auto shown = runScript("questionnaire.vorn");
  ASSERT_EQ(shown.size(), 4u) << out.str();
  EXPECT_TRUE(has(shown[0], "Button DanswerBtn \"D 、 点卡充值\" tag=3204") && has(shown[0], "\"1 / 2\"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "Label questionLabel \"您一般通过哪种方式联系客服？\"") && has(shown[1], "\"2 / 2\"")) << shown[1];
  EXPECT_FALSE(has(shown[1], "DanswerBtn")) << "three answers only\n" << shown[1];
  EXPECT_TRUE(has(shown[2], "Label label \"太棒了，问卷提交成功，么么哒\"")) << shown[2];
  EXPECT_TRUE(has(shown[3], "Label label \"亲，问卷还在准备，下次再来哦\"")) << shown[3];
  marketplace->withState([](sim::MarketplaceState& state) {
    const auto answers = sim::questionnaire::answersOf(state, "10001");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["InvestigationItemId"], 3202);
    EXPECT_EQ(answers[1]["InvestigationItemId"], 3103);
  });
}

TEST_F(MeScriptsTest, TheFeedbackScriptSendsAnEntryAndTheDesksAnswerFollows) {
  launch();
  const auto shown = runScript("feedback.vorn");
  ASSERT_EQ(shown.size(), 3u) << out.str();
  EXPECT_TRUE(has(shown[0], "Table tableView 0 rows")) << shown[0];
  EXPECT_TRUE(has(shown[1], "Label FBTypeLabel \"我的意见\"\n        Label FBTimeLabel \"刚刚\"\n        Label FBMessageLabel \"上次买的金币还没到账\""))
      << shown[1];
  EXPECT_TRUE(has(shown[1], "TextView inputTextView \"\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "Label FBTypeLabel \"客服回复\"\n        Label FBTimeLabel \"刚刚\"\n        Label FBMessageLabel \"您好，已为您联系卖家，请稍候\""))
      << shown[2];
}

TEST_F(MeScriptsTest, EveryRowOfTheMeTabOpensItsScreenLoggedOutAndLoggedIn) {
  launch();
  const auto shown = runScript("me-tab.vorn");
  const std::vector<std::string> expected = {
      "MeInfoCenterController", "HelpCenterController", "MeUMFeedBackController", "SettingVC",
      "MeInfoCenterController", "OrderFillReceiveInfoController", "CollectionController", "FootmarkController",
      "MeSetGesturePassWordController",
      "TradePassWordManagerController", "MeSetNewPassWordController", "BaseWebViewController", "QAViewController",
      "HelpCenterController", "MeUMFeedBackController", "SettingVC", "OrderViewController", "ScoreViewController"};
  ASSERT_EQ(shown.size(), expected.size()) << out.str();
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(has(shown[i], "screen: " + expected[i] + "\n")) << expected[i] << "\n" << shown[i];
  // The logged-in menu shows both statuses: no gesture lock, a trade password.
  EXPECT_TRUE(has(shown[4], "Label titleLabel \"手势密码\"\n      Label statusTypeLabel \"未启用\"")) << shown[4];
  EXPECT_TRUE(has(shown[4], "Label titleLabel \"交易密码\"\n      Label statusTypeLabel \"已开启\"")) << shown[4];
  EXPECT_TRUE(has(shown[11], "url \"https://127.0.0.1:18080/luckydraw/entry?token=")) << shown[11];
}

}  // namespace
}  // namespace vorn::test
