/*
 * Opens the order detail screen on orders held by a simulated marketplace and checks what the
 * buyer sees once loading has settled: payment, alerts, buttons, the failure view, screenshots and
 * the layout of the status title. A test logs in, opens an order by id and service type, and then
 * looks at the screen or at its orderDetailBehaviour, which holds the loaded model and the table.
 * Changes to an order are made in the marketplace's state and show after the next load. The screen
 * is presented from home, so a test that opens several orders dismisses one before the next.
 */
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
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

class OrderDetailScreenTest : public OrderFollowTest {
 protected:
  // The list model and the pay flag are set before present(), because the load that presenting
  // starts depends on both. settle() then lets the requests finish, so callers get a screen that
  // has loaded or failed.
  std::shared_ptr<OrderDetailViewController> open(const std::string& id, int serviceType, bool pay = false) {
    auto screen = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderDetailViewController>("OrderDetailViewController");
    // EXPECT rather than ASSERT, since the fatal form needs a function that returns void.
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
  // The content is attached to the screen's own view only when an order is on show; after a failed
  // load loadFailView is attached there instead.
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
  // The cast turns the behaviour into its PaymentViewDelegate part before the addresses are
  // compared, as a base part can lie at another address than the whole object.
  EXPECT_EQ(handOver->delegate.lock().get(), static_cast<PaymentViewDelegate*>(screen->orderDetailBehaviour.get()));
  EXPECT_EQ(payment->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  // Opening the payment clears the flag, which is what keeps the refresh below from opening it a
  // second time.
  EXPECT_FALSE(screen->isImmediatelyPay);
  EXPECT_EQ(button(*screen, "orderStatusButton")->currentTitle(), "立即支付");
  EXPECT_TRUE(button(*screen, "connectionKefuButton")->isHidden());

  // The payment has to be gone first; otherwise the check after the refresh would find this one
  // and not show whether another was opened.
  payment->dismissViewControllerAnimated(false);
  runPending();
  screen->orderDetailBehaviour->tableView.lock()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_FALSE(screen->presentedViewController());  // the instruction was used up
  // One request came from opening the screen and one from the refresh.
  EXPECT_EQ(received("Zamet.trade.order.detail.get").size(), 2u);

  // A successful payment reloads the order with the progress over the screen.
  marketplace->withState([](sim::MarketplaceState& state) {
    // The server's order is marked as paid before paymentSuccess(), because the reload takes the
    // state from there. The model's orderType then becomes 1 and the button changes from 立即支付 to
    // 联系客服.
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
  // The caller asks for payment although the marketplace already has this order as paid. The
  // loaded state wins over the flag: an alert comes up and no payment screen.
  auto screen = open("DD2601150002", 1, true);
  EXPECT_FALSE(screen->presentedViewController());
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "该订单已支付，无需再次支付") << "paid, not expired";
  // The alert is answered before the content is checked, so the test covers what the buyer is left
  // with afterwards.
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
  // Account orders are opened with service type 5. Both of them offer 提取帐号, but the button can be
  // tapped only for the one that is ready, and both keep the separate customer service button.
  // Where the main button itself is 联系客服, the separate one is hidden.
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
    // Title and enabled state count only for a visible button, so the false in the cancelled row
    // is not compared with anything.
    if (!main->isHidden()) {
      EXPECT_EQ(main->currentTitle(), c.title);
      EXPECT_EQ(main->isEnabled(), c.enabled);
    }
    EXPECT_EQ(!button(*screen, "connectionKefuButton")->isHidden(), c.kefu);
    // Each screen is dismissed before the next round, which leaves home free to present another.
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  // The verified account orders loaded their screenshots; only the one with pictures has some.
  EXPECT_EQ(received("zamet.trade.id.orderimages.get").size(), 2u);
}

TEST_F(OrderDetailScreenTest, SomebodyElsesOrderShowsTheFailureViewAndReloadsFromIt) {
  logIn();
  auto screen = open("DD2601150008", 1, true);
  // The refused order puts the failure view on the screen and also raises a warning. No payment
  // opens, and the pay flag survives because no order was loaded to use it on.
  EXPECT_EQ(screen->loadFailView->superview(), screen->view());
  EXPECT_EQ(warning(), "抱歉，该订单您无法支付");
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_TRUE(screen->isImmediatelyPay);  // still pending
  dismissWarning();
  // The retry goes through the failure view's own handler and must ask the server again: one
  // request from opening plus this one makes two.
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
  // Takes the place of the real picture browser: it notes how many pictures were passed and the
  // page to start on, then reports a closing page at once.
  OrderPictureBrowser::setOpener([&](const OrderPictureBrowser::Pictures& pictures, long long page,
                                     OrderPictureBrowser::PageReport report) {
    opened.emplace_back(pictures.size(), page);
    if (report) report(3);  // closed on the third page
  });
  // Reported pages count from 1 and starting pages from 0. The first opening starts at 0 and
  // reports 3, so the second starts at 2. The reload forgets the place, and the third starts at 0
  // again.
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
  // The logout closed the detail and brought the login; shown again logged out, the detail asks
  // for a login before the buyer's check.
  home->dismissViewControllerAnimated(false);
  runPending();
  // The same screen object is shown again, so it still holds the account order loaded before the
  // logout and its button can be tapped.
  present(screen);
  runPending();
  button(*screen, "orderStatusButton")->tap();
  runPending();
  auto login = screen->presentedViewController();
  ASSERT_TRUE(login);  // the login screen, in its navigation container
  // Being logged out must stop the extraction one step earlier, so what came up may not be the
  // buyer's check.
  EXPECT_FALSE(std::dynamic_pointer_cast<OrderCheckBuyerInfoScreen>(login));
}

// The state's title in its row of a fixed height, at each phone width: a title of two lines shows
// whole beside its picture; beside a time left to pay it keeps one line above the time; and one
// longer than the row has room for ends in "…" within the row.
TEST_F(OrderDetailScreenTest, AStatusTitleUsesTheRoomOfItsRowAndEndsInAnEllipsisWhereItEnds) {
  // Two lines of the title's place at 320, 375 and 414 points: 25 characters of 16 points.
  const std::string kTwoLines = "卖家已接单正在准备发货请耐心等候约半小时后上线交易";
  // Six copies make 150 characters, far beyond two lines at each of the widths tried.
  std::string tooLong;
  for (int i = 0; i < 6; ++i) tooLong += kTwoLines;
  struct Case {
    const char* what;
    const char* id;
    int serviceType;
    // A reference, so both status strings have to outlive the table of cases.
    const std::string& status;
    bool whole;     // else it ends in "…"
    bool counting;  // beside a time left to pay
  };
  // The same 25 characters are expected whole in the paid, cancelled and account rows but cut
  // beside the time left, where the title has a single line.
  const Case cases[] = {
      {"paid", "DD2601150002", 1, kTwoLines, true, false},
      {"cancelled", "DD2601150007", 1, kTwoLines, true, false},
      {"a paid account's steps", "ZH2601150004", 5, kTwoLines, true, false},
      {"beside the time left to pay", "DD2601150001", 1, kTwoLines, false, true},
      {"paid, longer than the row", "DD2601150002", 1, tooLong, false, false},
      {"a paid account's steps, longer than the row", "ZH2601150004", 5, tooLong, false, false},
  };
  logIn();
  for (const int width : {320, 375, 414}) {
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    // The window is built again around home after each change of width, so that the layout starts
    // from the new size.
    window = ui::Window::makeKeyWindowWithRoot(home);
    runPending();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(width) + " " + c.what);
      // The text is written into the marketplace before the screen opens, since the title comes
      // from the loaded order. Every case writes its own text, so what an earlier one left on the
      // same id does not matter.
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& order : state.collection("orders"))
          if (order["OrderId"] == c.id) order["OrderFlowStatus"] = c.status;
      });
      auto screen = open(c.id, c.serviceType);
      ASSERT_TRUE(showsContent(*screen));
      // Frames and line breaks are measured below, and they are settled only after a layout pass.
      ui::Window::layoutAndDisplayAll();
      auto title = screen->ContentView->find<ui::Label>("orderStatusTitle");
      ASSERT_TRUE(title);
      EXPECT_EQ(title->text(), c.status);
      auto row = title->superview();
      EXPECT_TRUE(page::within(*title, *row)) << page::rectText(page::inWindow(*title)) << " in its row "
                                              << page::rectText(page::inWindow(*row));
      // There are three outcomes. A title expected whole has nothing cut off. A cut title of one
      // line must be shortened and end in the mark. A cut title of several lines must also have
      // nothing lying over it and show exactly two lines.
      if (c.whole) {
        EXPECT_EQ(page::cutOf(*title), "");
      } else if (title->numberOfLines() == 1) {
        const auto fit = ui::textFitOf(*title, width);
        EXPECT_TRUE(fit.cutShort && fit.marked) << fit.describe();
      } else {
        const auto lines = ui::textLinesOf(*title);
        EXPECT_TRUE(lines.cut() && lines.marked && !lines.coveredBy) << lines.describe();
        EXPECT_EQ(lines.shown, 2u) << lines.describe();
      }
      auto time = screen->ContentView->find<ui::Label>("orderDatedLabel");
      // The time label may be missing from the row altogether, which counts the same as one
      // without text.
      EXPECT_EQ(time && !time->text().empty(), c.counting);
      if (c.counting) {
        EXPECT_EQ(title->numberOfLines(), 1);
        // Both frames are converted to window coordinates, because frames in different parent
        // views cannot be compared directly.
        EXPECT_LE(page::inWindow(*title).maxY(), page::inWindow(*time).minY()) << "the title above the time left";
      }
      home->dismissViewControllerAnimated(false);
      runPending();
    }
  }
  // The main screen is shared by the whole process, so a width left at 414 would carry over into
  // later tests.
  ui::Screen::mainScreen().reset();
}

}  // namespace
}  // namespace vorn::test
