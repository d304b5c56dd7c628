// The daily sign-in: the card's collect over days of the app's and the marketplace's clocks, its
// answers to every kind of reply, and the screen around it.
#include <memory>
#include <string>

#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "me/history/ScoreViewController.h"
#include "me/requests/CreditViewModel.h"
#include "me/sign/SignCreditDayView.h"
#include "me/sign/SignCreditView.h"
#include "me/sign/SignViewController.h"
#include "platform/core/UserDefaults.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "support/LocalDay.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;

constexpr const char* kCheck = "zamet.scoresystem.score.checksign";
constexpr const char* kSign = "zamet.scoresystem.score.signin";
constexpr const char* kTotal = "zamet.scoresystem.score.get";

class SignInTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerSignScenes();
    registerScoreHistoryScenes();
    registerStandInScenes();
    // From the marketplace's noon, so that its "today" holds for the whole test.
    marketplace->advanceClock(secondsToNextNoon(marketplace->now()));
  }

  std::shared_ptr<SignViewController> open() {
    present(sceneNamed("Main", "SignViewController"));
    settle();
    return top<SignViewController>();
  }
  void close() {
    home->dismissViewControllerAnimated(false);
    settle();
  }
  // A day later on both clocks (the marketplace's first, so that nothing the app asks for
  // meanwhile meets the marketplace's earlier day). The login's periodic check, which would go out
  // hundreds of times in a day, is stopped first: it has nothing to do with the sign-in.
  void nextDay() {
    NetCenter::defaultCenter()->resetTimer();
    marketplace->advanceClock(86400);
    clock().advance(86400);
    settle();
  }
  // The pulse under way ends and the "+N" plays out.
  void endPulse() {
    clock().advance(SignCreditView::kPulseDuration);
    runPending();
  }
  static void forgetRecord() {
    for (const char* key : {CreditViewModel::kSignDateKey, CreditViewModel::kSignDayKey, CreditViewModel::kScoreKey})
      platform::UserDefaults::standard()->removeObjectForKey(key);
  }

  static std::shared_ptr<ui::Button> collectButton(SignViewController& screen) {
    return screen.creditView->creditGetButton.lock();
  }
  // The card's markers as the user sees them: "x" a collected day, ">" the day to collect, "."
  // an open one.
  static std::string markers(SignViewController& screen) {
    std::string shown;
    for (long long day = 1; day <= 3; ++day) {
      auto marker = screen.creditView->dayView(day);
      shown += !marker->successIcon->isHidden() ? "x" : marker->isHighlighted() ? ">" : ".";
    }
    return shown;
  }
  static std::string score(SignViewController& screen) { return screen.creditView->scoreLabel.lock()->text(); }
  static bool eventSent(const std::string& name) {
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.name == name) return true;
    return false;
  }
};

TEST_F(SignInTest, ACollectEarnsTheDaysBonusAndTheCardMarksTheDayWhenThePulseEnds) {
  logIn("10001");
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->tableView->isHidden());
  EXPECT_TRUE(screen->backView.lock()->isHidden());
  auto button = collectButton(*screen);
  EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "领集分");
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(screen->creditView->isPulsing());
  EXPECT_EQ(markers(*screen), "...");
  EXPECT_EQ(score(*screen), "320");

  tap("creditGetButton");
  EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "领取中...");
  EXPECT_FALSE(button->isEnabled());
  settle();
  EXPECT_EQ(score(*screen), "325");
  EXPECT_EQ(CreditViewModel::getScore(), "325");
  EXPECT_EQ(CreditViewModel::getSignDay(), 1);
  EXPECT_FALSE(CreditViewModel::isCanSign());
  EXPECT_TRUE(eventSent("kUMUserSignScoreClick"));
  EXPECT_EQ(markers(*screen), "...") << "the day is marked when the pulse under way ends";
  EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "领取中...");

  endPulse();
  EXPECT_EQ(screen->creditView->addCreditLabel.lock()->text(), "+5");
  EXPECT_EQ(markers(*screen), "x..");
  EXPECT_EQ(button->titleForState(ui::ControlStates::Disabled), "已领取");
  EXPECT_FALSE(screen->creditView->isPulsing());
  const auto& rises = screen->creditView->addCreditLabel.lock()->layer().addedAnimations();
  ASSERT_EQ(rises.size(), 1u);
  EXPECT_EQ(rises[0]->keyPath, "position.y");
  EXPECT_EQ(rises[0]->duration, 1.5);
}

TEST_F(SignInTest, TheSameDayTheSignedCardShowsAtOnceAndTheNextDaysContinueTheCycle) {
  logIn("10001");
  auto screen = open();
  tap("creditGetButton");
  settle();
  endPulse();
  close();

  // A second visit the same day: the device's record answers, only the total is asked for.
  marketplace->clearRequestLog();
  screen = open();
  EXPECT_TRUE(received(kCheck).empty());
  EXPECT_EQ(received(kTotal).size(), 1u);
  EXPECT_FALSE(collectButton(*screen)->isEnabled());
  EXPECT_EQ(collectButton(*screen)->titleForState(ui::ControlStates::Normal), "已领取");
  EXPECT_EQ(markers(*screen), "x..");
  EXPECT_EQ(score(*screen), "325");
  close();

  struct Day {
    const char* before;
    const char* after;
    const char* bonus;
    const char* total;
  };
  const Day days[] = {{"x>.", "xx.", "+5", "330"}, {"xx>", "xxx", "+10", "340"}, {"...", "x..", "+5", "345"}};
  for (const auto& day : days) {
    SCOPED_TRACE(day.total);
    nextDay();
    screen = open();
    EXPECT_EQ(received(kCheck).size(), 1u) << "the record says the day is open: the server is asked";
    EXPECT_EQ(markers(*screen), day.before);
    tap("creditGetButton");
    settle();
    endPulse();
    EXPECT_EQ(screen->creditView->addCreditLabel.lock()->text(), day.bonus);
    EXPECT_EQ(markers(*screen), day.after);
    EXPECT_EQ(score(*screen), day.total);
    close();
    marketplace->clearRequestLog();
  }
}

TEST_F(SignInTest, ARefusedSignInGivesTheButtonBackAndLeavesTheRecordAlone) {
  logIn("10002");  // the marketplace has closed this account to sign-ins
  auto screen = open();
  tap("creditGetButton");
  settle();
  EXPECT_EQ(warning(), "领取失败");
  auto button = collectButton(*screen);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "领集分");
  EXPECT_TRUE(CreditViewModel::isCanSign()) << "a refusal does not count as collected";
  EXPECT_FALSE(eventSent("kUMUserSignScoreClick"));
  endPulse();
  EXPECT_TRUE(screen->creditView->isPulsing()) << "the ring pulses on";
  close();

  // The server is asked again the same day.
  marketplace->clearRequestLog();
  open();
  EXPECT_EQ(received(kCheck).size(), 1u);
}

TEST_F(SignInTest, TheCardAnswersEachKindOfReply) {
  struct Case {
    const char* name;
    Json bizResult;  // null: the request fails
    const char* warning;
    bool buttonBack;
    bool recordedToday;
    const char* markers;
  };
  const Case cases[] = {
      {"no code", Json::object(), "签到失败", true, false, "..."},
      {"-3", {{"code", -3}, {"Response", {{"issuccess", 0}, {"signdays", 1}}}}, "领取失败", true, false, "..."},
      {"another refusal", {{"code", 7}, {"Response", {{"issuccess", 0}, {"signdays", 2}}}}, "领取失败", true, false, "..."},
      {"collected already", {{"code", 0}, {"Response", {{"issuccess", 0}, {"signdays", 2}, {"score", 9}}}}, "今天你已领过",
       false, true, "xx."},
      {"failure", nullptr, "网络超时!", true, false, "..."},
  };
  logIn("10001");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forgetRecord();
    auto screen = open();
    if (c.bizResult.is_null()) {
      answer(kSign, nullptr, 3);
    } else {
      answer(kSign, c.bizResult);
    }
    tap("creditGetButton");
    settle();
    EXPECT_EQ(warning(), c.warning);
    auto button = collectButton(*screen);
    EXPECT_EQ(button->isEnabled(), c.buttonBack);
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), c.buttonBack ? "领集分" : "已领取");
    EXPECT_EQ(CreditViewModel::isCanSign(), !c.recordedToday);
    EXPECT_EQ(markers(*screen), c.markers);
    EXPECT_EQ(score(*screen), "320");
    endPulse();
    EXPECT_EQ(screen->creditView->isPulsing(), c.buttonBack);
    marketplace->clearFaults();
    dismissWarning();
    close();
  }
}

TEST_F(SignInTest, ACollectWithoutAUsableTotalReloadsItThroughTheScreen) {
  logIn("10001");
  auto screen = open();
  answer(kSign, {{"code", -4}, {"Response", {{"issuccess", 1}, {"signdays", 1}, {"score", 999}}}});
  marketplace->clearRequestLog();
  tap("creditGetButton");
  settle();
  EXPECT_EQ(received(kTotal).size(), 1u);
  EXPECT_EQ(score(*screen), "320") << "the marketplace's own total, not the reply's";
  endPulse();
  EXPECT_EQ(screen->creditView->addCreditLabel.lock()->text(), "+5");
  EXPECT_EQ(markers(*screen), "x..");
}

TEST_F(SignInTest, AFailedCheckShowsOnlyTheRetryViewAndATapChecksAgain) {
  logIn("10001");
  struct Case {
    const char* name;
    Json bizResult;
    int status;
    const char* warning;
  };
  const Case cases[] = {
      {"refused", Json(), 3, ""},
      {"-3", {{"code", -3}}, 0, "获取签到信息异常"},
      {"no code", Json::object(), 0, "获取签到信息异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(kCheck, c.bizResult, c.status);
    auto screen = open();
    EXPECT_TRUE(screen->tableView->isHidden());
    EXPECT_FALSE(screen->backView.lock()->isHidden());
    EXPECT_EQ(warning(), c.warning);
    marketplace->clearFaults();
    tap("backView");
    settle();
    EXPECT_FALSE(screen->tableView->isHidden());
    EXPECT_TRUE(screen->backView.lock()->isHidden());
    EXPECT_TRUE(collectButton(*screen)->isEnabled());
    dismissWarning();
    close();
  }
}

TEST_F(SignInTest, ActivitiesOpenTheirPagesAndTheHistoryButtonPushesTheScoreHistory) {
  logIn("10001");
  auto screen = open();
  ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen->tableView->tableFooterView()->find<ui::Label>("footerLabel")->text(), "更多内容敬请期待∙∙∙");
  screen->didSelectRowAtIndexPath(*screen->tableView, ui::IndexPath::indexPathForRow(1, 0));
  runPending();
  auto web = top<BaseWebViewController>();
  ASSERT_TRUE(web);
  EXPECT_EQ(web->firstUrl, "https://127.0.0.1:18080/h5/lottery");
  EXPECT_EQ(web->code, "LuckyDraw");
  flow()->popViewControllerAnimated(false);
  settle();

  tap("allCreditButton");
  settle();
  auto history = top<ScoreViewController>();
  ASSERT_TRUE(history);
  EXPECT_TRUE(history->navigationItem()->hidesBackButton());
}

TEST_F(SignInTest, ACardGoneBeforeItsAnswerDropsIt) {
  logIn("10001");
  std::weak_ptr<SignCreditView> card;
  auto hold = holdNext(kSign);  // the card goes while the answer is on its way
  {
    auto screen = open();
    card = screen->creditView;
    tap("creditGetButton");
    ASSERT_TRUE(held(hold));
  }
  home->dismissViewControllerAnimated(false);
  settle(hold);
  EXPECT_TRUE(card.expired());
  hold.release();
  settle();
  EXPECT_EQ(CreditViewModel::getSignDay(), 0);
  EXPECT_TRUE(CreditViewModel::isCanSign());
}

}  // namespace
}  // namespace vorn::test
