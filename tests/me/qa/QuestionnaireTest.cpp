// The questionnaire against the local marketplace: answered to its end, the empty page, a login
// notice while it shows, answers that fail or come twice, and long texts shown whole.
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/HandOver.h"
#include "me/qa/QAViewController.h"
#include "me/qa/QusestionBgView.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/QuestionnaireMethods.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using platform::Json;

// These names serve both to steer the marketplace's answers (hold, fail, replace) and to look up
// the requests it received.
constexpr const char* kList = "zamet.mobileservice.investigation.infolist.get";
constexpr const char* kAnswer = "zamet.mobileservice.investigation.create";

// The fixture opens the page over home and sums up what it shows in one string, so that a single
// comparison covers question, options, progress and which page is up.
class QuestionnaireTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerQuestionnaireScenes();
  }
  std::shared_ptr<QAViewController> open() {
    present(sceneNamed("Main", "QAViewController"));
    settle();
    return top<QAViewController>();
  }
  // What the page shows: the question panel's text and answers, or the empty or thank-you page.
  static std::string shown(QAViewController& screen) {
    // The panel and the background page are told apart by their hidden flags. Both are hidden
    // before a list has arrived or after a failed fetch, which reads as "(nothing)".
    if (screen.QAView.lock()->isHidden()) {
      if (screen.bgView->isHidden()) return "(nothing)";
      return screen.bgView->label.lock()->text();
    }
    std::string text = screen.questionLabel.lock()->text();
    for (const auto& button : screen.answerArr)
      if (!button->isHidden()) text += " | " + button->titleForState(ui::ControlStates::Normal);
    return text + " | " + screen.itemCountLab.lock()->text();
  }
  // Reads what the marketplace stored for buyer 10001, so an answer that was sent but not taken in
  // does not count.
  Json answersOfBuyer() {
    Json answers;
    marketplace->withState([&](sim::MarketplaceState& state) { answers = sim::questionnaire::answersOf(state, "10001"); });
    return answers;
  }
};

TEST_F(QuestionnaireTest, TheQuestionsAreAnsweredOneByOneToTheThankYouPage) {
  logIn("10001");
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(shown(*screen), "您最常在本平台购买哪类游戏商品？ | A 、 游戏币 | B 、 装备道具 | C 、 游戏帐号 | D 、 点卡充值 | 1 / 2");
  // Each button carries its option's id as its tag, and that is the id posted on a tap: B of
  // question 32 sends 3202 below.
  EXPECT_EQ(screen->BanswerBtn.lock()->tag(), 3202);
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("InverstigationId"), "32");
  // The whole body is compared, so a field added to the request would fail here as well as one
  // left out.
  EXPECT_EQ(received(kList).back(), (Json{{"UId", "10001"}, {"CategoryId", 1}, {"SignTime", QAViewController::configSignTime()}}))
      << "no questionnaire id is sent";

  auto hold = holdNext(kAnswer);  // so that the overlay is seen while the answer is on its way
  tap("BanswerBtn");
  ASSERT_TRUE(held(hold));
  EXPECT_EQ(overlayText(), "正在提交");
  hold.release();
  settle();
  EXPECT_EQ(overlayText(), "提交成功");
  EXPECT_EQ(received(kAnswer).back(), (Json{{"InvestigationId", 32}, {"InvestigationItemId", 3202}, {"uId", "10001"}}));
  // Three options: A to C, D hidden.
  EXPECT_EQ(shown(*screen), "您一般通过哪种方式联系客服？ | A 、 在线客服 | B 、 电话客服 | C 、 从不联系客服 | 2 / 2");
  // The four buttons are reused from question to question, so D, visible for the first question,
  // has to be hidden again for one with three options.
  EXPECT_TRUE(screen->DanswerBtn.lock()->isHidden());

  tap("CanswerBtn");
  settle();
  // After the last question there is no further one to move to, so the panel gives way to the
  // thank-you page.
  EXPECT_EQ(shown(*screen), "太棒了，问卷提交成功，么么哒");
  EXPECT_EQ(screen->bgView->bgImageView.lock()->image()->name(), "wenjuanFinish");
  EXPECT_EQ(answersOfBuyer().size(), 2u);
}

TEST_F(QuestionnaireTest, WithoutOpenQuestionsThePageSaysTheQuestionnaireIsNotReady) {
  logIn("10001");
  marketplace->withState([](sim::MarketplaceState& state) { state.collection("questionnaires") = Json::array(); });
  // An id from an earlier visit is put in place first, to see that an empty list does not
  // overwrite or remove it.
  platform::UserDefaults::standard()->setInteger(31, "InverstigationId");
  auto screen = open();
  EXPECT_EQ(shown(*screen), "亲，问卷还在准备，下次再来哦");
  EXPECT_EQ(screen->bgView->bgImageView.lock()->image()->name(), "wenjuanReady");
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("InverstigationId"), 31) << "left as it was";
}

TEST_F(QuestionnaireTest, TheFirstQuestionsIdIsStoredWholeAsText) {
  logIn("10001");
  // Ids that a detour through a number would damage: one with letters, one whose leading zeros
  // would be lost, and 2^53 + 1, the first whole number a double cannot hold, which would come
  // back ending in 992.
  for (const Json& id : {Json("Q2026-07"), Json("0032"), Json(9007199254740993LL)}) {
    SCOPED_TRACE(id.dump());
    answer(kList, {{"code", 0},
                   {"message", ""},
                   {"Response", {{{"Id", id}, {"Name", "问题"}, {"InvestigationItemInfos", {{{"Id", 1}, {"Instruction", "是"}}}}}}}});
    auto screen = open();
    ASSERT_TRUE(screen);
    // dump() puts quotes around a text, so text ids are compared by their plain value and only
    // numbers by their dump.
    EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("InverstigationId"),
              id.is_string() ? id.get<std::string>() : id.dump());
    // The page is dismissed so that the next round opens a new one, which fetches the next id.
    home->dismissViewControllerAnimated(false);
    settle();
  }
}

TEST_F(QuestionnaireTest, ALoginNoticeFetchesAgainWithoutListingAQuestionTwice) {
  logIn("10001");
  auto screen = open();
  tap("AanswerBtn");
  settle();
  ASSERT_EQ(screen->index, 1);
  // A login while the questionnaire shows.
  logIn("10001");
  // The login notice causes a second fetch, but the list keeps its two questions, the answered one
  // among them, and the user stays at the second.
  EXPECT_EQ(received(kList).size(), 2u);
  EXPECT_EQ(screen->dataArr.size(), 2u);
  EXPECT_EQ(shown(*screen), "您一般通过哪种方式联系客服？ | A 、 在线客服 | B 、 电话客服 | C 、 从不联系客服 | 2 / 2");

  // A question added meanwhile joins the end of the list.
  marketplace->withState([](sim::MarketplaceState& state) {
    state.collection("questionnaires").push_back({{"Id", 33},
                                                  {"CategoryId", 1},
                                                  {"Name", "新问题"},
                                                  {"InvestigationItemInfos", {{{"Id", 3301}, {"Instruction", "好"}}}}});
  });
  logIn("10001");
  EXPECT_EQ(screen->dataArr.size(), 3u);
  // The position does not move, only the total: the index is still 1, so the progress goes from "2
  // / 2" to "2 / 3".
  EXPECT_EQ(screen->itemCountLab.lock()->text(), "2 / 3");
}

TEST_F(QuestionnaireTest, ATapWhileAnAnswerIsOnItsWayPostsNothingMore) {
  logIn("10001");
  auto screen = open();
  auto hold = holdNext(kAnswer);
  tap("AanswerBtn");
  ASSERT_TRUE(held(hold));
  // This tap comes while A's answer is held. It is dropped, not queued: after the release there is
  // one request, its stored option is 3201, and the page has moved on by one question only.
  tap("BanswerBtn");
  hold.release();
  settle();
  EXPECT_EQ(received(kAnswer).size(), 1u);
  EXPECT_EQ(answersOfBuyer().size(), 1u);
  EXPECT_EQ(answersOfBuyer()[0]["InvestigationItemId"], 3201);
  EXPECT_EQ(screen->index, 1);
}

TEST_F(QuestionnaireTest, AFailedAnswerKeepsTheQuestionForAnotherTry) {
  logIn("10001");
  auto screen = open();
  answer(kAnswer, nullptr, 3);
  tap("AanswerBtn");
  settle();
  EXPECT_EQ(overlayText(), "亲，网络不佳 请检查网络");
  // The tapped button loses its selection on failure and the index stays at 0, so the same
  // question can be answered again.
  EXPECT_FALSE(screen->AanswerBtn.lock()->isSelected());
  EXPECT_EQ(screen->index, 0);
  // What is left of the fault is cleared before the second tap, which then reaches the marketplace
  // and moves the page on.
  marketplace->clearFaults();
  tap("AanswerBtn");
  settle();
  EXPECT_EQ(screen->index, 1);
}

// buyer01 answers and logs out before the reply comes, and another user logs in, or nobody: the
// answer was buyer01's and is dropped, and tells whoever holds the phone now nothing.
TEST_F(QuestionnaireTest, AnAnswerRepliedAfterItsUserLoggedOutSaysNothing) {
  registerStandInScenes();  // the login the logout asks for
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "another user logged in" : "nobody logged in");
    logIn("10001");
    open();
    auto hold = holdNext(kAnswer);
    tap("AanswerBtn");
    ASSERT_TRUE(held(hold));
    // The logout comes after the answer has left and before its reply, the moment this test is
    // about.
    NetCenter::defaultCenter()->LoginOut();
    if (another) logInSeededUser("10003");
    home->dismissViewControllerAnimated(false);  // the questionnaire went with the login
    // Everything except the held reply runs to its end first: the logout, the other login and the
    // dismissal. Only then is the reply let through, so it meets the new state.
    settle(hold);
    hold.release();
    settle();
    EXPECT_EQ(overlayText(), "");
    EXPECT_EQ(warning(), "");
    // The second round must start with nobody logged in, as the first did.
    if (another) NetCenter::defaultCenter()->LoginOut();
  }
}

// A failed fetch must not look like an empty questionnaire: both the panel and the "not ready"
// page stay hidden, and only the warning speaks.
TEST_F(QuestionnaireTest, AFailedFetchWarnsAndShowsNeitherPage) {
  logIn("10001");
  answer(kList, nullptr, 3);
  auto screen = open();
  EXPECT_EQ(warning(), "网络链接失败，请检查网络");
  EXPECT_EQ(shown(*screen), "(nothing)");
  EXPECT_EQ(screen->navigationItem()->title(), "问卷");
}

TEST_F(QuestionnaireTest, OnlyTheFirstFourOptionsAreOffered) {
  logIn("10001");
  marketplace->withState([](sim::MarketplaceState& state) {
    Json items = Json::array();
    // Five options, 5001 to 5005, for four buttons: the fifth is left out and the rest keep their
    // order.
    for (int i = 1; i <= 5; ++i) items.push_back({{"Id", 5000 + i}, {"Instruction", "选项" + std::to_string(i)}});
    state.collection("questionnaires") =
        Json::array({{{"Id", 50}, {"CategoryId", 1}, {"Name", "五个选项"}, {"InvestigationItemInfos", items}}});
  });
  auto screen = open();
  EXPECT_EQ(shown(*screen), "五个选项 | A 、 选项1 | B 、 选项2 | C 、 选项3 | D 、 选项4 | 1 / 1");
}

// A long question and long answers show whole at each phone width: each as tall as its lines, the
// question first and each answer below the one before, the progress below them, all of it
// reached by scrolling the page; short texts keep their places on one screen.
TEST_F(QuestionnaireTest, ALongQuestionAndItsAnswersShowWholeAtEveryWidth) {
  const std::string kLongQuestion =
      "在本平台购买游戏帐号、装备道具或点卡充值的时候，您最希望客服在交易的哪一个环节为您提供更加及时、更加周到的帮助与温馨提醒呢？";
  // Counted in characters, not bytes: in UTF-8 each of these 62 takes three bytes, so size() gives
  // 186.
  ASSERT_EQ(platform::text::length(kLongQuestion), 62u);
  const std::vector<std::string> kLongAnswers = {
      "下单之前：帮我核实卖家的信誉、商品的真实情况以及帐号是否存在被找回的风险",
      "付款之后：及时告诉我发货的进度",
      "交易完成以后：协助我修改密码、绑定手机和邮箱，并讲清楚找回包赔的条款和办理方式",
      "都不需要",
  };
  struct Case {
    const char* what;
    std::string question;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {"long texts", kLongQuestion, kLongAnswers},
      {"short texts", "您最常在本平台购买哪类游戏商品？", {"游戏币", "装备道具", "游戏帐号", "点卡充值"}},
  };
  logIn("10001");
  int questionId = 50;  // a new question each time: an answered one is not asked again
  for (const int width : {320, 414}) {
    for (const auto& c : cases) {
      ++questionId;
      SCOPED_TRACE(std::to_string(width) + " " + c.what);
      // The width is set before the window is made, so that home and the page opened over it are
      // laid out for that width.
      ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
      window = ui::Window::makeKeyWindowWithRoot(home);
      runPending();
      marketplace->withState([&](sim::MarketplaceState& state) {
        Json items = Json::array();
        // Option ids derive from the question's id: question 51 gets 5101 to 5104. The tap on D at
        // the end of the round is checked against the same sum.
        for (std::size_t i = 0; i < c.answers.size(); ++i)
          items.push_back({{"Id", questionId * 100 + 1 + static_cast<int>(i)}, {"Instruction", c.answers[i]}});
        state.collection("questionnaires") = Json::array(
            {{{"Id", questionId}, {"CategoryId", 1}, {"Name", c.question}, {"InvestigationItemInfos", items}}});
      });
      auto screen = open();
      ASSERT_TRUE(screen);
      // Lays out everything now, since the checks below read frames.
      ui::Window::layoutAndDisplayAll();
      using namespace page;
      auto panel = screen->QAView.lock();
      auto question = screen->questionLabel.lock();
      ASSERT_EQ(question->text(), c.question);
      EXPECT_EQ(cutOf(*question), "") << "the question";
      EXPECT_TRUE(within(*question, *panel)) << "the question lies in the panel";
      // The lower edge of the last view checked. It is carried down from the question through the
      // answers to the progress, in window coordinates so that views with different parents can be
      // compared.
      double above = inWindow(*question).maxY();
      for (std::size_t i = 0; i < c.answers.size(); ++i) {
        auto& button = *screen->answerArr[i];
        const std::string about = button.name() + " \"" + button.currentTitle() + "\"";
        ASSERT_FALSE(button.isHidden()) << about;
        EXPECT_EQ(button.currentTitle(), std::string(1, static_cast<char>('A' + i)) + " 、 " + c.answers[i]);
        // cutOf names the part of a text that does not fit its box; an empty result means that it
        // shows whole.
        EXPECT_EQ(cutOf(*titleBoxOf(button)), "") << about;
        EXPECT_TRUE(within(button, *panel)) << about << " lies in the panel";
        EXPECT_GE(inWindow(button).minY(), above) << about << " starts below what is above it";
        above = inWindow(button).maxY();
      }
      auto count = screen->itemCountLab.lock();
      EXPECT_GE(inWindow(*count).minY(), above) << "the progress below the answers";
      EXPECT_TRUE(within(*count, *panel));
      // True for the short texts only; the long ones may reach below the first screen and are
      // scrolled to instead.
      if (c.question.size() < kLongQuestion.size()) {
        EXPECT_TRUE(within(inWindow(*panel), pageOf(*panel)))
            << "short texts show on the first screen: the panel " << rectText(inWindow(*panel)) << " on the page "
            << rectText(pageOf(*panel));
      }
      // Scrolling moves the views within the window, so this comes after all the position checks
      // above.
      for (const auto& view : {std::static_pointer_cast<ui::View>(question),
                               std::static_pointer_cast<ui::View>(screen->answerArr.back()),
                               std::static_pointer_cast<ui::View>(count)})
        EXPECT_TRUE(shownOnceScrolledTo(*view)) << view->name() << " " << rectText(inWindow(*view));

      // The last answer is tapped as a finger reaches it; the thank-you page then shows from its top.
      auto tapped = ui::Driver::tap("DanswerBtn");
      ASSERT_TRUE(tapped.ok) << tapped.error;
      settle();
      EXPECT_EQ(received(kAnswer).back()["InvestigationItemId"], questionId * 100 + 4);
      ASSERT_EQ(shown(*screen), "太棒了，问卷提交成功，么么哒");
      ui::Window::layoutAndDisplayAll();
      auto thanks = screen->bgView->label.lock();
      // Reaching D may have left the page scrolled down, so the thank-you text is checked against
      // the visible page, not just for its words.
      EXPECT_TRUE(within(inWindow(*thanks), pageOf(*thanks))) << "the thank-you text on the screen";
      // Closing the page lets the next round open a new one at its own width and with its own
      // question.
      home->dismissViewControllerAnimated(false);
      settle();
    }
  }
}

}  // namespace
}  // namespace vorn::test
