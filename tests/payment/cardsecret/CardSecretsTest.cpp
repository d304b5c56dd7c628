/*
 * Runs the card secret screen on a navigation stack against the local marketplace and checks what
 * the buyer sees, copies and confirms. A test logs the buyer in, sets the fault it wants, and only
 * then opens the screen, because opening it already loads the order. Passwords come through a
 * request of their own and are then kept in the card records, so counting those requests tells a
 * fetch from a stored value. Replies need settle() before their effect can be checked.
 */
#include <gtest/gtest.h>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/LoadFailedView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "payment/PaymentScenes.h"
#include "payment/PaymentTest.h"
#include "payment/cardsecret/CardSecretCell.h"
#include "payment/cardsecret/PointSecretReceController.h"
#include "payment/records/CardSecretModel.h"
#include "platform/core/Pasteboard.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

// The card secrets pushed onto a navigation container at the window's root.
class CardSecretsTest : public PaymentScreenTest {
 protected:
  // Nibs and scenes must be registered before open() instantiates the screen by name. With home as
  // the root, a test can pop back to it and open another screen.
  void SetUp() override {
    PaymentScreenTest::SetUp();
    registerWidgetNibs();
    registerPaymentScenes();
    nav = BaseNavigationController::withRoot(home);
    window->setRootViewController(nav);
    runPending();
  }
  // The window gets an empty controller first, so it no longer holds the navigation container when
  // the fixture lets go of it and the base tears down.
  void TearDown() override {
    window->setRootViewController(std::make_shared<ui::ViewController>());
    nav.reset();
    PaymentScreenTest::TearDown();
  }
  // The order id goes in before the push, so the screen has it when it starts to load. On return
  // the order request has been answered or has failed. The check is an EXPECT because GoogleTest's
  // ASSERT macros cannot be used in a function that returns a value.
  std::shared_ptr<PointSecretReceController> open(const std::string& orderId) {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<PointSecretReceController>(
        "PointSecretReceController");
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    screen->setOrderId(orderId);
    nav->pushViewController(screen, false);
    runPending();
    settle();
    return screen;
  }
  // Takes the section first, while indexPathForRow takes the row first. The row is scrolled into
  // view before its cell is asked for, and a cell of another class comes back as null.
  std::shared_ptr<CardSecretCell> cell(PointSecretReceController& screen, long section, long row) {
    auto table = screen.tableView();
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    return std::dynamic_pointer_cast<CardSecretCell>(table->cellForRowAtIndexPath(path));
  }
  // Useful as a difference: tests note the count, act and compare, so it does not matter how many
  // passwords were fetched before.
  std::size_t secretRequests() { return received(kCardSecretMethod).size(); }

  std::shared_ptr<BaseNavigationController> nav;
};

TEST_F(CardSecretsTest, EachCardShowsItsNumberItsFetchedPasswordAndItsExpiry) {
  logIn();
  auto screen = open(kCardOrder);
  auto table = screen->tableView();
  // A section is a card, and its rows are number, password and expiry, in that order.
  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(warning(), "请复制卡密信息后确认收货");
  EXPECT_FALSE(screen->headView.lock()->isHidden());
  EXPECT_TRUE(screen->loadFailView->isHidden());

  // The second card is used, so showing the first card's values in every section would fail here.
  auto number = cell(*screen, 1, 0);
  ASSERT_TRUE(number);
  EXPECT_EQ(number->titleLabel.lock()->text(), "卡号：");
  EXPECT_EQ(number->cardSecretInfo.lock()->text(), "30120260002");
  EXPECT_EQ(number->button.lock()->currentTitle(), "复制");
  clock().advance(3);  // past the reminder's stay
  runPending();
  ASSERT_TRUE(number->button.lock()->tap());
  EXPECT_EQ(platform::Pasteboard::general()->string(), "30120260002");
  EXPECT_EQ(warning(), "已复制到剪切板");

  auto password = cell(*screen, 1, 1);
  settle();
  EXPECT_EQ(password->cardSecretInfo.lock()->text(), "2648-1193-5570");
  EXPECT_EQ(password->button.lock()->currentTitle(), "复制");
  EXPECT_EQ((*screen->cardArr)[1]->cardSecret, "2648-1193-5570") << "kept in its card";
  ASSERT_TRUE(password->button.lock()->tap());
  EXPECT_EQ(platform::Pasteboard::general()->string(), "2648-1193-5570");

  auto expiry = cell(*screen, 1, 2);
  EXPECT_EQ(expiry->cardSecretInfo.lock()->text(), "2027-12-31");
  EXPECT_TRUE(expiry->button.lock()->isHidden());

  // The count is taken once the password is stored. The reload fills the cell again, and an
  // unchanged count shows that the text came from the card record.
  const auto asked = secretRequests();
  table->reloadData();
  cell(*screen, 1, 1);
  settle();
  EXPECT_EQ(secretRequests(), asked) << "a stored password needs no request";
}

TEST_F(CardSecretsTest, AFailedPasswordIsFetchedAgainOnlyWhenAsked) {
  logIn();
  sim::Fault refused;
  // Only the inner Status refuses; the outer one is 0, so the failure has to be read from
  // BizResult.
  refused.body = platform::jsonText({{"Status", 0}, {"BizResult", {{"Status", 1}, {"FeedBackResult", ""}}}});
  marketplace->setFault(kCardSecretMethod, refused);
  auto screen = open(kCardOrder);
  auto password = cell(*screen, 0, 1);
  settle();
  EXPECT_EQ(password->cardSecretInfo.lock()->text(), "获取失败，请重新获取");
  EXPECT_EQ(password->button.lock()->currentTitle(), "获取");
  const auto asked = secretRequests();
  // The fault is still set, so a retry on a timer would reach the marketplace and raise the count.
  clock().advance(5);
  settle();
  EXPECT_EQ(secretRequests(), asked) << "no retry by itself";

  marketplace->clearFault(kCardSecretMethod);
  ASSERT_TRUE(password->button.lock()->tap());
  // Checked before settle(), since the reply replaces this title.
  EXPECT_EQ(password->button.lock()->currentTitle(), "获取中");
  settle();
  const auto last = received(kCardSecretMethod).back();
  // 880101 is the card of section 0, whose button was tapped.
  EXPECT_EQ(last["CardId"], 880101);
  EXPECT_EQ(last["OrderId"], kCardOrder);
  EXPECT_EQ(password->cardSecretInfo.lock()->text(), "7301-5528-9044");
  ASSERT_TRUE(password->button.lock()->tap());
  EXPECT_EQ(platform::Pasteboard::general()->string(), "7301-5528-9044") << "after a retry it only copies";
}

TEST_F(CardSecretsTest, ConfirmingReceiptDisablesTheButtonOnTheReload) {
  logIn();
  auto screen = open(kCardOrder);
  auto button = screen->consigneeButton.lock();
  ASSERT_TRUE(button->tap());
  settle();
  EXPECT_EQ(warning(), "收货成功");
  EXPECT_FALSE(button->isEnabled());
  // Read from the marketplace's own order, so the receipt is proved to have arrived there and not
  // just to show on screen.
  EXPECT_EQ(order(kCardOrder)["CardStatus"], 2);
  auto analytics = std::dynamic_pointer_cast<platform::outside::LocalAnalytics>(platform::outside::Analytics::shared());
  ASSERT_TRUE(analytics);
  bool told = false;
  // Searches all the records, because other events may have been logged before this one.
  for (const auto& record : analytics->records()) told = told || record.name == "getSecretInfoSuccessClick";
  EXPECT_TRUE(told);
}

TEST_F(CardSecretsTest, FailuresShowOnTheOverlay) {
  logIn();
  // Both replies have an outer Status of 0. The first is refused by the inner Status 3, the second
  // succeeds but brings an empty card list, and the two must give different texts.
  const struct {
    const char* name;
    platform::Json reply;
    const char* text;
  } cases[] = {
      {"refused", {{"Status", 0}, {"BizResult", {{"Status", 3}, {"OrderId", kCardOrder}}}}, "卡密信息获取失败"},
      {"no cards", {{"Status", 0}, {"BizResult", {{"Status", 0}, {"OrderId", kCardOrder}, {"CardMemberList", platform::Json::array()}}}}, "卡密未获取到"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Fault fault;
    fault.body = platform::jsonText(c.reply);
    marketplace->setFault("Zamet.trade.order.detail.get", fault);
    auto screen = open(kCardOrder);
    EXPECT_FALSE(screen->loadFailView->isHidden());
    EXPECT_EQ(screen->loadFailView->statusTitle.lock()->text(), c.text);
    EXPECT_TRUE(screen->footView.lock()->isHidden());
    // Back to home, so the next case loads a new screen under its own fault.
    nav->popToViewController(home, false);
    runPending();
  }
  // Replaces the last case's reply for the same method; the timeout text shows that no reply body
  // was read.
  sim::Fault dropped;
  dropped.dropConnection = true;
  marketplace->setFault("Zamet.trade.order.detail.get", dropped);
  auto screen = open(kCardOrder);
  EXPECT_EQ(screen->loadFailView->statusTitle.lock()->text(), "网络超时!");
  marketplace->clearFaults();
  // Calls the overlay's touch handler directly. The faults are cleared first, so the same screen
  // can recover without being opened again.
  screen->touchViewLoadDataAgain();
  settle();
  EXPECT_TRUE(screen->loadFailView->isHidden()) << "a touch loads again";
  EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
}

TEST_F(CardSecretsTest, AskingAboutTheOrderReturnsToAChatAlreadyOnTheStack) {
  logIn();
  // Needs both bases: one lets the container hold it, the other marks it as a chat screen.
  class ChatStandIn : public ui::ViewController, public ChatDetailScreen {};
  auto chat = std::make_shared<ChatStandIn>();
  nav->pushViewController(chat, false);
  runPending();
  auto screen = open(kCardOrder);
  ASSERT_TRUE(screen->find<ui::Button>("questionButton")->tap());
  runPending();
  runPending();
  // Compares the object itself, so a newly created chat on top would fail.
  EXPECT_EQ(nav->topViewController(), chat);
}

}  // namespace
}  // namespace vorn::test
