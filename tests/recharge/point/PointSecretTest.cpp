/*
 * Drives the page that orders a card offer: it loads the offer's description after a short delay,
 * takes a quantity and a phone number, and posts the order. The description decides what can be
 * seen and chosen, so openLoaded() replaces it whole, while openNamed() changes just the name in
 * the marketplace. A made order goes to the pushPayVC callback when one is set; otherwise the page
 * opens the order's detail and payment itself. A post needs a phone number that passes the check,
 * so typePhone() comes before pay() wherever an order is wanted.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/widgets/LoadFailedView.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeTest.h"
#include "recharge/point/PointSecretController.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "sim/MarketplaceState.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// The description is asked for once the delay has passed, the post is sent by the pay button.
constexpr const char* kCardDescriptionMethod = "Zamet.trade.order.card.desc";
constexpr const char* kCardPostMethod = "Zamet.trade.order.card.post";

// The description is a list of named items, and the page finds the price or the limit by ItemName.
// The value is any JSON, so a test can pass 5, an empty string or null.
json secretItem(const char* name, const json& value) { return {{"ItemName", name}, {"ItemTitle", ""}, {"ItemValue", value}}; }

class PointSecretTest : public RechargeTest {
 protected:
  // On return the description has not been asked for yet; wait for kDescriptionDelay before
  // reading rows or prices.
  std::shared_ptr<PointSecretController> open(const std::string& offerId = "DK26010002") {
    auto page = scene<PointSecretController>("PointSecretController");
    auto method = std::make_shared<DataRechargeTypeModel>();
    method->BizOfferId = offerId;
    page->setRechargeModel(method);
    push(page);
    return page;
  }
  std::shared_ptr<PointSecretController> openLoaded(const json& items) {
    // Set before the page opens, so it is ready when the delayed request goes out. An item left
    // out of the list is missing from the description altogether.
    answer(kCardDescriptionMethod, {{"Status", 0}, {"Items", items}});
    auto page = open();
    wait(PointSecretController::kDescriptionDelay);
    return page;
  }
  // The offer DK26010002 under the name `name`, its page opened and its description loaded.
  std::shared_ptr<PointSecretController> openNamed(const std::string& name) {
    // Editing the seeded offer keeps its price, limit and other items, which a replaced answer
    // would lose.
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (auto& offer : state.collection("pointcards")["Offers"])
        if (offer["BizOfferId"] == "DK26010002")
          for (auto& entry : offer["Items"])
            if (entry["ItemName"] == "BizOfferName") entry["ItemValue"] = name;
    });
    auto page = open();
    wait(PointSecretController::kDescriptionDelay);
    return page;
  }
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text(); }
  void typePhone(PointSecretController& page, const std::string& digits) {
    // The table puts its rows back at its next layout pass after a reload; only then is the field
    // in the window, where it can take the keyboard.
    ui::Window::layoutAndDisplayAll();
    auto field = page.phoneNumText.lock();
    ASSERT_TRUE(field->becomeFirstResponder());
    // Typed as key input, so the page's grouping of the digits and its check while typing run as
    // they do for a user.
    ASSERT_TRUE(field->typeText(digits));
  }
  void pay(PointSecretController& page) {
    // The pay button is found as the last subview of the bottom view; a view added after it would
    // be tapped instead.
    ASSERT_TRUE(page.bottomView.lock()->subviews().back()->tap());
    settle();
  }
  // Rows count from 0, so row 2 is the quantity 3; a negative row confirms without turning the
  // wheel. The offer must allow at least two, or the quantity row opens no panel.
  void chooseQuantity(PointSecretController& page, long row) {
    ASSERT_TRUE(page.tableView()->tapRow(ui::IndexPath::indexPathForRow(0, 1)));
    ASSERT_FALSE(page.pickerView->isHidden());
    if (row >= 0) {
      ASSERT_TRUE(page.pickerView->pickerView.lock()->spinToRow(row, 0));
    }
    ASSERT_TRUE(page.pickerView->successBtn.lock()->tap());
  }
};

TEST_F(PointSecretTest, ThePageShowsNothingUntilTheDescriptionHasCome) {
  auto page = open();
  EXPECT_EQ(page->title(), "卡密下单页");
  EXPECT_EQ(page->tableView()->numberOfSections(), 0);
  EXPECT_TRUE(page->bottomView.lock()->isHidden());
  // The delay comes before the request itself, not just before its answer is shown.
  EXPECT_TRUE(received(kCardDescriptionMethod).empty());
  wait(PointSecretController::kDescriptionDelay);
  EXPECT_EQ(received(kCardDescriptionMethod).back(), (json{{"bizofferId", "DK26010002"}}));
  // Section 0 holds the name, section 1 the quantity and section 2 the phone number.
  EXPECT_EQ(page->tableView()->numberOfSections(), 3);
  EXPECT_FALSE(page->bottomView.lock()->isHidden());
  EXPECT_EQ(text(page->titleLabel), "幻境方舟 30元 点卡（自动卡密）");
  EXPECT_EQ(text(page->rechargeType), "自动卡密");
  EXPECT_EQ(text(page->priceLabel), "27.90");
  EXPECT_EQ(text(page->goodsNumberInfo), "1件");
}

TEST_F(PointSecretTest, AQuantityFromTheLimitSetsThePriceAndThePost) {
  logIn();
  // A BuyNum of 5 is an upper limit, which the page spreads out into the choices 1 to 5.
  auto page = openLoaded(json::array({secretItem("BizOfferName", "点卡"), secretItem("Price", "9.9"), secretItem("BuyNum", 5)}));
  EXPECT_EQ(page->countArr, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  chooseQuantity(*page, 2);
  EXPECT_EQ(text(page->goodsNumberInfo), "3件");
  // 9.9 times 3 is 29.7, shown with two decimals.
  EXPECT_EQ(text(page->priceLabel), "29.70");
  EXPECT_TRUE(page->pickerView->isHidden());
  chooseQuantity(*page, -1);
  EXPECT_EQ(text(page->goodsNumberInfo), "3件") << "confirming without a turn keeps the quantity";
  typePhone(*page, "13800138000");
  answer(kCardPostMethod, {{"Status", 0}, {"Key", 55}, {"ServiceType", 4}});
  std::vector<std::shared_ptr<OrderListDataModel>> handed;
  // With a callback set, the order is handed over here, where the test can look at it.
  page->setPushPayVC([&](const std::shared_ptr<OrderListDataModel>& order) { handed.push_back(order); });
  pay(*page);
  // The field groups the digits as 138 0013 8000, but the post carries them without spaces, and
  // the quantity as text.
  EXPECT_EQ(received(kCardPostMethod).back(), (json{{"bizofferId", "DK26010002"}, {"BuyNum", "3"}, {"Tel", "13800138000"}}));
  ASSERT_EQ(handed.size(), 1u);
  // The Key of the answer, the number 55, becomes the order's Id as text.
  EXPECT_EQ(handed.front()->Id.json(), "55");
  EXPECT_EQ(handed.front()->BasicType.json(), 7);
  // The time itself changes from run to run, so its length is checked: 10 for the date, 1 for the
  // space and 8 for the time make 19.
  EXPECT_EQ(handed.front()->CreatedDate.stringValue().size(), 19u) << "yyyy/MM/dd HH:mm:ss";
}

TEST_F(PointSecretTest, WithoutAChoiceOfQuantityTheRowStaysShut) {
  logIn();
  struct Case {
    std::optional<json> buyNum;  // none: the description has no BuyNum
    std::optional<std::string> posted;
  };
  // nullptr is an item whose value is JSON null, std::nullopt no item at all. The first four cases
  // post a quantity of 1; without the item the post has no BuyNum either.
  const Case cases[] = {{1, "1"}, {0, "1"}, {nullptr, "1"}, {"", "1"}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buyNum ? c.buyNum->dump() : "no BuyNum");
    json items = json::array({secretItem("BizOfferName", "点卡"), secretItem("Price", "5")});
    if (c.buyNum) items.push_back(secretItem("BuyNum", *c.buyNum));
    auto page = openLoaded(items);
    ASSERT_TRUE(page->tableView()->tapRow(ui::IndexPath::indexPathForRow(0, 1)));
    EXPECT_TRUE(page->pickerView->isHidden()) << "nothing to choose";
    typePhone(*page, "13800138000");
    pay(*page);
    // Posts add up over the loop, so the last one belongs to this case.
    const auto posted = received(kCardPostMethod).back();
    if (c.posted) {
      EXPECT_EQ(posted["BuyNum"], *c.posted);
    } else {
      EXPECT_FALSE(posted.contains("BuyNum"));
    }
    // No callback is set here, so the post can leave other pages on the stack; popping to the root
    // gives the next case a clean start.
    nav->popToRootViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(PointSecretTest, ThePhoneNumberIsCheckedAsItIsTypedAndBeforeThePost) {
  auto page = openLoaded(json::array({secretItem("BizOfferName", "点卡"), secretItem("Price", "5"), secretItem("BuyNum", 2)}));
  // Eleven digits, so the length is right and the number itself is what fails.
  typePhone(*page, "12345678901");
  EXPECT_EQ(page->phoneNumText.lock()->text(), "123 4567 8901");
  EXPECT_EQ(takeWarning(), "手机号码格式不正确");
  EXPECT_FALSE(page->phoneNumText.lock()->isEditing()) << "the editing ends all the same";
  // Nobody is logged in, and the phone warning still comes, so the check does not wait for a
  // login. Its wording differs from the warning given while typing.
  pay(*page);
  EXPECT_EQ(takeWarning(), "手机号码格式不对");
  auto field = page->phoneNumText.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  // One deletion leaves ten digits, and a number that is too short gets a third wording.
  ASSERT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->text(), "123 4567 890");
  pay(*page);
  EXPECT_EQ(takeWarning(), "请检查手机号码是否正确");
  EXPECT_TRUE(received(kCardPostMethod).empty());
}

TEST_F(PointSecretTest, AFailedDescriptionCanBeAskedAgain) {
  sim::Fault refused;
  // The outer Status is 0 and the refusal sits inside BizResult, so the page has to look there,
  // and it shows the FeedBackResult text as it came.
  refused.body = json{{"Status", 0}, {"BizResult", {{"Status", 1}, {"FeedBackResult", "商品已下架"}}}}.dump();
  marketplace->setFault(kCardDescriptionMethod, refused);
  auto page = open();
  wait(PointSecretController::kDescriptionDelay);
  EXPECT_FALSE(page->loadFailView->isHidden());
  EXPECT_EQ(page->loadFailView->statusTitle.lock()->text(), "商品已下架");
  EXPECT_EQ(page->tableView()->numberOfSections(), 0);
  marketplace->clearFault(kCardDescriptionMethod);
  // The retry is answered within settle(), without the delay of the first load.
  page->touchViewLoadDataAgain();
  settle();
  EXPECT_TRUE(page->loadFailView->isHidden());
  EXPECT_EQ(page->tableView()->numberOfSections(), 3);
}

TEST_F(PointSecretTest, APageOpenedWithoutAHandOverOpensItsOrderToBePaid) {
  logIn();
  // No callback is set, so the page has to take its order further by itself.
  auto page = open();
  wait(PointSecretController::kDescriptionDelay);
  typePhone(*page, "13800138000");
  pay(*page);
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->listModel->BasicType.json(), 7);
  EXPECT_TRUE(std::dynamic_pointer_cast<PaymentScreen>(presented())) << "paid from there at once";
  // Looked for among all events sent, since logging in and opening pages may send others.
  const auto sent = events();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "PointRechargeSecretOrderClick"), sent.end());
}

// The offer's name shows whole, its row as tall as it needs and the rows after it below it, at
// each phone width, with the pay button still reached by swiping; a short name keeps 48 points.
TEST_F(PointSecretTest, TheNameRowGrowsWithTheOffersName) {
  const std::string names[] = {
      "幻境方舟 30元 点卡（自动卡密）",
      "幻境方舟 30元 点卡（自动卡密）限时特惠 全区全服通用 付款后卡密即时发放到订单详情，请在交易前核对游戏与面额，"
      "卡密一经发放不予退换，如有疑问请先联系在线客服咨询",
  };
  for (const int width : {320, 375, 414}) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::to_string(width) + " " + name);
      showAtWidth(width);
      auto page = openNamed(name);
      ui::Window::layoutAndDisplayAll();
      // The row measured against is the next one in the same section, row 1 of section 0.
      page::expectGrownRow(*page->tableView(), ui::IndexPath::indexPathForRow(0, 0), ui::IndexPath::indexPathForRow(1, 0),
                           page->titleLabel.lock().get(), name, name == names[0] ? 0 : 3);
      EXPECT_TRUE(page::shownOnceScrolledTo(*page->bottomView.lock()->subviews().back())) << "the pay button";
    }
  }
}

// With a name long enough to take the rows past the screen's foot, the open quantity panel still
// lets the list be swiped to its last row (the phone number's), and stays at the foot of what
// shows of the list as it scrolls.
TEST_F(PointSecretTest, TheQuantityPanelLeavesTheListSwipingToItsLastRow) {
  std::string name = "幻境方舟 30元 点卡（自动卡密）";
  // Sixteen repeats make the name row taller than the screen at both widths; the check on the last
  // row below confirms it before the panel is opened.
  for (int i = 0; i < 16; ++i) name += "付款后卡密即时发放到订单详情，请在交易前核对游戏与面额，卡密一经发放不予退换。";
  for (const int width : {320, 414}) {
    SCOPED_TRACE(width);
    showAtWidth(width);
    auto page = openNamed(name);
    ui::Window::layoutAndDisplayAll();
    // With a single quantity the row would open no panel, and the rest would test nothing.
    ASSERT_GE(page->countArr.size(), 2u) << "a quantity to choose";
    auto table = page->tableView();
    // The lowest visible edge of the list: its bottom in the window less what the bars cover.
    // Worked out anew at each call, since the layout changes in between.
    const auto foot = [&] { return page::inWindow(*table).maxY() - table->barInsets().bottom; };
    const auto lastRow = [&] {
      const auto path = ui::IndexPath::indexPathForRow(0, 2);
      // Converted to the window's coordinates so that it can be compared with the foot; the result
      // moves as the list scrolls.
      return table->convertRect(table->rectForRowAtIndexPath(path), nullptr);
    };
    ASSERT_GT(lastRow().maxY(), foot()) << "the rows reach past the foot";
    ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(0, 1)));
    ASSERT_FALSE(page->pickerView->isHidden());
    auto nameRow = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(nameRow);
    // A negative y drags upwards, which brings the later rows into view.
    ASSERT_TRUE(nameRow->drag({0, -800}, std::nullopt, ui::Point{width / 2.0, 20}));
    settle();
    ui::Window::layoutAndDisplayAll();
    // Half a point of slack absorbs rounding in the layout.
    EXPECT_LE(lastRow().maxY(), foot() + 0.5) << page::rectText(lastRow()) << " above the foot at " << foot();
    EXPECT_FALSE(page->pickerView->isHidden());
    // Measured after the scroll: a panel that moved along with the rows would no longer end at the
    // foot.
    const auto panel = page::inWindow(*page->pickerView);
    EXPECT_NEAR(panel.maxY(), foot(), 0.5) << "the panel at the foot: " << page::rectText(panel);
    ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
    EXPECT_TRUE(page->pickerView->isHidden());
    EXPECT_TRUE(table->isScrollEnabled());
  }
}

}  // namespace
}  // namespace vorn::test
