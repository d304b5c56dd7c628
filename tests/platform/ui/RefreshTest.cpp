/*
 * Exercises a table's pull-down header and load-more footer on a list screen that keeps a record
 * of its page requests. A gesture or beginRefreshing() starts a control, the control's block runs
 * on a later turn of the loop, and the block asks for a page. The test then plays the server's
 * reply by calling the screen's endRefreshing(). That is why runPending() comes between starting a
 * control and reading the requests or flags.
 */
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"
#include "support/PagedList.h"

namespace {

// A paged list holding to the contract of the two flags: a pull-down and a load-more never
// overlap; each request's end clears both and stops both controls.
class ListScreen : public ui::TableViewController {
 public:
  // Nothing in this class sets the two flags or adds to requests. That is left to pullDownPage()
  // and loadMorePage(), which receive the screen itself, so these members are public.
  bool isRefreshing = false;
  bool isLoadMore = false;
  long rows = 20;
  std::vector<std::string> requests;

  void viewDidLoad() override {
    // A strong pointer in either block would close a circle from screen to table to control to
    // block and back, and the screen would never be freed. Locking also makes a block that runs
    // after the screen has gone do nothing.
    auto weak = std::weak_ptr<ListScreen>(shared(this));
    // The footer first, then the header, each holding the screen weakly.
    tableView()->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weak] {
      if (auto self = weak.lock()) self->footerBlock();
    }));
    tableView()->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
      if (auto self = weak.lock()) self->headerBlock();
    }));
  }
  void headerBlock() { vorn::test::pullDownPage(*this); }
  void footerBlock() { vorn::test::loadMorePage(*this); }
  // Clears both flags and ends both controls whichever request was running, so it may also be
  // called when only one is active. The flags go first, so code run by ending a control finds
  // neither set. The null checks let a test remove the footer and still call this.
  void endRefreshing() {
    isLoadMore = false;
    isRefreshing = false;
    if (auto h = tableView()->refreshHeader()) h->endRefreshing();
    if (auto f = tableView()->refreshFooter()) f->endRefreshing();
  }
  long numberOfRowsInSection(ui::TableView&, long) override { return rows; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    // A new cell gets the same identifier that is asked for above, so it can be reused later. The
    // text is set on every pass because a reused cell still carries another row's.
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell");
    cell->textLabel()->setText("订单 " + std::to_string(ip.row));
    return cell;
  }
};

class RefreshTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<ListScreen>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    // By the end of the set-up viewDidLoad() must have run, since the tests use the header and
    // footer without checking for null.
    runPending();
    table = screen->tableView();
  }
  std::shared_ptr<ListScreen> screen;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TableView> table;
};

TEST_F(RefreshTest, APullPastTheHeaderRefreshesAndHoldsTheContentDownUntilTheEnd) {
  // 30 points is too short a pull to start the header, while the 120 further down is enough.
  ASSERT_TRUE(table->drag({0, 30}));
  runPending();
  EXPECT_EQ(table->refreshHeader()->state(), ui::RefreshState::Idle) << "a short pull springs back";
  EXPECT_EQ(table->contentOffset().y, 0);

  ASSERT_TRUE(table->drag({0, 120}));
  EXPECT_TRUE(table->refreshHeader()->isRefreshing());
  EXPECT_TRUE(screen->requests.empty()) << "the block runs once the header has slid into place";
  // A negative offset means the content sits below the table's top edge, here by exactly the
  // header's height, leaving it in view while the request runs.
  EXPECT_EQ(table->contentOffset().y, -ui::RefreshHeader::kHeight);
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"page 1"});
  EXPECT_TRUE(screen->isRefreshing);
  auto lines = ui::Renderer::renderLines();
  EXPECT_EQ(lines[1], "  Table tableView 20 rows");
  EXPECT_EQ(lines[2], "    RefreshHeader \"正在刷新数据中...\" refreshing");

  screen->endRefreshing();
  EXPECT_FALSE(table->refreshHeader()->isRefreshing());
  // Ending must undo both the offset and the top inset, or a gap would stay above the first row.
  // It also records the time of the update.
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(table->contentInset().top, 0);
  EXPECT_TRUE(table->refreshHeader()->lastUpdatedTime());
}

TEST_F(RefreshTest, DraggingTheEndIntoViewLoadsMoreUntilThereIsNoMore) {
  ASSERT_TRUE(ui::Driver::swipe("tableView", "up", 200));
  runPending();
  EXPECT_TRUE(screen->requests.empty()) << "20 rows of 44 points: the end is not in view yet";
  // The swipes add up. The rows are 20 * 44 = 880 points tall; 200 points leave their end out of
  // view, and 300 more, 500 in all, bring it in.
  ASSERT_TRUE(ui::Driver::swipe("tableView", "up", 300));
  EXPECT_TRUE(table->refreshFooter()->isRefreshing());
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"next page"});
  EXPECT_NE(ui::Renderer::render().find("    RefreshFooter \"正在加载更多的数据...\" refreshing\n"), std::string::npos);

  screen->endRefreshing();
  // The footer is ended normally first and then marked as exhausted. From then on, reaching the
  // end asks for nothing, so the count of requests stays at 1.
  table->refreshFooter()->endRefreshingWithNoMoreData();
  ASSERT_TRUE(ui::Driver::swipe("tableView", "up", 100));
  runPending();
  EXPECT_EQ(screen->requests.size(), 1u);
  EXPECT_NE(ui::Renderer::render().find("RefreshFooter \"已经全部加载完毕\" no-more-data"), std::string::npos);
}

TEST_F(RefreshTest, ThePullDownAndTheLoadMoreNeverOverlap) {
  // A load-more is running when the user pulls down: the header ends at once, nothing is asked.
  table->refreshFooter()->beginRefreshing();
  runPending();
  ASSERT_TRUE(screen->isLoadMore);
  // The pull does start the header, but its block finds the load-more running. The request list
  // must therefore stay as it was and isRefreshing must stay false.
  ASSERT_TRUE(ui::Driver::swipe("tableView", "down", 150));
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"next page"});
  EXPECT_FALSE(table->refreshHeader()->isRefreshing());
  EXPECT_FALSE(screen->isRefreshing);

  // The mirror image.
  screen->endRefreshing();
  table->refreshHeader()->beginRefreshing();
  runPending();
  // The footer is started while the header's request is still open. Its block has to end it again
  // without a request, so only "page 1" joins the "next page" left from the first half.
  table->refreshFooter()->beginRefreshing();
  runPending();
  EXPECT_EQ(screen->requests, (std::vector<std::string>{"next page", "page 1"}));
  EXPECT_FALSE(table->refreshFooter()->isRefreshing());
  EXPECT_TRUE(screen->isRefreshing);
  EXPECT_FALSE(screen->isLoadMore);

  screen->endRefreshing();
  EXPECT_FALSE(screen->isRefreshing || screen->isLoadMore);
  EXPECT_FALSE(table->refreshHeader()->isRefreshing() || table->refreshFooter()->isRefreshing());
}

TEST_F(RefreshTest, ATapOnTheFooterLoadsMoreAndRemovingItGivesItsRoomBack) {
  // Three rows of 44 points take 132, so the footer is on the screen without scrolling and can be
  // tapped by the text it shows.
  screen->rows = 3;
  table->reloadData();
  runPending();
  // The footer makes room for itself through the bottom inset, which has to return to 0 once it is
  // removed.
  EXPECT_EQ(table->contentInset().bottom, ui::RefreshFooter::kHeight);
  ASSERT_TRUE(ui::Driver::tap("点击或上拉加载更多"));
  runPending();
  EXPECT_EQ(screen->requests, std::vector<std::string>{"next page"});
  screen->endRefreshing();
  table->setRefreshFooter(nullptr);
  EXPECT_EQ(table->contentInset().bottom, 0);
  screen->endRefreshing();  // without a footer: only the flags and the header
}

}  // namespace
