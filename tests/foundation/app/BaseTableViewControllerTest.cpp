/*
 * Drives table-based screens through a navigation stack or a presented flow and checks what they
 * leave in the bars, the refresh controls, the progress overlay, the page log and the request
 * manager. Each test starts an action, lets pending work run, and only then reads the outcome,
 * because appearing, leaving and refreshing take effect through that work. The overlay, the
 * analytics log and the login centre are shared objects, so state set in one step is still there
 * for the next unless it is cleared.
 */
#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/NetRequestManage.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"
#include "support/PagedList.h"
#include "support/Settle.h"

namespace vorn::test {
namespace {

// A paged list on the table base, holding to the contract of the two flags.
class PagedListScreen : public ListeningTableScreen {
 public:
  // The page requests in the order they were made; the tests compare the whole list, so a repeated
  // or refused load shows up as well as a missing one.
  std::vector<std::string> requests;
  void viewDidLoad() override {
    ListeningTableScreen::viewDidLoad();
    // The blocks outlive this call, so they hold the screen weakly: a strong capture would let the
    // screen's own refresh controls keep it alive. Once the screen is gone, lock() gives null and
    // the block does nothing.
    std::weak_ptr<PagedListScreen> weak = shared(this);
    creatRefreshViewWithHeaderCallBack(
        [weak] {
          if (auto self = weak.lock()) self->headerBlock();
        },
        [weak] {
          if (auto self = weak.lock()) self->footerBlock();
        });
  }
  void headerBlock() { pullDownPage(*this); }
  void footerBlock() { loadMorePage(*this); }
};

class BaseTableViewControllerTest : public ScreensTest {};

TEST_F(BaseTableViewControllerTest, SectionHeadersAreTwelvePointsAndTouchesReachTheKeyboardHook) {
  auto screen = std::make_shared<ListeningTableScreen>();
  homeNav->pushViewController(screen, false);
  runPending();
  auto table = screen->tableView();
  // Header rectangles come from layout, so it is forced before they are read.
  table->layoutIfNeeded();
  for (long section = 0; section < screen->sections; ++section) {
    SCOPED_TRACE(section);
    // The height is checked twice, as the screen's answer to the table and as the space the table
    // then gave it.
    EXPECT_EQ(screen->heightForHeaderInSection(*table, section), 12);
    EXPECT_EQ(table->rectForHeaderInSection(section).height(), 12);
  }

  // A touch on the table below its rows, taken by no control.
  std::string error;
  ASSERT_TRUE(table->tapAt({160, 500}, &error)) << error;
  EXPECT_EQ(screen->keyboardHides, 1);
}

TEST_F(BaseTableViewControllerTest, TheRefreshControlsRunTheirBlocksAndEndTogether) {
  auto screen = std::make_shared<PagedListScreen>();
  homeNav->pushViewController(screen, false);
  runPending();
  auto table = screen->tableView();
  ASSERT_TRUE(table->refreshHeader());
  ASSERT_TRUE(table->refreshFooter());

  table->refreshHeader()->beginRefreshing();
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"page 1"});
  // The pull-down has not been ended yet, so this load-more must be refused: the list stays at one
  // entry and the footer stops by itself.
  table->refreshFooter()->beginRefreshing();
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"page 1"}) << "no load-more during a pull-down";
  EXPECT_FALSE(table->refreshFooter()->isRefreshing());

  // No reply arrives in this test, so it ends the refresh by hand; one call clears both flags and
  // stops the header.
  screen->endRefreshing();
  EXPECT_FALSE(screen->isRefreshing);
  EXPECT_FALSE(screen->isLoadMore);
  EXPECT_FALSE(table->refreshHeader()->isRefreshing());

  // The same gesture as before now gets through because the flags are down, and the list grows
  // from one entry to two.
  table->refreshFooter()->beginRefreshing();
  runPending();
  EXPECT_EQ(screen->requests, (std::vector<std::string>{"page 1", "next page"}));
  screen->endRefreshing();
  EXPECT_FALSE(table->refreshFooter()->isRefreshing());
}

TEST_F(BaseTableViewControllerTest, EndRefreshingWithoutControlsOnlyClearsTheFlags) {
  auto screen = std::make_shared<ListeningTableScreen>();
  homeNav->pushViewController(screen, false);
  runPending();
  // With no refresh controls to raise the flags, they are set by hand; ending must then cope with
  // a null header and footer.
  screen->isRefreshing = true;
  screen->isLoadMore = true;
  screen->endRefreshing();
  EXPECT_FALSE(screen->isRefreshing);
  EXPECT_FALSE(screen->isLoadMore);
  EXPECT_FALSE(screen->tableView()->refreshHeader());
  EXPECT_FALSE(screen->tableView()->refreshFooter());
}

TEST_F(BaseTableViewControllerTest, BarsItemsPagesAndCurrentScreenAsOnPlainScreens) {
  auto analytics = platform::outside::LocalAnalytics::shared();
  // Set before the push, so a screen that changed the translucency on appearing would be noticed.
  homeNav->navigationBar()->setTranslucent(true);

  // In a tab: no close item; pushed: the light bar with its line.
  auto pushed = std::make_shared<ListeningTableScreen>();
  homeNav->pushViewController(pushed, false);
  runPending();
  EXPECT_FALSE(pushed->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(homeNav->navigationBar()->backgroundImageForBarMetrics(ui::BarMetrics::Default)->fillColor(),
            ui::Color::rgb255(246, 246, 246));
  EXPECT_EQ(pushed->navigationBarline()->superview(), homeNav->navigationBar());
  EXPECT_TRUE(homeNav->navigationBar()->isTranslucent()) << "table screens leave the translucency alone";
  EXPECT_EQ(GlobalCoordinator::sharedInstance()->currentController.lock(), pushed);

  // Leaving takes the shared overlay's activity with it: what it waited for went with the screen.
  ui::ProgressOverlay::show();
  homeNav->popViewControllerAnimated(false);
  runPending();
  EXPECT_FALSE(pushed->navigationBarline()->superview());
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
  runPending();

  // The first screen of a modal flow: the close item, which dismisses.
  auto modal = std::make_shared<ListeningTableScreen>();
  // Watches the screen without owning it. The test drops its own references, first the screen and
  // later the flow, so that expiry after the dismissal shows nothing else kept it.
  std::weak_ptr<ListeningTableScreen> weak = modal;
  auto nav = presentFlow(modal);
  modal.reset();
  auto close = weak.lock()->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(close && close->image());
  EXPECT_EQ(close->image()->name(), "Button_CloseBold");
  ASSERT_TRUE(close->tap());
  nav.reset();
  runPending();
  EXPECT_TRUE(weak.expired());

  // The log starts with the home screen, already showing before the push. Each move then adds an
  // end and a begin: push, pop, present and dismiss give eight entries after the first, nine in
  // all.
  EXPECT_EQ(
      analytics->pageCalls(),
      (std::vector<std::string>{"begin ListeningScreen", "end ListeningScreen", "begin ListeningTableScreen",
                                "end ListeningTableScreen", "begin ListeningScreen", "end ListeningScreen",
                                "begin ListeningTableScreen", "end ListeningTableScreen", "begin ListeningScreen"}));
}

// The shared overlay's activity goes with a table screen that leaves, popped or dismissed with its
// flow; one covered by the next screen keeps it, and a text the overlay shows stays for its time.
TEST_F(BaseTableViewControllerTest, TheSharedActivityGoesWithTheScreenThatLeaves) {
  struct Case {
    const char* what;
    bool text;     // the overlay shows an error's text rather than an activity
    bool flow;     // the screen is the first of a presented flow, which is dismissed
    bool covered;  // another screen is pushed over it rather than it leaving
    // Whether the overlay should still be visible once the move has finished.
    bool stays;
  };
  const Case cases[] = {
      {"popped while it waits", false, false, false, false},
      {"dismissed with its flow while it waits", false, true, false, false},
      {"covered by the next screen while it waits", false, false, true, true},
      {"popped while an error shows", true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This reference lasts until the end of the round, so the overlay has to go because the screen
    // left, not because it was destroyed.
    auto screen = std::make_shared<ListeningTableScreen>();
    std::shared_ptr<ui::NavigationController> flow;
    if (c.flow) {
      flow = presentFlow(screen);
    } else {
      homeNav->pushViewController(screen, false);
      runPending();
    }
    if (c.text) ui::ProgressOverlay::showErrorWithStatus("出错了");
    else ui::ProgressOverlay::show();
    if (c.covered) {
      homeNav->pushViewController(std::make_shared<ListeningTableScreen>(), false);
    } else if (c.flow) {
      flow->dismissViewControllerAnimated(false);
    } else {
      homeNav->popViewControllerAnimated(false);
    }
    runPending();
    EXPECT_EQ(ui::ProgressOverlay::isVisible(), c.stays);
    // Clears up for the next row: a text or a covered screen's activity is still showing, and the
    // covered row leaves two screens above the root.
    ui::ProgressOverlay::dismiss();
    homeNav->popToRootViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(BaseTableViewControllerTest, AReleasedTableScreenHearsNoLoginsAndItsRequestsEnd) {
  startMarketplace();
  // Holds the reply back, so the request is still in flight when its screen goes.
  auto hold = marketplace->holdNext("zamet.test.echo");
  // Kept outside the screen, so what was heard can still be read after the screen is destroyed.
  auto heard = std::make_shared<Heard>();
  auto screen = std::make_shared<ListeningTableScreen>(heard);
  homeNav->pushViewController(screen, false);
  runPending();
  int successes = 0, failures = 0;
  auto request = startEcho(&successes, &failures);
  screen->addRequestManangerWithModel(request);
  const std::string owner = request->identifier;
  // Waits until the request has arrived and is held; leaving sooner would not test a request under
  // way.
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));

  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken("t-1", "buyer", "1001");
  // Proves the screen does hear logins while alive, which gives the unchanged list further down
  // its meaning.
  EXPECT_EQ(heard->login, std::vector<unsigned>{0});

  std::weak_ptr<ListeningTableScreen> weak = screen;
  // Dropped before the pop, leaving the navigation stack to let go of the screen last.
  screen.reset();
  homeNav->popViewControllerAnimated(false);
  runPending();
  ASSERT_TRUE(weak.expired());
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic.count(owner), 0u);
  // Logging out and in again with a new token gives a listener that was left behind something to
  // hear; the list must still hold its single entry.
  NetCenter::defaultCenter()->LoginOut();
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken("t-2", "buyer", "1001");
  EXPECT_EQ(heard->login, std::vector<unsigned>{0});
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  // Gives a late callback time to run after the reply is let go, so the zero below means neither
  // block was called, not that it was read too early.
  ASSERT_TRUE(settleRunLoop());
  EXPECT_EQ(successes + failures, 0);
}

}  // namespace
}  // namespace vorn::test
