// A balance payment as the buyer reaches it from my orders and the order's detail: once posted it
// ends in its result whatever the finger does meanwhile, and the order shown afterwards is the
// one the marketplace holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PaymentSheetTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/detail/OrderDetailBehaviour.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/list/OrderListCell.h"
#include "order/follow/list/OrderListView.h"
#include "order/follow/list/OrderViewController.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "payment/sheet/PaymentView.h"
#include "payment/sheet/PaymentViewController.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/Alipay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "sim/Hold.h"
#include "sim/methods/OrderFollowMethods.h"
#include "store/DBManger.h"

namespace vorn::test {
namespace {

// A waiting order of buyer01 (61.50, the balance is 1288.50), the first row of 待付款.
constexpr const char* kWaiting = "DD2601150001";
const std::string kPaid = std::string("支付成功|") + PaymentViewController::kLongWait + "|2";

class PaymentResultTest : public PaymentSheetTest {
 protected:
  void SetUp() override {
    PaymentSheetTest::SetUp();
    registerWidgetNibs();
    registerOrderFollowScenes();
    // The order screens are shown from the home screen, as the me tab shows them.
    window->setRootViewController(home);
    runPending();
  }

  std::shared_ptr<OrderViewController> openWaitingOrders() {
    auto orders = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderViewController>("OrderViewController");
    EXPECT_TRUE(orders) << ui::Storyboard::lastError();
    orders->setOrderType(0);
    present(orders);
    settle();
    return orders;
  }
  static std::vector<std::string> waiting(OrderViewController& orders) {
    std::vector<std::string> ids;
    for (const auto& row : orders.listOfGroup(0)->dataArray) ids.push_back(row->Id.stringValue());
    return ids;
  }
  // 去付款 on the order's row: its detail is pushed and opens the payment by itself.
  std::shared_ptr<OrderDetailViewController> payFromList(OrderViewController& orders, const std::string& id) {
    auto list = orders.listOfGroup(0);
    const auto ids = waiting(orders);
    const auto at = std::find(ids.begin(), ids.end(), id);
    EXPECT_NE(at, ids.end()) << id << " is not listed";
    if (at == ids.end()) return nullptr;
    auto cell = std::dynamic_pointer_cast<OrderListCell>(
        list->tableView->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, at - ids.begin())));
    EXPECT_TRUE(cell && cell->orderButton.lock()->tap());
    runPending();
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(flow()->topViewController());
    EXPECT_TRUE(detail);
    if (detail) paymentComesUp(*detail);
    return detail;
  }
  // The detail has presented the payment: its information arrives and the options come up.
  void paymentComesUp(OrderDetailViewController& detail) {
    settle();
    screen = std::dynamic_pointer_cast<PaymentViewController>(detail.presentedViewController());
    ASSERT_TRUE(screen.lock()) << "the detail opened the payment";
    clock().advance(0.25);
    runPending();
    settle();
    finishAnimations();
    settle();
  }
  // A new waiting order of buyer01 (10.00), its detail opened to pay it at once: the payment comes up.
  std::shared_ptr<OrderDetailViewController> payNewOrder(const std::string& id) {
    seedOrder({{"OrderId", id}, {"BuyerId", "10001"}, {"SellerId", "10002"}, {"ServiceType", 1}, {"BasicType", 1},
               {"TotalPrice", "10.00"}, {"CreatedDate", "2026/01/15 09:50:00"}, {"CancelUnPaidTime", 1800},
               {"OrderStatusValue", 0}, {"PayStatus", 0}});
    auto detail =
        ui::Storyboard::storyboardWithName("Order")->instantiate<OrderDetailViewController>("OrderDetailViewController");
    auto listModel = std::make_shared<OrderListDataModel>();
    listModel->Id = id;
    listModel->ServiceType = 1;
    detail->setListModel(listModel);
    detail->setIsImmediatelyPay(true);
    present(detail);
    paymentComesUp(*detail);
    return detail;
  }
  static std::string mainButton(OrderDetailViewController& detail) {
    return detail.ContentView->find<ui::Button>("orderStatusButton")->currentTitle();
  }
  // Pays the order from the payment its detail has just presented, with the balance, while a hold
  // keeps a reply back; the result's alert answered.
  void payWhileHeld(OrderDetailViewController& detail, const sim::Hold& hold) {
    settle(hold);
    screen = std::dynamic_pointer_cast<PaymentViewController>(detail.presentedViewController());
    ASSERT_TRUE(screen.lock()) << "the detail opened the payment";
    clock().advance(0.25);
    runPending();
    settle(hold);
    finishAnimations();
    settle(hold);
    ASSERT_TRUE(button("accountButton") && button("accountButton")->tap());
    settle(hold);
    finishAnimations();
    typeDigits(kPayPassword);
    clock().advance(0.1);
    runPending();
    settle(hold);
    finishAnimations();
    settle(hold);
    EXPECT_EQ(alert(), kPaid);
    answerAlert();
    settle(hold);
  }
  // The group's page kept for the next start.
  std::vector<std::string> cachedWaiting() {
    std::vector<std::string> ids;
    DBManger::shareDBManager()->getOrderListWithUserName(
        OrderSession::userName(), 0,
        [&ids](DBManger::OrderRecords rows) {
          for (const auto& row : rows) ids.push_back(row->Id.stringValue());
        },
        [] {});
    runPending();
    return ids;
  }
  // A tap on the dimmed backdrop above the panels and the keyboard.
  void tapBackdrop() {
    auto backdrop = sheet();
    ASSERT_TRUE(backdrop);
    std::string error;
    ASSERT_TRUE(backdrop->tapAt({backdrop->bounds().width() / 2, 30}, &error)) << error;
    runPending();
  }
};

// The sixth digit hands the code over 0.1 s later, and the panel then slides out for 0.45 s
// before the payment is posted. A tap on the backdrop before the hand-over closes the screen and
// nothing is paid; once the code is handed over the payment goes on, and its alert comes.
TEST_F(PaymentResultTest, ABackdropTapAfterTheSixthDigitStopsThePaymentOrEndsInItsResult) {
  logIn();
  auto orders = openWaitingOrders();
  auto detail = payFromList(*orders, kWaiting);
  ASSERT_TRUE(detail);

  chooseBalance();
  typeDigits(kPayPassword);
  clock().advance(0.05);
  runPending();
  tapBackdrop();
  finishAnimations();
  settle();
  EXPECT_FALSE(detail->presentedViewController()) << "closed before the code was handed over";
  EXPECT_TRUE(received(kPayMethod).empty());
  EXPECT_EQ(order(kWaiting)["PayStatus"], 0);
  EXPECT_EQ(alert(), "");
  EXPECT_EQ(mainButton(*detail), "立即支付");

  ASSERT_TRUE(detail->ContentView->find<ui::Button>("orderStatusButton")->tap());
  paymentComesUp(*detail);
  chooseBalance();
  typeDigits(kPayPassword);
  clock().advance(0.1);
  runPending();
  tapBackdrop();  // the code is handed over, the panel sliding out
  finishAnimations();
  settle();
  EXPECT_EQ(received(kPayMethod).size(), 1u);
  EXPECT_EQ(order(kWaiting)["PayStatus"], 2);
  EXPECT_EQ(alert(), kPaid);
  EXPECT_TRUE(detail->presentedViewController()) << "the screen stays until its result is answered";
  answerAlert();
  settle();
  EXPECT_FALSE(detail->presentedViewController());
  EXPECT_EQ(mainButton(*detail), "联系客服") << "the detail shows the order paid";
  flow()->popViewControllerAnimated(false);
  runPending();
  const auto listed = waiting(*orders);
  EXPECT_EQ(std::find(listed.begin(), listed.end(), kWaiting), listed.end()) << "no longer waiting for payment";
}

// The marketplace takes the money and the reply is lost on the way (the connection cut): the
// screen cannot know how the payment went and says so in its own alert, offers no payment again,
// and once answered closes, and the detail and my orders show what the marketplace holds.
TEST_F(PaymentResultTest, AfterALostReplyTheOutcomeIsToldUnknownAndTheOrderShownIsTheOneTheMarketplaceHolds) {
  logIn();
  auto orders = openWaitingOrders();
  auto detail = payFromList(*orders, kWaiting);
  ASSERT_TRUE(detail);
  chooseBalance();
  marketplace->withState([](sim::MarketplaceState& state) {
    auto* paid = sim::orders::find(state, kWaiting);
    (*paid)["PayStatus"] = 2;
    (*paid)["OrderStatusValue"] = 1;
  });
  sim::Fault cut;
  cut.dropConnection = true;
  cut.times = 1;
  marketplace->setFault(kPayMethod, cut);
  typePassword(kPayPassword);
  EXPECT_EQ(warning(), "无网络连接");
  EXPECT_EQ(alert(), std::string(PaymentViewController::kUnknownTitle) + "|" + PaymentViewController::kUnknownMessage + "|5");
  dismissWarning();
  clock().advance(2);
  runPending();
  settle();
  EXPECT_TRUE(detail->presentedViewController()) << "the screen stays until its alert is answered";
  EXPECT_TRUE(received("zamet.lokit.hardinfo.get").size() == 1u) << "no payment is offered again";
  answerAlert();
  finishAnimations();
  settle();
  EXPECT_FALSE(detail->presentedViewController());
  EXPECT_EQ(mainButton(*detail), "联系客服");
  const auto listed = waiting(*orders);
  EXPECT_EQ(std::find(listed.begin(), listed.end(), kWaiting), listed.end());
}

// The buyer pulls the order's detail, or my orders' 待付款, and pays while that refresh is on its
// way: the reload the payment sets off wins over it. The refresh's reply, made while the order
// waited for payment, comes last and is not shown, and the page kept for the next start is the
// paid one.
TEST_F(PaymentResultTest, ARefreshOnItsWayWhileTheOrderIsPaidGivesWayToTheReloadAfterThePayment) {
  logIn();
  auto orders = openWaitingOrders();
  {
    SCOPED_TRACE("the detail pulled");
    const auto ids = waiting(*orders);
    const auto at = std::find(ids.begin(), ids.end(), kWaiting);
    ASSERT_NE(at, ids.end());
    orders->pushOrderDetailControllerWith(orders->listOfGroup(0)->dataArray[at - ids.begin()]);
    runPending();
    settle();
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(flow()->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_EQ(mainButton(*detail), "立即支付");
    auto hold = holdNext("Zamet.trade.order.detail.get");
    detail->orderDetailBehaviour->tableView.lock()->refreshHeader()->beginRefreshing();
    runPending();
    ASSERT_TRUE(held(hold));
    ASSERT_TRUE(detail->ContentView->find<ui::Button>("orderStatusButton")->tap());
    payWhileHeld(*detail, hold);
    // The held reply no longer counts as on its way once the app stopped its request: the reload's
    // own overlay says when its reply is in.
    ASSERT_TRUE(runUntil([&] { return !ui::ProgressOverlay::overlayForView(detail->view()); }));
    EXPECT_FALSE(detail->presentedViewController());
    EXPECT_EQ(mainButton(*detail), "联系客服");
    hold.release();
    ASSERT_TRUE(hold.awaitAnswers(10));
    settle();
    EXPECT_EQ(mainButton(*detail), "联系客服") << "the pull asked before the payment shows nothing";
    flow()->popViewControllerAnimated(false);
    runPending();
    settle();
  }
  {
    SCOPED_TRACE("my orders pulled");
    const std::string fresh = "DD2601150099";
    seedOrder({{"OrderId", fresh}, {"BuyerId", "10001"}, {"SellerId", "10002"}, {"ServiceType", 1}, {"BasicType", 1},
               {"TotalPrice", "10.00"}, {"CreatedDate", "2026/01/15 09:55:00"}, {"CancelUnPaidTime", 1800},
               {"OrderStatusValue", 0}, {"PayStatus", 0}});
    orders->listOfGroup(0)->reload();
    runPending();
    settle();
    auto hold = holdNext("zamet.trade.order.get");
    orders->listOfGroup(0)->tableView->refreshHeader()->beginRefreshing();
    runPending();
    ASSERT_TRUE(held(hold));
    const auto ids = waiting(*orders);
    const auto at = std::find(ids.begin(), ids.end(), fresh);
    ASSERT_NE(at, ids.end());
    auto cell = std::dynamic_pointer_cast<OrderListCell>(orders->listOfGroup(0)->tableView->cellForRowAtIndexPath(
        ui::IndexPath::indexPathForRow(0, at - ids.begin())));
    ASSERT_TRUE(cell && cell->orderButton.lock()->tap());
    runPending();
    auto detail = std::dynamic_pointer_cast<OrderDetailViewController>(flow()->topViewController());
    ASSERT_TRUE(detail);
    payWhileHeld(*detail, hold);
    flow()->popViewControllerAnimated(false);
    runPending();
    ASSERT_TRUE(runUntil([&] { return !orders->listOfGroup(0)->pageUnderWay(); }));
    auto listed = waiting(*orders);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), fresh), listed.end()) << "the reload after the payment ran";
    hold.release();
    ASSERT_TRUE(hold.awaitAnswers(10));
    settle();
    listed = waiting(*orders);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), fresh), listed.end()) << "the old page is not shown";
    const auto kept = cachedWaiting();
    EXPECT_EQ(std::find(kept.begin(), kept.end(), fresh), kept.end()) << "nor kept";
  }
}

// A balance payment that certainly never reached the marketplace (the connection refused, or the
// access pair it needed not had) took nothing: it is told as a failed request is, the options come
// back, and paying again pays once. One that may have reached it (a 502 from its gateway) is told
// unknown, as a lost reply is, and is not offered again.
TEST_F(PaymentResultTest, APaymentIsToldUnknownOnlyWhenItMayHaveReachedTheMarketplace) {
  logIn();
  sim::Marketplace closed;
  const auto nobody = closed.start(0);
  ASSERT_TRUE(nobody);
  closed.stop();
  const platform::Value served = platform::DeploySettings::shared()->string("server.baseAddress");
  struct Case {
    const char* name;
    const char* orderId;
    std::function<void()> fail;  // set up just before the password is typed
    const char* told;            // the warning bar
    bool unknown;
  };
  sim::Fault gateway;
  gateway.httpStatus = 502;
  const Case cases[] = {
      {"the connection refused", "DD2601150091",
       [&] { platform::DeploySettings::shared()->setOverride("server.baseAddress", *nobody); }, "无网络连接", false},
      {"no access pair", "DD2601150092",
       [&] {
         clock().advance(300);
         marketplace->setFault("access.do", gateway);
       },
       "网络超时!", false},
      {"a 502", "DD2601150093", [&] { marketplace->setFault(kPayMethod, gateway); }, "网络超时!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto detail = payNewOrder(c.orderId);
    ASSERT_TRUE(detail);
    chooseBalance();
    const auto posted = received(kPayMethod).size();
    c.fail();
    typePassword(kPayPassword);
    platform::DeploySettings::shared()->setOverride("server.baseAddress", served);
    marketplace->clearFaults();
    EXPECT_EQ(warning(), c.told);
    dismissWarning();
    if (c.unknown) {
      EXPECT_EQ(alert(), std::string(PaymentViewController::kUnknownTitle) + "|" + PaymentViewController::kUnknownMessage + "|5");
      answerAlert();
    } else {
      EXPECT_EQ(alert(), "") << "nothing was taken: no unknown outcome";
      EXPECT_EQ(received(kPayMethod).size(), posted) << "nothing reached the marketplace";
      clock().advance(0.5);
      runPending();
      settle();
      finishAnimations();
      ASSERT_NE(options(), nullptr) << "the options come back";
      chooseBalance();
      typePassword(kPayPassword);
      EXPECT_EQ(alert(), kPaid);
      EXPECT_EQ(received(kPayMethod).size(), posted + 1) << "paid once";
      answerAlert();
    }
    finishAnimations();
    settle();
    EXPECT_FALSE(detail->presentedViewController());
    EXPECT_EQ(order(c.orderId)["PayStatus"], c.unknown ? 0 : 2);
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

// The balance payment's reply comes after the app gave it up, from a marketplace whose books take
// the payment only later: the order shown is loaded again as the payment closes, and again when the
// app comes back to the front, which shows it paid.
TEST_F(PaymentResultTest, APaymentAnsweredAfterItsTimeOutShowsPaidWhenTheAppComesBack) {
  logIn();
  auto orders = openWaitingOrders();
  auto detail = payFromList(*orders, kWaiting);
  ASSERT_TRUE(detail);
  chooseBalance();
  auto hold = holdNext(kPayMethod);
  typeDigits(kPayPassword);
  clock().advance(0.1);
  runPending();
  finishAnimations();
  ASSERT_TRUE(held(hold));
  clock().advance(20);  // the app gives the reply up: no transfer of it is left on the app's side
  settle();
  EXPECT_EQ(alert(), std::string(PaymentViewController::kUnknownTitle) + "|" + PaymentViewController::kUnknownMessage + "|5");
  // Not taken yet: what the payment did as it came is taken back, and the app, which gave the
  // reply up, never hears of it.
  hold.letGo({sim::LetGo::Way::Status, 3});
  ASSERT_TRUE(hold.awaitAnswers(10));
  settle();
  answerAlert();
  finishAnimations();
  settle();
  EXPECT_FALSE(detail->presentedViewController());
  EXPECT_EQ(order(kWaiting)["PayStatus"], 0);
  EXPECT_EQ(mainButton(*detail), "立即支付") << "the marketplace has not taken it yet";

  marketplace->withState([](sim::MarketplaceState& state) { sim::orders::markPaid(*sim::orders::find(state, kWaiting)); });
  settle();
  EXPECT_EQ(mainButton(*detail), "立即支付") << "nothing told the app yet";
  GlobalCoordinator::sharedInstance()->applicationDidBecomeActive();
  settle();
  EXPECT_EQ(mainButton(*detail), "联系客服");
  const auto listed = waiting(*orders);
  EXPECT_EQ(std::find(listed.begin(), listed.end(), kWaiting), listed.end());
}

// Alipay pays after the buyer closed the sheet: its answer, which no payment screen waits for now,
// and the app's return each have the order shown loaded again, and it shows paid.
TEST_F(PaymentResultTest, AnAlipayPaymentFinishedAfterItsSheetClosedShowsTheOrderPaid) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "Alipay's answer comes" : "the app comes back without it");
    const std::string id = answered ? "2026121300931" : "2026121300932";
    logIn();
    auto detail = payNewOrder(id);
    ASSERT_TRUE(button("aLiPayButton")->tap());
    settle();
    auto alipay = platform::outside::LocalAlipay::installed();
    ASSERT_TRUE(alipay && !alipay->calls().empty() && alipay->calls().back().name == "payOrder");
    const auto handed = alipay->calls().back();
    ASSERT_TRUE(button("closeButton")->tap());
    runPending();
    finishAnimations();
    settle();
    ASSERT_FALSE(detail->presentedViewController());
    EXPECT_EQ(mainButton(*detail), "立即支付");

    // Alipay's server tells the marketplace of the payment.
    marketplace->withState([&id](sim::MarketplaceState& state) {
      auto* paid = sim::orders::find(state, id);
      (*paid)["PayStatus"] = 2;
      (*paid)["OrderStatusValue"] = 1;
    });
    if (answered) {
      GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(platform::outside::LocalAlipay::returnURL(
          handed.result.stringValue(), "safepay", "9000", "", handed.url + "&success=\"true\""));
    } else {
      GlobalCoordinator::sharedInstance()->applicationDidBecomeActive();
    }
    settle();
    EXPECT_EQ(mainButton(*detail), "联系客服");
    EXPECT_EQ(alert(), "") << "no payment screen is left to tell it";
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

// The login ends while the payment is on its way (the session's check refused it, say): the
// screen goes with the login, but the payment is not cancelled with it. Its result is the
// buyer's: shown when the buyer has logged in again by the time it comes, dropped unseen when
// another user has.
TEST_F(PaymentResultTest, APaymentUnderWayWhenTheLoginEndsShowsItsResultOnlyToTheBuyer) {
  struct Case {
    const char* what;
    const char* userId;
    const char* userName;
    bool shown;
  };
  const Case cases[] = {{"the buyer again", "10001", "buyer01", true}, {"another user", "10002", "seller02", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "20261213009" + std::to_string(10 + n++);
    logIn();
    auto detail = payNewOrder(id);
    chooseBalance();

    auto paying = screen.lock()->view();
    auto hold = holdNext(kPayMethod);
    typeDigits(kPayPassword);
    clock().advance(0.1);
    runPending();
    finishAnimations();
    ASSERT_TRUE(held(hold));
    NetCenter::defaultCenter()->LoginOut();
    runPending();
    finishAnimations();
    EXPECT_FALSE(detail->presentedViewController()) << "the screen goes with the login";
    logIn(c.userId, c.userName);
    settle(hold);
    hold.release();
    settle();
    EXPECT_EQ(order(id)["PayStatus"], 2) << "the payment was not cancelled";
    EXPECT_EQ(alert(), c.shown ? kPaid : "");
    EXPECT_FALSE(ui::ProgressOverlay::overlayForView(paying)) << "the payment's overlay went with its answer";
    if (c.shown) {
      EXPECT_EQ(mainButton(*detail), "联系客服");
      answerAlert();
    }
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

}  // namespace
}  // namespace vorn::test
