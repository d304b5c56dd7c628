#include "foundation/app/RoutedScreens.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/detail/BuyerScreens.h"
#include "order/follow/detail/OrderDetailBehaviour.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "order/follow/detail/OrderPictureBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vorn::test {
namespace {

class OrderDetailScreenTest : public OrderFollowTest {
 protected:
  std::shared_ptr<OrderDetailViewController> open(const std::string& id, int serviceType, bool pay = false) {
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderDetailViewController>("OrderDetailViewController");
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    auto listModel = std::make_shared<OrderListDataModel>();
    listModel->Id = id;
    listModel->ServiceType = serviceType;
    screen->setListModel(listModel);
    screen->setIsImmediatelyPay(pay);
    present(screen);
    settle();
    return screen;
  }
  static std::shared_ptr<ui::Button> button(OrderDetailViewController& screen, const char* name) {
    return screen.ContentView->find<ui::Button>(name);
  }
  static bool showsContent(OrderDetailViewController& screen) {
    return screen.ContentView->superview() == screen.view();
  }
};

TEST_F(OrderDetailScreenTest, ANewOrderOpensPaymentOnceItHasLoaded) {
  logIn();
  auto screen = open("DD2601150001", 1, true);
  auto payment = screen->presentedViewController();
  ASSERT_TRUE(payment);
  auto handOver = std::dynamic_pointer_cast<PaymentScreen>(payment);
  ASSERT_TRUE(handOver);
  EXPECT_EQ(handOver->model->Id.stringValue(), "DD2601150001");
  EXPECT_EQ(handOver->delegate.lock().get(), static_cast<PaymentViewDelegate*>(screen->orderDetailBehaviour.get()));
  EXPECT_EQ(payment->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  EXPECT_FALSE(screen->isImmediatelyPay);
  EXPECT_EQ(button(*screen, "orderStatusButton")->currentTitle(), "立即支付");
  EXPECT_TRUE(button(*screen, "connectionKefuButton")->isHidden());

  payment->dismissViewControllerAnimated(false);
  runPending();
  screen->orderDetailBehaviour->tableView.lock()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_FALSE(screen->presentedViewController());  // the instruction was used up
  EXPECT_EQ(received("Zamet.trade.order.detail.get").size(), 2u);

  // A successful payment reloads the order with the progress over the screen.
  marketplace->withState([](sim::MarketplaceState& state) {
    for (auto& order : state.collection("orders"))
      if (order["OrderId"] == "DD2601150001") order["PayStatus"] = 2, order["OrderStatusValue"] = 1;
  });
  screen->orderDetailBehaviour->paymentSuccess();
  settle();
  EXPECT_EQ(screen->orderDetailBehaviour->orderDetailModel->orderType.intValue(), 1);
  EXPECT_EQ(button(*screen, "orderStatusButton")->currentTitle(), "联系客服");
}

TEST_F(OrderDetailScreenTest, AnOrderPaidMeanwhileShowsItsStateAndRefusesPayment) {
  logIn();
  auto screen = open("DD2601150002", 1, true);
  EXPECT_FALSE(screen->presentedViewController());
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "该订单已支付，无需再次支付") << "paid, not expired";
  ui::AlertStack::answer("确定");
  runPending();
  EXPECT_TRUE(showsContent(*screen));
  EXPECT_EQ(button(*screen, "orderStatusButton")->currentTitle(), "联系客服") << "shown as paid";

  // A cancelled order is the one that has expired.
  home->dismissViewControllerAnimated(false);
  runPending();
  open("DD2601150007", 1, true);
  alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "该订单已过期不能支付，请重新下单");
}

TEST_F(OrderDetailScreenTest, ButtonsFollowTheOrdersState) {
  logIn();
  struct Case {
    const char* id;
    int serviceType;
    const char* title;  // "" when hidden
    bool enabled;
    bool kefu;
  };
  const Case cases[] = {
      {"DK2601150003", 1, "卡号卡密", true, true},   // paid card secrets
      {"DD2601150002", 1, "联系客服", true, false},  // paid equipment
      {"ZH2601150004", 5, "提取帐号", true, true},   // account ready to extract
      {"ZH2601150005", 5, "提取帐号", false, true},  // account verified, not yet ready
      {"DD2601150006", 2, "联系客服", true, false},  // finished gold
      {"DD2601150007", 1, "", false, false},         // cancelled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto screen = open(c.id, c.serviceType);
    ASSERT_TRUE(showsContent(*screen));
    auto main = button(*screen, "orderStatusButton");
    EXPECT_EQ(main->isHidden(), std::string(c.title).empty());
    if (!main->isHidden()) {
      EXPECT_EQ(main->currentTitle(), c.title);
      EXPECT_EQ(main->isEnabled(), c.enabled);
    }
    EXPECT_EQ(!button(*screen, "connectionKefuButton")->isHidden(), c.kefu);
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  // The verified account orders loaded their screenshots; only the one with pictures has some.
  EXPECT_EQ(received("zamet.trade.id.orderimages.get").size(), 2u);
}

TEST_F(OrderDetailScreenTest, SomebodyElsesOrderShowsTheFailureViewAndReloadsFromIt) {
  logIn();
  auto screen = open("DD2601150008", 1, true);
  EXPECT_EQ(screen->loadFailView->superview(), screen->view());
  EXPECT_EQ(warning(), "抱歉，该订单您无法支付");
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_TRUE(screen->isImmediatelyPay);  // still pending
  dismissWarning();
  screen->touchViewLoadDataAgain();
  settle();
  EXPECT_EQ(received("Zamet.trade.order.detail.get").size(), 2u);
}

TEST_F(OrderDetailScreenTest, ScreenshotsOpenWhereTheyWereClosedUntilAReload) {
  logIn();
  auto screen = open("ZH2601150004", 5);
  auto behaviour = screen->orderDetailBehaviour;
  ASSERT_TRUE(behaviour->orderDetailModel->accountImagesList);
  EXPECT_EQ(behaviour->orderDetailModel->accountImagesList->size(), 3u);
  std::vector<std::pair<std::size_t, long long>> opened;
  OrderPictureBrowser::setOpener([&](const OrderPictureBrowser::Pictures& pictures, long long page,
                                     OrderPictureBrowser::PageReport report) {
    opened.emplace_back(pictures.size(), page);
    if (report) report(3);  // closed on the third page
  });
  behaviour->showAccountImages();
  behaviour->showAccountImages();
  behaviour->reloadOrderDetailData();
  settle();
  behaviour->showAccountImages();
  EXPECT_EQ(opened, (std::vector<std::pair<std::size_t, long long>>{{3, 0}, {3, 2}, {3, 0}}));
}

TEST_F(OrderDetailScreenTest, ExtractingAnAccountAsksWhoTheBuyerIs) {
  logIn();
  auto screen = open("ZH2601150004", 5);
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  button(*screen, "orderStatusButton")->tap();
  runPending();
  auto login = screen->presentedViewController();
  ASSERT_TRUE(login);  // the login screen, in its navigation container
  EXPECT_FALSE(std::dynamic_pointer_cast<OrderCheckBuyerInfoScreen>(login));
}

}  // namespace
}  // namespace vorn::test
