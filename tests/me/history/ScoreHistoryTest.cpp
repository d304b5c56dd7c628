/*
 * Checks the score history: paging, the page kept between visits, and how a row words its amount
 * and time. The screen fetches its first page on arrival, appends the next when the footer is
 * pulled, and keeps the last page received in the user defaults, marked with the user it belongs
 * to. The row test needs no screen: it gives models to cells directly under a fixed clock and time
 * zone.
 */
#include <memory>
#include <string>

#include "me/history/ScoreDetailCell.h"
#include "me/history/ScoreViewController.h"
#include "me/requests/NetScoreDetailModel.h"
#include "session/SessionFixture.h"
#include "platform/core/Calendar.h"
#include "platform/core/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

using platform::Json;

class ScoreHistoryTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The rows show local times, so the zone is fixed: 09:05+0800 would read differently on a
    // machine set to another zone.
    platform::TimeZone::setDefaultTimeZone("Asia/Shanghai");
    logIn("10001");
  }
  void TearDown() override {
    // The window owns the screen through its navigation controller and is let go before the
    // session underneath is torn down.
    window.reset();
    platform::TimeZone::resetDefaultTimeZone();
    SessionTest::TearDown();
  }
  std::shared_ptr<ScoreViewController> show() {
    auto screen = std::make_shared<ScoreViewController>();
    window = ui::Window::makeKeyWindowWithRoot(ui::NavigationController::withRoot(screen));
    settle();
    return screen;
  }
  std::shared_ptr<ui::Window> window;
};

TEST_F(ScoreHistoryTest, TheFirstPageAndTheTotalArriveAndPullingUpAppendsTheNextPage) {
  auto screen = show();
  EXPECT_EQ(screen->allCreditLabel.lock()->text(), "320");
  // The user's 25 entries come as a full page of 20 and a rest of 5, after which loadMore is
  // false.
  ASSERT_EQ(screen->dataArray.size(), 20u);
  EXPECT_FALSE(screen->isRefreshing);
  screen->tableView.lock()->refreshFooter()->beginRefreshing();
  settle();
  EXPECT_EQ(screen->dataArray.size(), 25u);
  EXPECT_FALSE(screen->loadMore);
  // The next visit shows the kept (last) page at once.
  window.reset();
  auto again = std::make_shared<ScoreViewController>();
  again->view();
  // There is no settle() after view(), so these 5 rows are the kept ones and not a new answer; a
  // fresh first page would have 20.
  EXPECT_EQ(again->dataArray.size(), 5u);
}

TEST_F(ScoreHistoryTest, AnotherUsersKeptPageIsNotShown) {
  // The kept page carries user 10002 while 10001 is logged in, so it must be passed over.
  platform::UserDefaults::standard()->setObject(
      platform::Value(Json{{"UserID", "10002"}, {"BizResult", Json::array({{{"Score", 5}}})}}), NetScoreDetailModel::kCacheKey);
  auto screen = std::make_shared<ScoreViewController>();
  screen->view();
  EXPECT_TRUE(screen->dataArray.empty());
}

TEST_F(ScoreHistoryTest, RowsShowAmountsAndTimesByHowFarBackTheyLie) {
  clock().set(platform::Calendar::current().dateFromComponents({2026, 6, 20, 12, 0, 0}).seconds);
  struct Case {
    Json score;
    const char* time;
    const char* amount;
    const char* shownTime;
  };
  // Seen from noon on 20 June 2026: the same day shows the hour, the same year shows month and day
  // without leading zeros, and an earlier year shows the full date. Only a positive amount gets a
  // sign added; 0 stays bare.
  const Case cases[] = {{5, "2026-06-20T09:05:00+0800", "+5", "09:05"},
                        {-10, "2026-03-03T10:00:00+0800", "-10", "3-3"},
                        {0, "2025-12-01T10:00:00+0800", "0", "2025-12-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    auto model = std::make_shared<ScoreDetailModel>();
    model->Score = c.score;
    model->ScoreType = 3;
    model->ScoreChangeDateTime = c.time;
    auto cell = std::make_shared<ScoreDetailCell>();
    cell->setModel(model);
    EXPECT_EQ(cell->scoreLabel.lock()->text(), c.amount);
    EXPECT_EQ(cell->timeLabel.lock()->text(), c.shownTime);
    EXPECT_EQ(cell->titleLabel.lock()->text(), "签到");
  }
}

}  // namespace
}  // namespace vorn::test
