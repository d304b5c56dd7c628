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
#include "platform/drive/Renderer.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "support/LocalDay.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/MeMethods.h"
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
  // The pulse under way ends (the "+N" then starts, after a collect).
  void endPulse() {
    clock().advance(SignCreditView::kPulseDuration);
    runPending();
  }
  // The pulse, the "+N" after it and the day marker's spring play out.
  void playOut() {
    endPulse();
    clock().advance(SignCreditView::kAddCreditDuration + 0.5);
    runPending();
  }
  // Whether the screen shows a line with the text, as `vorn show` prints it now.
  static bool shows(const std::string& text) {
    for (const auto& line : ui::Renderer::renderLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string title(SignViewController& screen) { return collectButton(screen)->currentTitle(); }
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

  playOut();
  EXPECT_EQ(screen->creditView->addCreditLabel.lock()->text(), "+5");
  EXPECT_EQ(markers(*screen), "x..");
  EXPECT_EQ(button->titleForState(ui::ControlStates::Disabled), "已领取");
  EXPECT_FALSE(screen->creditView->isPulsing());
  const auto& rises = screen->creditView->addCreditLabel.lock()->layer().addedAnimations();
  ASSERT_EQ(rises.size(), 1u);
  EXPECT_EQ(rises[0]->keyPath, "position.y");
  EXPECT_EQ(rises[0]->duration, 1.5);
}

TEST_F(SignInTest, EachStepOfACollectComesAtTheEndOfTheAnimationBeforeIt) {
  logIn("10001");
  auto screen = open();  // the ring's pulse starts now
  const double opened = clock().now();
  // To `seconds` after the screen opened.
  auto moveTo = [&](double seconds) {
    clock().advance(opened + seconds - clock().now());
    runPending();
  };
  auto card = screen->creditView;
  auto label = card->addCreditLabel.lock();
  auto first = card->dayView(1);
  tap("creditGetButton");
  settle();  // the answer is in, no time has passed
  EXPECT_EQ(title(*screen), "领取中...");
  EXPECT_FALSE(shows("Label addCreditLabel")) << "the \"+N\" waits for the pulse";

  // The pulse plays to its end 1.3 s after it began; the "+5" then shows whole and starts to
  // rise, swell and fade.
  moveTo(1.29);
  EXPECT_FALSE(shows("Label addCreditLabel"));
  EXPECT_TRUE(card->isPulsing());
  moveTo(1.3001);
  EXPECT_FALSE(card->isPulsing());
  EXPECT_TRUE(shows("Label addCreditLabel \"+5\""));
  EXPECT_EQ(title(*screen), "领取中...") << "until the \"+5\" has played";
  EXPECT_EQ(markers(*screen), "...");

  // Midway: on the screen, partly faded, grown and risen (40 points over 1.5 s).
  moveTo(1.95);
  EXPECT_TRUE(shows("Label addCreditLabel \"+5\""));
  const auto midway = label->presentation();
  EXPECT_NEAR(midway.alpha, 0.5, 0.01);
  EXPECT_NEAR(midway.transform.a, 2, 0.02);
  EXPECT_NEAR(midway.center.y, label->center().y - 40 * 0.65 / 1.5, 0.01);
  EXPECT_EQ(label->alpha(), 0) << "the model is at its end from the start";
  EXPECT_EQ(title(*screen), "领取中...");
  moveTo(2.59);
  EXPECT_EQ(title(*screen), "领取中...");
  EXPECT_EQ(markers(*screen), "...");

  // The "+5" has faded, 1.3 s after the pulse: the day is marked and the button says so.
  moveTo(2.6001);
  EXPECT_FALSE(shows("Label addCreditLabel"));
  EXPECT_EQ(title(*screen), "已领取");
  EXPECT_FALSE(collectButton(*screen)->isEnabled());
  EXPECT_EQ(markers(*screen), "x..");
  // The tick pops from a tenth of its size, after 0.1 s and over 0.4 s.
  EXPECT_NEAR(first->successIcon->presentation().transform.a, 0.1, 1e-3);
  moveTo(2.69);
  EXPECT_NEAR(first->successIcon->presentation().transform.a, 0.1, 1e-3);
  moveTo(2.9);
  const double popping = first->successIcon->presentation().transform.a;
  EXPECT_GT(popping, 0.2);
  EXPECT_LT(popping, 1);
  moveTo(3.1001);
  EXPECT_EQ(first->successIcon->presentation().transform.a, 1);
  EXPECT_FALSE(first->successIcon->isAnimating());
  EXPECT_FALSE(card->isPulsing());
}

TEST_F(SignInTest, TheSameDayTheSignedCardShowsAtOnceAndTheNextDaysContinueTheCycle) {
  logIn("10001");
  auto screen = open();
  tap("creditGetButton");
  settle();
  playOut();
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
    playOut();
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

TEST_F(SignInTest, TheCardAnswersEachKindOfReplyAndEachFurtherTap) {
  enum class Outcome { Collected, ButtonBack, Taken };
  struct Case {
    const char* name;
    Json bizResult;  // null: the request fails
    Outcome outcome;
    const char* warning;
    const char* markers;  // once everything has played out
    const char* score;
  };
  const Case cases[] = {
      {"collected", {{"code", 0}, {"Response", {{"issuccess", 1}, {"signdays", 2}, {"score", 400}}}}, Outcome::Collected,
       "", "xx.", "400"},
      {"collected under another code", {{"code", 7}, {"Response", {{"issuccess", 1}, {"signdays", 3}, {"score", 410}}}},
       Outcome::Collected, "", "xxx", "410"},
      {"collected, the total to fetch", {{"code", -4}, {"Response", {{"issuccess", 1}, {"signdays", 1}}}},
       Outcome::Collected, "", "x..", "320"},
      {"failed", {{"code", -3}, {"Response", {{"issuccess", 0}, {"signdays", 1}}}}, Outcome::ButtonBack, "领取失败", "...",
       "320"},
      {"taken already", {{"code", 0}, {"Response", {{"issuccess", 0}, {"signdays", 2}, {"score", 9}}}}, Outcome::Taken,
       "今天你已领过", "xx.", "320"},
      {"taken already, another code", {{"code", 7}, {"Response", {{"issuccess", 0}, {"signdays", 2}}}}, Outcome::Taken,
       "今天你已领过", "xx.", "320"},
      {"taken already, code -4", {{"code", -4}, {"Response", {{"issuccess", 0}, {"signdays", 3}}}}, Outcome::Taken,
       "今天你已领过", "xxx", "320"},
      {"no code", Json::object(), Outcome::ButtonBack, "签到失败", "...", "320"},
      {"failure", nullptr, Outcome::ButtonBack, "网络超时!", "...", "320"},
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
    marketplace->clearRequestLog();
    tap("creditGetButton");
    settle();
    EXPECT_EQ(warning(), c.warning);
    auto button = collectButton(*screen);
    const bool back = c.outcome == Outcome::ButtonBack;
    EXPECT_EQ(button->isEnabled(), back);
    const char* titleNow = back ? "领集分" : c.outcome == Outcome::Taken ? "已领取" : "领取中...";
    EXPECT_EQ(title(*screen), titleNow);
    EXPECT_EQ(CreditViewModel::isCanSign(), back) << "a day taken or collected is recorded";
    EXPECT_EQ(eventSent("kUMUserSignScoreClick"), c.outcome == Outcome::Collected);
    if (c.outcome == Outcome::Taken) {
      EXPECT_EQ(markers(*screen), c.markers) << "marked at once";
    }
    playOut();
    EXPECT_EQ(title(*screen), back ? "领集分" : "已领取");
    EXPECT_EQ(markers(*screen), c.markers);
    EXPECT_EQ(score(*screen), c.score);
    EXPECT_EQ(screen->creditView->isPulsing(), back) << "the ring pulses on only for a button given back";
    EXPECT_EQ(screen->creditView->addCreditLabel.lock()->layer().addedAnimations().size(), 0u + (c.outcome == Outcome::Collected));
    if (back) {
      // Each further tap asks again and ends the same.
      dismissWarning();
      tap("creditGetButton");
      settle();
      EXPECT_EQ(warning(), c.warning);
      EXPECT_EQ(title(*screen), "领集分");
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(received(kSign).size(), 2u);
    }
    marketplace->clearFaults();
    platform::outside::LocalAnalytics::shared()->clear();
    dismissWarning();
    close();
  }
}

TEST_F(SignInTest, TheMarketplaceSaysADayTakenOnAnotherDeviceUnderTheCodeItIsGiven) {
  logIn("10001");
  struct Case {
    const char* name;
    long long signedCode;  // 0: the record has none
  };
  const Case cases[] = {{"code 0", 0}, {"code 5", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forgetRecord();
    marketplace->withState([](sim::MarketplaceState& state) { sim::me::scoreRecord(state, "10001")["LastSignAt"] = nullptr; });
    auto screen = open();
    // Collected meanwhile on another device.
    marketplace->withState([&](sim::MarketplaceState& state) {
      auto& record = sim::me::scoreRecord(state, "10001");
      record["LastSignAt"] = marketplace->now();
      record["SignDays"] = 2;
      if (c.signedCode != 0) record["SignedCode"] = c.signedCode;
    });
    tap("creditGetButton");
    settle();
    EXPECT_EQ(warning(), "今天你已领过");
    EXPECT_EQ(title(*screen), "已领取");
    EXPECT_FALSE(collectButton(*screen)->isEnabled());
    EXPECT_EQ(markers(*screen), "xx.");
    EXPECT_FALSE(CreditViewModel::isCanSign());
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
  playOut();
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

// buyer01 taps 领集分, logs out, and another user logs in before the answer comes: the answer is
// buyer01's and is dropped. The card, still on the screen, gives its button back without a word,
// and the new user collects a day of their own (10003: seller02's account takes no sign-ins).
TEST_F(SignInTest, ACollectAnsweredAfterAnotherUserLoggedInLeavesThatUserFreeToCollect) {
  logIn("10001");
  auto screen = open();
  auto hold = holdNext(kSign);
  tap("creditGetButton");
  ASSERT_TRUE(held(hold));
  NetCenter::defaultCenter()->LoginOut();
  logInSeededUser("10003");
  settle(hold);
  hold.release();
  settle();
  EXPECT_TRUE(CreditViewModel::isCanSign()) << "nothing of buyer01's collect is kept for the new user";
  EXPECT_EQ(CreditViewModel::getSignDay(), 0);
  auto button = collectButton(*screen);
  EXPECT_EQ(title(*screen), "领集分");
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(warning(), "");

  tap("creditGetButton");
  settle();
  playOut();
  EXPECT_EQ(CreditViewModel::getSignDay(), 1);
  EXPECT_FALSE(CreditViewModel::isCanSign());
  EXPECT_EQ(button->titleForState(ui::ControlStates::Disabled), "已领取");
}

}  // namespace
}  // namespace vorn::test
