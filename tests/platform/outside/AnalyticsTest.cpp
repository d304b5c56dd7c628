/*
 * Drives the local analytics service through its shared instance and reads back what it kept. Page
 * views pair a beginning with an end by page name and take their times from the test's clock,
 * while the start, the version and the events go into one list of records in call order.
 */
#include <gtest/gtest.h>

#include "platform/outside/Analytics.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

class AnalyticsTest : public AppTest {};

TEST_F(AnalyticsTest, PagesAreTimedFromTheirBeginningToTheirEnd) {
  auto analytics = platform::outside::LocalAnalytics::shared();
  EXPECT_EQ(platform::outside::Analytics::shared(), analytics);
  analytics->beginLogPageView("HomeViewController");
  clock().advance(5);
  analytics->beginLogPageView("OrderDetailViewController");
  clock().advance(12);
  analytics->endLogPageView("OrderDetailViewController");
  analytics->endLogPageView("SearchViewController");

  const auto& pages = analytics->pageViews();
  // The two beginnings make two entries, in the order they began; the end for the search page adds
  // none.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(pages[0].end) << "still shown";
  ASSERT_TRUE(pages[1].end);
  // Begun at 5 seconds and ended at 17, so 12 seconds long.
  EXPECT_EQ(*pages[1].end - pages[1].begin, 12);
  EXPECT_EQ(analytics->unmatchedEnds(), 1) << "an end without a beginning times nothing";
}

TEST_F(AnalyticsTest, StartAndEventsAreRecordedInOrder) {
  auto analytics = platform::outside::LocalAnalytics::shared();
  EXPECT_FALSE(analytics->isStarted());
  analytics->startWithAppkey("app-key", 1, "");
  analytics->setAppVersion("2.3.0");
  analytics->event("loginOut");
  analytics->event("kUMTabelBarIndex", "2");
  EXPECT_TRUE(analytics->isStarted());
  EXPECT_EQ(analytics->eventIds(), (std::vector<std::string>{"loginOut", "kUMTabelBarIndex"}));
  const auto& records = analytics->records();
  // The start and the version are records too, so the two events sit at indexes 2 and 3, while
  // eventIds lists the events alone.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, "start");
  EXPECT_EQ(records[0].reportPolicy, 1);
  EXPECT_EQ(records[1].name, "2.3.0");
  EXPECT_EQ(records[3].label, "2");

  analytics->clear();
  EXPECT_TRUE(analytics->records().empty());
}

}  // namespace
}  // namespace vorn::test
