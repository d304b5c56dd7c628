/*
 * Checks the order lists against a simulated marketplace, from the request's parameters to the
 * rows, the paging and the screens that rows lead to. The group number 0 to 3 runs through it all:
 * it picks the status codes asked for, the cached rows and the look of a row. One fixture drives a
 * single list page with a recording delegate; a second builds on it and opens the whole screen
 * with its four groups. Pulling starts a request, and settle() has to follow before rows, page
 * number or cache can be checked.
 */
#include <cstdio>

#include "chat/ChatScenes.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/list/NetRestDoTradeGetModel.h"
#include "order/follow/list/OrderBgView.h"
#include "order/follow/list/OrderListCell.h"
#include "order/follow/list/OrderListView.h"
#include "order/follow/list/OrderViewController.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Storyboard.h"
#include "store/DBManger.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class OrderListTest : public OrderFollowTest {
 protected:
  // Writes each call down as a word and, where there is one, the order id, such as "pay DD1", so
  // one comparison covers both which call came and for which order.
  struct Reports : OrderListViewDelegate {
    std::vector<std::string> calls;
    void pushPayControllerWith(const std::shared_ptr<OrderListDataModel>& m) override { calls.push_back("pay " + m->Id.stringValue()); }
    void pushServerChatControllerWith(const std::shared_ptr<OrderListDataModel>& m) override {
      calls.push_back("chat " + m->Id.stringValue());
    }
    void pushOrderDetailControllerWith(const std::shared_ptr<OrderListDataModel>& m) override {
      calls.push_back("detail " + m->Id.stringValue());
    }
    void pushIndexController() override { calls.push_back("home"); }
  };

  // `count` more waiting orders of buyer01, created a day before the tests' moment.
  void addWaitingOrders(int count) {
    marketplace->withState([count](sim::MarketplaceState& state) {
      auto& orders = state.collection("orders");
      for (int i = 0; i < count; ++i) {
        char id[32], created[32];
        // The index fills the last two digits of the id and the minute: 7 gives DD2601140007 at
        // 08:07. Counts up to 60 keep the minutes valid and the ids distinct.
        std::snprintf(id, sizeof id, "DD26011400%02d", i);
        std::snprintf(created, sizeof created, "2026/01/14 08:%02d:00", i);
        orders.push_back({{"OrderId", id}, {"BuyerId", "10001"}, {"SellerId", "20012"}, {"OrderStatusValue", 0},
                          {"PayStatus", 0}, {"BasicType", 1}, {"ServiceType", 1}, {"Name", "金币"},
                          {"TotalPrice", "1.00"}, {"CreatedDate", created}});
      }
    });
  }
  // The group is set before configDataArray(), which fills the page from that group's cached rows.
  // No request is sent until a test pulls.
  std::shared_ptr<OrderListView> page(long long group) {
    auto list = OrderListView::make({0, 0, 320, 400});
    list->orderType = group;
    list->delegate = reports;
    list->configDataArray();
    return list;
  }
  static void pullDown(OrderListView& list) { list.tableView->refreshHeader()->beginRefreshing(); }
  static void pullUp(OrderListView& list) { list.tableView->refreshFooter()->beginRefreshing(); }
  static std::size_t cached(long long group) {
    // The count is returned right after the call, so this relies on the callback running before
    // getOrderListWithUserName() comes back. A failed read leaves 0 and looks the same as an empty
    // cache.
    std::size_t count = 0;
    DBManger::shareDBManager()->getOrderListWithUserName(std::string("buyer01"), group,
                                                        [&](DBManger::OrderRecords rows) { count = rows.size(); }, [] {});
    return count;
  }

  // All pages of one test report here, so a test that checks several cases clears the calls in
  // between.
  std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(OrderListTest, RequestParametersByGroupAndDateRange) {
  const platform::DateFormatter format("yyyy-MM-dd HH:mm:ss");
  const std::string now = format.stringFromDate(platform::Date::now());
  // 7776000 seconds are 90 days of 86400 seconds.
  const std::string ninetyDaysAgo = format.stringFromDate(platform::Date::now().addingTimeInterval(-7776000));
  // The group number is the index into these codes; group 1 covers two states and sends both,
  // joined by a bar.
  const char* codes[] = {"1", "2|3", "4", "5"};
  for (long long group = 0; group < 4; ++group) {
    // Size and page go in as numbers and come out as text, 10 and 3 as "10" and "3". The whole
    // dictionary is compared, so an extra or missing key fails too.
    const Json params = NetRestDoTradeGetModel::getPamaInfoDictWithOrderType(group, 10, 3).json();
    EXPECT_EQ(params, Json({{"oc", codes[group]}, {"ps", "10"}, {"p", "3"}, {"gm", ""}, {"ga", ""}, {"raceid", ""},
                            {"ts", ""}, {"ordertype", "buyer"}, {"mindate", ninetyDaysAgo}, {"maxdate", now}}));
  }
  // A stored start without an end is not used; with both, the stored range is sent.
  auto defaults = platform::UserDefaults::standard();
  // The start is set to one day ago, yet the request must still begin 90 days ago until an end is
  // stored as well.
  defaults->setDate(platform::Date::now().addingTimeInterval(-86400), "searchStartDate");
  EXPECT_EQ(NetRestDoTradeGetModel::getPamaInfoDictWithOrderType(0, 10, 1)["mindate"].stringValue(), ninetyDaysAgo);
  defaults->setDate(platform::Date::now().addingTimeInterval(-3600), "searchEndDate");
  const Json both = NetRestDoTradeGetModel::getPamaInfoDictWithOrderType(0, 10, 1).json();
  EXPECT_EQ(both["mindate"], format.stringFromDate(platform::Date::now().addingTimeInterval(-86400)));
  EXPECT_EQ(both["maxdate"], format.stringFromDate(platform::Date::now().addingTimeInterval(-3600)));
}

TEST_F(OrderListTest, RefreshCachesTheFirstPageAndLoadMoreAppends) {
  logIn();
  addWaitingOrders(15);  // with the five seeded waiting orders: 20
  auto list = page(0);
  pullDown(*list);
  pullUp(*list);  // refused while the refresh runs
  settle();
  // A page holds 10 rows, so the refresh brings half of the 20 orders, and the single request
  // shows that the early load-more was dropped and not queued.
  EXPECT_EQ(list->dataArray.size(), 10u);
  EXPECT_EQ(received("zamet.trade.order.get").size(), 1u);
  pullUp(*list);
  settle();
  EXPECT_EQ(list->dataArray.size(), 20u);
  EXPECT_EQ(list->page, 2);
  // The second page is added to the rows on show but not to the cache, which stays at the 10 rows
  // of the refresh.
  EXPECT_EQ(cached(0), 10u);
  // A load-more that brings nothing keeps the page it asked for.
  pullUp(*list);
  settle();
  EXPECT_EQ(list->dataArray.size(), 20u);
  // The third page was empty, but the counter stays at 3, so this pull asks for page 4.
  pullUp(*list);
  settle();
  EXPECT_EQ(received("zamet.trade.order.get").back()["p"], "4");

  // A new page shows the cache at once.
  auto again = page(0);
  // Nothing has been pulled or settled for this page: its 10 rows can come only from the cache.
  EXPECT_EQ(again->dataArray.size(), 10u);
}

TEST_F(OrderListTest, AFailedLoadMoreAsksForTheSamePageAgain) {
  logIn();
  // With the five seeded orders there are 24, enough for a full second page of 10.
  addWaitingOrders(19);
  auto list = page(0);
  pullDown(*list);
  settle();
  ASSERT_EQ(list->dataArray.size(), 10u);
  // Both ways to fail, a lost connection and a reply with an error status, must end alike: page 2
  // was asked for, the counter is back at 1, the rows are untouched and isLoadMore is cleared. A
  // flag left set would make the list refuse the next pull.
  for (const bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "the connection dropped" : "a server status");
    sim::Fault fault;
    if (dropped) fault.dropConnection = true;
    else fault.status = 3;
    marketplace->setFault("zamet.trade.order.get", fault);
    pullUp(*list);
    settle();
    EXPECT_EQ(received("zamet.trade.order.get").back()["p"], "2");
    EXPECT_EQ(list->dataArray.size(), 10u);
    EXPECT_EQ(list->page, 1);
    EXPECT_FALSE(list->isLoadMore);
  }
  // With the fault gone the same page is asked for once more and its 10 rows join the first 10.
  // Had the failures moved the counter on, these rows would be skipped.
  marketplace->clearFault("zamet.trade.order.get");
  pullUp(*list);
  settle();
  EXPECT_EQ(received("zamet.trade.order.get").back()["p"], "2") << "the page that failed, not the one after it";
  EXPECT_EQ(list->dataArray.size(), 20u);
  // A failed refresh leaves the first page where it is.
  sim::Fault dropped;
  dropped.dropConnection = true;
  marketplace->setFault("zamet.trade.order.get", dropped);
  pullDown(*list);
  settle();
  EXPECT_EQ(list->page, 1);
  EXPECT_EQ(list->dataArray.size(), 20u);
}

TEST_F(OrderListTest, AnEmptyGroupShowsTheEmptyViewAndDropsItsCache) {
  logIn();
  auto list = page(3);
  pullDown(*list);
  settle();
  ASSERT_EQ(list->dataArray.size(), 1u);  // the seeded cancelled order
  EXPECT_EQ(cached(3), 1u);
  // The orders are removed on the server after the list has cached one, so the next refresh has an
  // old row to clear from both the page and the cache. A row left in the cache would come back on
  // the next page that opens.
  marketplace->withState([](sim::MarketplaceState& state) { state.collection("orders") = Json::array(); });
  pullDown(*list);
  settle();
  EXPECT_TRUE(list->dataArray.empty());
  EXPECT_FALSE(list->bgView->isHidden());
  EXPECT_EQ(cached(3), 0u);
  // The empty view's button reaches the list's delegate, which records the way home.
  list->bgView->guangguangBtn.lock()->tap();
  EXPECT_EQ(reports->calls, std::vector<std::string>{"home"});
  // A failed load keeps what shows and hides the empty view only until it ends.
  sim::Fault refusal;
  refusal.status = 3;
  marketplace->setFault("zamet.trade.order.get", refusal);
  pullDown(*list);
  settle();
  EXPECT_FALSE(list->isRefreshing);
}

TEST_F(OrderListTest, RowsByGroup) {
  struct Case {
    long long group;
    const char* button;  // "" when hidden
    const char* mark;
    const char* report;
  };
  const Case cases[] = {{0, "去付款", "", "pay DD1"}, {1, "客服", "", "chat DD1"},
                        {2, "", "Order_StatusSuccess", ""}, {3, "", "Order_StatusFail", ""}};
  auto order = std::make_shared<OrderListDataModel>();
  // The row shows RawSum as its price and turns BasicType 7 into the title 密保卡, both the same in
  // every group.
  order->setValuesForKeysWithDictionary(Json{{"Id", "DD1"}, {"Name", "传说之刃"}, {"RawSum", "88.00"}, {"BasicType", 7}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    auto cell = ui::Nib::loadFirst<OrderListCell>("OrderListCell");
    ASSERT_TRUE(cell);
    reports->calls.clear();
    cell->setOrderModel(order, c.group);
    // The cell takes both callbacks whatever the group; the group given to setOrderModel() decides
    // which one the button calls. Group 0 pays and group 1 opens the chat, while groups 2 and 3
    // show a mark in place of the button.
    cell->payClick([&](const std::shared_ptr<OrderListDataModel>& m) { reports->pushPayControllerWith(m); },
                   [&](const std::shared_ptr<OrderListDataModel>& m) { reports->pushServerChatControllerWith(m); });
    EXPECT_EQ(cell->basicTypeTitle.lock()->text(), "密保卡");
    EXPECT_EQ(cell->orderPrice.lock()->text(), "88.00");
    auto button = cell->orderButton.lock();
    EXPECT_EQ(button->isHidden(), std::string(c.button).empty());
    if (!button->isHidden()) {
      EXPECT_EQ(button->currentTitle(), c.button);
      button->tap();
      EXPECT_EQ(reports->calls, std::vector<std::string>{c.report});
    }
    auto mark = cell->orderMark.lock();
    EXPECT_EQ(mark->isHidden(), std::string(c.mark).empty());
    if (!mark->isHidden()) {
      EXPECT_EQ(mark->image()->name(), c.mark);
    }
  }
}

TEST_F(OrderListTest, RowTimesByAge) {
  // The tests' moment is 2026-01-15 10:00 UTC.
  auto cell = ui::Nib::loadFirst<OrderListCell>("OrderListCell");
  const platform::DateFormatter format("yyyy/MM/dd HH:mm:ss");
  const platform::Date now = platform::Date::now();
  // A time of the same day shows as hours and minutes. The expected text is made with the same
  // formatter class, so the check does not depend on the time zone.
  EXPECT_EQ(cell->timeText(format.stringFromDate(now.addingTimeInterval(-60))),
            platform::DateFormatter("HH:mm").stringFromDate(now.addingTimeInterval(-60)));
  // Another day of the current year drops the year and the leading zeros, so 2026/01/02 becomes
  // 1-2. A day of an earlier year keeps the full date.
  EXPECT_EQ(cell->timeText("2026/01/02 08:05:00"), "1-2");
  EXPECT_EQ(cell->timeText("2025/12/24 17:07:46"), "2025-12-24");
  EXPECT_EQ(cell->timeText("不是时间"), "");
}

class OrderScreenTest : public OrderListTest {
 protected:
  // The chat scenes are registered after the base setup, since the screen opens the chat through
  // them.
  void SetUp() override {
    OrderListTest::SetUp();
    registerChatScenes();
  }
  // The group is set before presenting, as the screen opens on it and loads that group's list
  // first.
  std::shared_ptr<OrderViewController> open(long long group) {
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderViewController>("OrderViewController");
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    screen->setOrderType(group);
    present(screen);
    settle();
    return screen;
  }
};

TEST_F(OrderScreenTest, OpensOnTheGivenGroupAndRefreshesEachGroupThatBecomesCurrent) {
  logIn();
  auto screen = open(2);
  EXPECT_EQ(screen->title(), "交易成功");
  // The pages lie side by side, so group 2 rests at twice the screen width.
  EXPECT_EQ(screen->scrollView->contentOffset().x, 2 * ui::Screen::mainScreen().bounds().width());
  // Lists the status codes of all list requests so far, in the order they were sent, which shows
  // both which groups loaded and when.
  auto asked = [&] {
    std::vector<std::string> codes;
    for (const auto& body : received("zamet.trade.order.get")) codes.push_back(body["oc"]);
    return codes;
  };
  // Only the group on show has asked; the other three wait until they become current.
  EXPECT_EQ(asked(), std::vector<std::string>{"4"});
  screen->scrollTitleViewDidSeletedIndex(1);
  settle();
  EXPECT_EQ(asked(), std::vector<std::string>{"4"}) << "asked once the pages have slid, 0.2 s on";
  // Moves the clock over the slide, after which group 1 is current and sends its request.
  clock().advance(0.2);
  settle();
  EXPECT_EQ(screen->title(), "已付款");
  EXPECT_EQ(asked(), (std::vector<std::string>{"4", "2|3"}));
  // Paging back: the group changes only when the pages rest on it.
  const double width = ui::Screen::mainScreen().bounds().width();
  // Halfway between groups 0 and 1 the current page must stay 1; it changes once the offset
  // reaches 0, and that group is then refreshed.
  screen->scrollView->setContentOffset({width * 0.5, 0});
  EXPECT_EQ(screen->page, 1);
  screen->scrollView->setContentOffset({0, 0});
  settle();
  EXPECT_EQ(screen->page, 0);
  EXPECT_EQ(asked().back(), "1");
}

TEST_F(OrderScreenTest, RowsOpenTheDetailAndTheChat) {
  logIn();
  auto screen = open(1);
  auto list = screen->listOfGroup(1);
  // The next line takes the first row, which needs a list that is not empty.
  ASSERT_GE(list->dataArray.size(), 1u);
  auto paidRow = list->dataArray.front();
  screen->pushServerChatControllerWith(paidRow);
  settle();
  auto chat = std::dynamic_pointer_cast<ChatDetailScreen>(flow()->topViewController());
  ASSERT_TRUE(chat);
  // The order's detail is loaded before the chat opens and handed over with it: its OrderId is the
  // row's Id, and its state is the group the row came from.
  ASSERT_TRUE(chat->orderDetailModel);
  EXPECT_EQ(chat->orderDetailModel->OrderId, paidRow->Id);
  EXPECT_EQ(chat->orderDetailModel->orderType, Value(1));
  EXPECT_EQ(chat->orderType, 1);
  // Goes back to the order screen, so that the check after the refused chat can tell that nothing
  // was pushed on top of it.
  flow()->popToRootViewControllerAnimated(false);
  runPending();

  // An order of somebody else: the warning, no chat.
  auto foreign = std::make_shared<OrderListDataModel>();
  foreign->Id = "DD2601150008";
  foreign->ServiceType = 1;
  screen->pushServerChatControllerWith(foreign);
  settle();
  EXPECT_EQ(warning(), "抱歉，该订单您无法支付");
  EXPECT_EQ(flow()->topViewController(), screen);

  // Paying pushes the detail without checking the order first, so even this one gets through. The
  // flag is read before the load settles, and the detail holds the very list model it was given,
  // not a copy.
  screen->pushPayControllerWith(foreign);
  runPending();
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(flow()->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->isImmediatelyPay);
  EXPECT_EQ(detail->listModel, foreign);
}

TEST_F(OrderScreenTest, TheEmptyListButtonLeavesForTheHomeTab) {
  logIn();
  auto screen = open(0);
  screen->pushIndexController();
  runPending();
  // Leaving for the home tab closes the whole order flow that home had presented, not just the top
  // screen.
  EXPECT_FALSE(home->presentedViewController());
}

}  // namespace
}  // namespace vorn::test
