// The feedback screen against the feedback service of the local marketplace: the thread fetched
// on arrival and every 5 seconds while on top, entries sent and answered by the service desk, a
// failed post, the input bar, and how an entry's time reads.
#include <algorithm>
#include <memory>
#include <string>

#include "foundation/app/HandOver.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "me/feedback/MeUMFeedBackController.h"
#include "me/feedback/NetRestDoFeedBackModel.h"
#include "me/feedback/UMFeedBackCell.h"
#include "platform/core/Calendar.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Feedback.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/FeedbackService.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

using platform::Json;

// The fixture drives the real screen through storyboard scenes and reads two sides afterwards:
// what the screen shows (rows, input text, bar height) and what the local service logged in
// calls(). The counts are totals since the service was installed, so the fetch made on arrival is
// part of them.
class FeedbackTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerFeedbackScenes();
    // The service is shared, and the screen talks to it as soon as it opens, so the key has to be
    // set before open().
    platform::outside::FeedbackService::shared()->setAppkey("feedback-key");
  }
  std::shared_ptr<MeUMFeedBackController> open() {
    present(sceneNamed("MyVorn", "MeUMFeedBackController"));
    settle();
    return top<MeUMFeedBackController>();
  }
  static std::shared_ptr<platform::outside::LocalFeedbackService> service() {
    return platform::outside::LocalFeedbackService::installed();
  }
  // Counts log entries by name, whatever became of the call; a test that waits for refreshes must
  // add the one fetch made on arrival.
  static long fetches() {
    const auto& calls = service()->calls();
    return static_cast<long>(std::count(calls.begin(), calls.end(), "fetch"));
  }
  static long posts() {
    const auto& calls = service()->calls();
    return static_cast<long>(std::count(calls.begin(), calls.end(), "post"));
  }
  // Typing adds to what the field already holds: "一" and then "二" leaves "一二". Focus is taken only
  // when the field lacks it, so a second call goes on in the same editing session. A failed
  // assertion here leaves this helper alone and the test carries on, as it does for any ASSERT in
  // a void function.
  void write(MeUMFeedBackController& screen, const std::string& text) {
    auto input = screen.inputTextView.lock();
    if (!input->isFirstResponder()) input->becomeFirstResponder();
    std::string error;
    ASSERT_TRUE(input->typeText(text, &error)) << error;
    runPending();
  }
  // The rows as "who: text".
  static std::vector<std::string> rows(MeUMFeedBackController& screen) {
    std::vector<std::string> out;
    auto table = screen.tableView.lock();
    // The thread is laid out as one section per entry with a single row in it, so the section
    // count is the number of entries and the row index is always 0.
    for (long section = 0; section < table->numberOfSections(); ++section) {
      auto cell = std::dynamic_pointer_cast<UMFeedBackCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, section)));
      out.push_back(cell->FBTypeLabel.lock()->text() + ": " + cell->FBMessageLabel.lock()->text());
    }
    return out;
  }
  // The service keeps back its answer to the next post, so that the screen is seen while it waits.
  sim::Hold holdNextPostBack() { return holdNext("/feedback/post"); }
  // Writes the reply straight into the marketplace's state, addressed by this installation's id,
  // so the screen learns of it only by fetching. The time is the test clock's seconds times 1000,
  // that is milliseconds. An empty result from reply() fails the test.
  void deskAnswers(const std::string& text) {
    const std::string device = service()->installationId();
    marketplace->withState([&](sim::MarketplaceState& state) {
      ASSERT_FALSE(sim::feedback::reply(state, device, text, clock().now() * 1000).empty());
    });
  }
};

TEST_F(FeedbackTest, AnEmptyThreadShowsNoRowsAndWritesNoCount) {
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(fetches(), 1);
  EXPECT_EQ(screen->tableView.lock()->numberOfSections(), 0);
  // For an empty thread the stored count stays absent; a stored 0 would fail this check.
  EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("UMFeedBackMessageCount").isNil());
  EXPECT_EQ(screen->navigationItem()->title(), "意见反馈");
}

TEST_F(FeedbackTest, AnEntryShowsOnceTheServiceHasItAndTheDesksAnswerWithinFiveSeconds) {
  auto screen = open();
  write(*screen, "发货太慢了");
  // The hold has to be in place before the tap, or the answer could arrive before the waiting
  // state is looked at.
  auto hold = holdNextPostBack();
  tap("sendButton");
  ASSERT_TRUE(held(hold));
  EXPECT_FALSE(screen->sendButton.lock()->isEnabled()) << "one post at a time";
  EXPECT_EQ(screen->inputTextView.lock()->text(), "发货太慢了") << "the text stays until the service has it";
  hold.release();
  settle();
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"我的意见: 发货太慢了"}));
  EXPECT_EQ(screen->inputTextView.lock()->text(), "");
  EXPECT_EQ(screen->inputViewLayoutH, MeUMFeedBackController::kInputBarHeight);
  EXPECT_TRUE(screen->sendButton.lock()->isEnabled());
  // The count follows the entries in the thread, the desk's included: 1 after the user's own entry
  // and 2 once the reply has been fetched.
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("UMFeedBackMessageCount"), 1);

  deskAnswers("已为您催促卖家");
  // The reply is already at the service, so only the refresh can bring it. 4.9 seconds stays short
  // of the 5-second period, and the further 0.2 makes 5.1, just past it.
  clock().advance(4.9);
  settle();
  EXPECT_EQ(rows(*screen).size(), 1u);
  clock().advance(0.2);
  settle();
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"我的意见: 发货太慢了", "客服回复: 已为您催促卖家"}));
  EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("UMFeedBackMessageCount"), 2);
}

TEST_F(FeedbackTest, AFailedPostKeepsTheTypedTextAndSaysSo) {
  auto screen = open();
  sim::Fault down;
  down.httpStatus = 500;
  // The fault covers one post only, so the second tap below gets through without the fault being
  // removed.
  down.times = 1;
  marketplace->setFault("/feedback/post", down);
  write(*screen, "第一次");
  tap("sendButton");
  settle();
  EXPECT_EQ(warning(), "发送失败，请稍后再试");
  EXPECT_EQ(screen->inputTextView.lock()->text(), "第一次");
  EXPECT_TRUE(screen->sendButton.lock()->isEnabled());
  EXPECT_TRUE(rows(*screen).empty());

  tap("sendButton");
  settle();
  // The failed post is in the log too: one refused and one accepted make 2, while the thread holds
  // a single entry.
  EXPECT_EQ(posts(), 2);
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"我的意见: 第一次"}));
  EXPECT_EQ(screen->inputTextView.lock()->text(), "");
}

TEST_F(FeedbackTest, TextTypedWhileAPostIsOnItsWayStays) {
  auto screen = open();
  write(*screen, "一");
  auto hold = holdNextPostBack();
  tap("sendButton");
  ASSERT_TRUE(held(hold));
  // The field now differs from the text that was posted. When the answer comes the field is left
  // whole, so it reads "一二", with the "一" that was already sent still in it.
  write(*screen, "二");
  EXPECT_FALSE(screen->sendButton.lock()->isEnabled());
  // The handler is called directly because a disabled button would swallow a tap; this checks that
  // the handler itself refuses while a post is waiting.
  screen->sendButtonClick(*screen->sendButton.lock());  // still waiting: nothing more is posted
  hold.release();
  settle();
  EXPECT_EQ(posts(), 1);
  EXPECT_EQ(rows(*screen), (std::vector<std::string>{"我的意见: 一"}));
  EXPECT_EQ(screen->inputTextView.lock()->text(), "一二");
}

TEST_F(FeedbackTest, AnEmptyTextIsNotSent) {
  auto screen = open();
  tap("sendButton");
  settle();
  EXPECT_EQ(posts(), 0);
}

TEST_F(FeedbackTest, TheInputBarGrowsWithTheTextUntilItPassesSeventyPointsAndShrinksWhenEmptied) {
  auto screen = open();
  auto input = screen->inputTextView.lock();
  write(*screen, "一行");
  // The bar is the text's content height plus 8 points, as long as the growth limit has not been
  // passed.
  EXPECT_EQ(screen->inputViewLayoutH, input->contentHeight() + 8);
  double last = screen->inputViewLayoutH;
  // Twelve long pieces are more than enough to pass the limit. Each step may leave the height as
  // it is, but must not lower it.
  for (int line = 0; line < 12; ++line) {
    write(*screen, "这是很长的一段意见，会一直写到好几行");
    EXPECT_GE(screen->inputViewLayoutH, last);
    last = screen->inputViewLayoutH;
  }
  EXPECT_GT(last, MeUMFeedBackController::kInputBarGrowthLimit);
  // The step that crosses the limit is still applied, so the bar ends somewhat above it. With the
  // limit at 70 the height must lie between 70 and 110, far less than all the text would need.
  EXPECT_LT(last, MeUMFeedBackController::kInputBarGrowthLimit + 40) << "it stops once past 70";
  std::string error;
  ASSERT_TRUE(input->deleteAll(&error)) << error;
  runPending();
  EXPECT_EQ(screen->inputViewLayoutH, MeUMFeedBackController::kInputBarHeight);
}

// The bar's bottom distance is the full keyboard height while the field has focus, and has to
// return to exactly 0 when focus is given up.
TEST_F(FeedbackTest, TheBarRidesAboveTheKeyboard) {
  auto screen = open();
  screen->inputTextView.lock()->becomeFirstResponder();
  runPending();
  EXPECT_EQ(screen->inputViewBottomLayout, ui::Keyboard::frame().height());
  screen->inputTextView.lock()->resignFirstResponder();
  runPending();
  EXPECT_EQ(screen->inputViewBottomLayout, 0);
}

TEST_F(FeedbackTest, TheThreadIsFetchedOnlyWhileTheScreenIsOnTop) {
  auto screen = open();
  clock().advance(5);
  settle();
  EXPECT_EQ(fetches(), 2);
  flow()->pushViewController(std::make_shared<ui::ViewController>(), false);
  runPending();
  // 20 seconds would be four refreshes if the timer ran on under the pushed screen, so an
  // unchanged count shows that it stopped.
  clock().advance(20);
  settle();
  EXPECT_EQ(fetches(), 2) << "covered: no refresh";
  flow()->popViewControllerAnimated(false);
  runPending();
  clock().advance(5);
  settle();
  // Coming back and the 5 seconds after it add one fetch together, from 2 to 3; a second timer
  // left running would add more.
  EXPECT_EQ(fetches(), 3);
}

// timeText is given both the entry's date and "now", so the cases need no test clock. Counted back
// from noon on 20 March 2026, 2 days is 18 March, shown without a year, and 25 days is 23
// February, shown with its year although the year is the same.
TEST_F(FeedbackTest, AnEntrysTimeReadsByHowLongAgoItWasWritten) {
  const auto calendar = platform::Calendar::current();
  const platform::Date now = calendar.dateFromComponents({.year = 2026, .month = 3, .day = 20, .hour = 12});
  struct Case {
    double ago;
    const char* text;
  };
  const Case cases[] = {
      {30, "刚刚"},     {5 * 60, "5分钟前"},   {3 * 3600, "3小时前"},
      {2 * 86400, "3月18日"}, {25 * 86400, "2026年2月23日"}, {-90, "-1分钟前"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UMFeedBackCell::timeText(platform::Date{now.seconds - c.ago}, now), c.text);
  }
}

TEST_F(FeedbackTest, WithoutTheAppsKeyTheClientAnswersWithAnError) {
  // Replaces the service that SetUp gave a key with a new one that has none. It must happen before
  // open(), since the screen fetches on arrival; no request reaches the marketplace, and the page
  // still has its title and no rows.
  platform::outside::FeedbackService::install(std::make_shared<platform::outside::LocalFeedbackService>());
  auto screen = open();
  EXPECT_EQ(marketplace->requestCount(), 0u);
  EXPECT_EQ(screen->navigationItem()->title(), "意见反馈");
  EXPECT_TRUE(rows(*screen).empty());
}

// This request goes to the marketplace's own method rather than the feedback service. No user is
// logged in and the request's token is empty, yet the post succeeds and is stored. The device goes
// out as the text "2", the type as a number.
TEST_F(FeedbackTest, AnOpinionSentToTheMarketplaceItselfNeedsNoLogin) {
  auto request = NetRestDoBaseModel::create<NetRestDoFeedBackModel>();
  EXPECT_EQ(request->method, "Zamet.cbo.feedback.post");
  EXPECT_EQ(request->pamaToken, "");
  const auto params = NetRestDoFeedBackModel::getPamaInfoWithFeedBackType(3, "希望增加夜间模式");
  EXPECT_EQ(params["device"].stringValue(), "2");
  EXPECT_EQ(params["type"].intValue(), 3);
  auto outcome = run(request, params);
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(request->status.intValue(), 1);
  EXPECT_EQ(request->feedbackResult.stringValue(), "感谢您的反馈");
  marketplace->withState([](sim::MarketplaceState& state) {
    ASSERT_EQ(state.collection("feedbackposts").size(), 1u);
    EXPECT_EQ(state.collection("feedbackposts")[0]["Info"], "希望增加夜间模式");
  });
}

}  // namespace
}  // namespace vorn::test
