/*
 * Drives the point card recharge page through its rows, wheel panel and action sheet against a
 * simulated marketplace, and checks what it shows, asks the server and opens. The choices build on
 * one another: a game, then a face, then a method, which brings the price and enables the button;
 * a change to an earlier choice clears the later ones. choose() walks all three steps as a user
 * would, while some tests call chooseGame on the page to skip the picker. Answers come from the
 * marketplace's own data unless a test sets one with answer() or delays one with holdNext().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/widgets/BaseButton.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeTest.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/PointOrderFillController.h"
#include "recharge/point/PointRechageController.h"
#include "recharge/point/PointSecretController.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "sim/MarketplaceState.h"
#include "storefront/records/IndexElementDataModel.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// The requests behind the face row and the method row. Tests use the names to set an answer, hold
// one back or look at what was sent.
constexpr const char* kFacesMethod = "zamet.trade.order.category.get";
constexpr const char* kMethodsMethod = "zamet.trade.order.card.fast2.get";

class PointRechargeTest : public RechargeTest {
 protected:
  // The element is set before the push, so the page has it when it is shown; null opens the page
  // with no game preselected.
  std::shared_ptr<PointRechageController> open(std::shared_ptr<IndexElementDataModel> element = nullptr) {
    auto page = scene<PointRechageController>("PointRechageController");
    page->setIndexModel(element);
    push(page);
    return page;
  }
  // A label that is gone reads as "?", which fails the comparison instead of crashing the test.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock() ? label.lock()->text() : "?"; }
  // Section 0 holds the game, section 1 the face (row 0) and the method (row 1). The arguments run
  // section, row, the reverse of indexPathForRow. settle() lets the row's request be answered, so
  // a test that holds an answer back has to tap the table directly.
  void tapRow(PointRechageController& page, long section, long row) {
    ASSERT_TRUE(page.tableView()->tapRow(ui::IndexPath::indexPathForRow(row, section)));
    settle();
  }
  // The game picker's row of that name, tapped.
  void pickGame(const std::string& name) {
    auto picker = std::dynamic_pointer_cast<PointFilterGameInfoController>(presentedTop());
    // A failed ASSERT leaves just this helper, not the test that called it, so later failures in
    // the same test may follow from this one.
    ASSERT_TRUE(picker) << "the game picker shows";
    for (std::size_t s = 0; s < picker->dataSource.size(); ++s) {
      for (std::size_t r = 0; r < picker->dataSource[s].size(); ++r) {
        // The whole name has to match, and the first match wins. Returning after the tap skips the
        // FAIL below, which is reached when no section has the name.
        if (picker->dataSource[s][r]->Name.stringValue() != name) continue;
        ASSERT_TRUE(picker->tableView.lock()->tapRow(ui::IndexPath::indexPathForRow(long(r), long(s))));
        runPending();
        return;
      }
    }
    FAIL() << name << " is not offered";
  }
  // Null when the top alert is not an action sheet, so the tests also use it to ask whether a
  // sheet shows.
  std::shared_ptr<ui::ActionSheet> sheet() { return std::dynamic_pointer_cast<ui::ActionSheet>(ui::AlertStack::top()); }
  // Game, face (the wheel's row) and method, chosen as a user would.
  void choose(PointRechageController& page, const std::string& game, long faceRow, const std::string& method) {
    tapRow(page, 0, 0);
    pickGame(game);
    tapRow(page, 1, 0);
    // Opening the panel has already taken row 0, so the wheel needs a turn from row 1 on; for 幻境方舟
    // row 1 is the 30元 face.
    if (faceRow > 0) {
      ASSERT_TRUE(page.pickerView->pickerView.lock()->spinToRow(faceRow, 0));
    }
    ASSERT_TRUE(page.pickerView->successBtn.lock()->tap());
    tapRow(page, 1, 1);
    ASSERT_TRUE(sheet()) << "the method sheet shows";
    ASSERT_TRUE(ui::AlertStack::answer(method));
    runPending();
  }
};

TEST_F(PointRechargeTest, AHomeElementThatNamesAGamePreselectsIt) {
  auto element = std::make_shared<IndexElementDataModel>();
  element->GameId = "105";
  element->GameName = "幻境方舟";
  auto page = open(element);
  EXPECT_EQ(page->title(), "点卡充值");
  EXPECT_EQ(text(page->rechageGame), "幻境方舟");
  EXPECT_EQ(page->gameID, "105");
  EXPECT_EQ(text(page->rechageNum), "未选择");
  EXPECT_FALSE(page->rechageBtn.lock()->isEnabled());
  // An exact comparison: by now this event has been sent once, and no other.
  EXPECT_EQ(events(), (std::vector<std::string>{"pointCardClick"}));

  auto nameless = std::make_shared<IndexElementDataModel>();
  nameless->GameId = "105";
  auto second = open(nameless);
  EXPECT_EQ(text(second->rechageGame), "未选择") << "an id without a name chooses nothing";
}

// One page is taken through the whole path, so each step starts from the state the step before
// left behind.
TEST_F(PointRechargeTest, AGameAFaceAndAMethodShowThePriceAndEnableTheButton) {
  auto page = open();
  tapRow(*page, 0, 0);
  auto picker = std::dynamic_pointer_cast<PointFilterGameInfoController>(presentedTop());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->isFilter);
  EXPECT_EQ(picker->title(), "游戏");
  pickGame("幻境方舟");
  EXPECT_FALSE(presented()) << "the picker closes";
  EXPECT_EQ(text(page->rechageGame), "幻境方舟");
  EXPECT_EQ(page->rechageGame.lock()->textColor(), ui::Color::rgb255(74, 74, 74));

  tapRow(*page, 1, 0);
  EXPECT_EQ(text(page->rechageNum), "10元") << "the first face is chosen at once";
  EXPECT_EQ(page->subCateId, "10501");
  EXPECT_FALSE(page->pickerView->isHidden());
  // While the panel is open the face row shows no selection and the list stands still.
  EXPECT_EQ(page->rechageNumCell.lock()->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_FALSE(page->tableView()->isScrollEnabled());
  tapRow(*page, 1, 1);
  EXPECT_FALSE(sheet()) << "the method row waits while the face picker is open";
  ASSERT_TRUE(page->pickerView->cancelBtn.lock()->tap());
  EXPECT_TRUE(page->pickerView->isHidden());
  EXPECT_EQ(text(page->rechageNum), "10元") << "cancelling keeps the first face";

  tapRow(*page, 1, 0);
  // Rows count from 0, so this is the second face: 30元, with the id 10502.
  ASSERT_TRUE(page->pickerView->pickerView.lock()->spinToRow(1, 0));
  ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
  EXPECT_EQ(text(page->rechageNum), "30元");
  EXPECT_EQ(page->subCateId, "10502");
  tapRow(*page, 1, 1);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(sheet()->renderLine(), "sheet: \"\" [客服快充] [自动卡密] [取消]");
  ASSERT_TRUE(ui::AlertStack::answer("自动卡密"));
  EXPECT_EQ(text(page->rechageType), "自动卡密");
  auto price = page->priceView.lock();
  EXPECT_EQ(price->text(), "售价:￥27.90");
  // The text is built of three pieces with their own attributes; index 2 is the last, set in the
  // 24 point font.
  ASSERT_EQ(price->attributedText().pieces().size(), 3u);
  EXPECT_EQ(price->attributedText().pieces()[2].font, ui::Font::systemFontOfSize(24));
  EXPECT_EQ(price->textAlignment(), ui::TextAlignment::Center);
  EXPECT_TRUE(page->rechageBtn.lock()->isEnabled());

  // Another face forgets the method; another game forgets both.
  tapRow(*page, 1, 0);
  // Confirmed without a turn of the wheel: going through the panel is by itself enough to clear
  // the method, the price and the button.
  ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
  EXPECT_EQ(text(page->rechageType), "未选择");
  EXPECT_EQ(page->rechageType.lock()->textColor(), ui::Color::rgb255(154, 154, 154));
  EXPECT_FALSE(page->rechageBtn.lock()->isEnabled());
  EXPECT_EQ(page->priceView.lock()->text(), "");
  // The id goes in as the number 101, and gameID holds it as text.
  page->chooseGame("阿露娜远航", platform::Value(101));
  EXPECT_EQ(text(page->rechageNum), "未选择");
  EXPECT_EQ(page->gameID, "101");
}

// The chosen game's name shows whole, its row as tall as it needs and the rows below it after
// it, at each phone width; a short name keeps the row's 48 points.
TEST_F(PointRechargeTest, TheGameRowGrowsWithTheChosenGamesName) {
  // One name that fits the normal row, one that is longer and one that needs at least three lines,
  // which is checked at the end of the loop.
  const std::string names[] = {
      "幻境方舟",
      "幻境方舟 怀旧纪念服（原服与邻近三服合并而成）",
      "幻境方舟 怀旧纪念服（原服与邻近三服合并而成，限时开放期间老玩家可加入，由平台担保交易资金安全，"
      "超时未处理订单自动取消，如有疑问请联系在线客服）",
  };
  for (const int width : {320, 414}) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::to_string(width) + " " + name);
      showAtWidth(width);
      // Renaming game 105 in the marketplace sends the name the real way, through the picker's
      // list to the label, while the id stays the same.
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& game : state.collection("pointcards")["Games"])
          if (game["Id"] == 105) game["Name"] = name;
      });
      auto page = open();
      tapRow(*page, 0, 0);
      pickGame(name);
      // Run once after the game and once after a face, since the row has to keep its height when
      // the panel has opened and closed.
      const auto checkGameRow = [&](const char* after) {
        SCOPED_TRACE(after);
        // Layout is forced first so that the frames measured belong to the current text.
        ui::Window::layoutAndDisplayAll();
        page::expectGrownRow(*page->tableView(), ui::IndexPath::indexPathForRow(0, 0), ui::IndexPath::indexPathForRow(0, 1),
                             page->rechageGame.lock().get(), name, name == names[0] ? 0 : 1);
      };
      checkGameRow("the game chosen");
      tapRow(*page, 1, 0);
      ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
      checkGameRow("a face chosen");
      // Guards the test data: if the longest name were shortened to fit two lines, the tall case
      // would no longer be covered.
      if (name == names[2]) {
        EXPECT_GE(ui::textLinesOf(*page->rechageGame.lock()).needed, 3u) << "more than two lines";
      }
    }
  }
}

TEST_F(PointRechargeTest, TheRowsAskForWhatComesBeforeThem) {
  auto page = open();
  tapRow(*page, 1, 0);
  EXPECT_EQ(takeWarning(), "请选择游戏");
  page->chooseGame("幻境方舟", platform::Value(105));
  tapRow(*page, 1, 1);
  EXPECT_EQ(takeWarning(), "请选择面额");
  // The warnings come in place of the requests, and choosing a game does not by itself ask for
  // either list.
  EXPECT_TRUE(received(kFacesMethod).empty());
  EXPECT_TRUE(received(kMethodsMethod).empty());
}

TEST_F(PointRechargeTest, ListsTheServerDoesNotHaveShowItsText) {
  auto page = open();
  answer("zamet.lm.game.get", json::array());
  tapRow(*page, 0, 0);
  EXPECT_EQ(takeWarning(), "暂无游戏列表");
  EXPECT_FALSE(presented());
  // With no games to pick from, the game is set on the page directly to get as far as the faces.
  page->chooseGame("幻境方舟", platform::Value(105));
  // The faces come in an object under ListJson, while the games above are a bare array.
  answer(kFacesMethod, {{"State", 1}, {"ListJson", json::array()}});
  tapRow(*page, 1, 0);
  EXPECT_EQ(takeWarning(), "暂无面额列表");
  EXPECT_TRUE(page->pickerView->isHidden());
}

TEST_F(PointRechargeTest, OnlyMethodsThePageCanGoOnWithAreOffered) {
  auto page = open();
  page->chooseGame("幻境方舟", platform::Value(105));
  tapRow(*page, 1, 0);
  ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
  // The first record has an offer but a type the page does not offer, the second a fitting type
  // but no BizOfferId. Both are dropped, so two records end in the same warning as an empty list.
  answer(kMethodsMethod, json::array({{{"BizOfferId", "X1"}, {"Type", "GiftPrice"}, {"Price", "1"}},
                                      {{"Type", "CryptoPrice"}, {"Price", "2"}}}));
  tapRow(*page, 1, 1);
  EXPECT_FALSE(sheet()) << "a method of another type or without an offer would lead nowhere";
  EXPECT_EQ(takeWarning(), "暂无该面值下充值方式");
  EXPECT_FALSE(page->rechageBtn.lock()->isEnabled());

  // Now the second record has both a fitting type and an offer, so one method is left. The new tap
  // picks up this answer, so the earlier empty result was not kept.
  answer(kMethodsMethod, json::array({{{"BizOfferId", "X1"}, {"Type", "GiftPrice"}},
                                      {{"BizOfferId", "DK26010002"}, {"Type", "CryptoPrice"}, {"Price", "27.9"}}}));
  tapRow(*page, 1, 1);
  ASSERT_TRUE(sheet());
  EXPECT_EQ(sheet()->renderLine(), "sheet: \"\" [自动卡密] [取消]");
}

TEST_F(PointRechargeTest, AFaceListOfAGameChosenBeforeIsDropped) {
  auto page = open();
  page->chooseGame("幻境方舟", platform::Value(105));
  auto hold = holdNext(kFacesMethod);
  // Tapped without tapRow(), whose settle() would wait for the answer held back here.
  ASSERT_TRUE(page->tableView()->tapRow(ui::IndexPath::indexPathForRow(0, 1)));
  ASSERT_TRUE(held(hold));
  // The game changes from 105 to 101 while the faces of 105 are still on their way.
  page->chooseGame("阿露娜远航", platform::Value(101));
  hold.release();
  settle();
  EXPECT_TRUE(page->pickerView->isHidden()) << "the late list is not shown";
  EXPECT_EQ(text(page->rechageNum), "未选择");
  // Had the late list been taken, its first face would have been chosen at once and this would
  // hold that face's id.
  EXPECT_EQ(page->subCateId, "");
}

TEST_F(PointRechargeTest, RechargingNeedsALoginAndOpensThePageOfTheMethod) {
  auto page = open();
  choose(*page, "幻境方舟", 1, "客服快充");
  ASSERT_TRUE(page->rechageBtn.lock()->tap());
  runPending();
  ASSERT_TRUE(presentedTop());
  EXPECT_EQ(presentedTop()->className(), "MeLoginController");
  EXPECT_EQ(text(page->rechageType), "客服快充") << "the choices stay";
  // The login is closed without logging in. After logIn() the same button goes on with the choices
  // made before, with nothing chosen again.
  presented()->dismissViewControllerAnimated(false);
  runPending();

  logIn();
  ASSERT_TRUE(page->rechageBtn.lock()->tap());
  runPending();
  auto form = std::dynamic_pointer_cast<PointOrderFillController>(top());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->pointModel->gameId.stringValue(), "105");
  EXPECT_EQ(form->pointModel->BizOfferId.stringValue(), "DK26010001");
  // The recharge page gives the form a callback for the made order; the next test calls it.
  EXPECT_TRUE(form->pushPayVC);
  nav->popViewControllerAnimated(false);
  runPending();

  // Back on the page, the method can be changed alone; game and face still stand, and the other
  // method opens the other page.
  tapRow(*page, 1, 1);
  ASSERT_TRUE(ui::AlertStack::answer("自动卡密"));
  ASSERT_TRUE(page->rechageBtn.lock()->tap());
  runPending();
  auto secrets = std::dynamic_pointer_cast<PointSecretController>(top());
  ASSERT_TRUE(secrets);
  EXPECT_EQ(secrets->rechargeModel->BizOfferId.stringValue(), "DK26010002");
  EXPECT_TRUE(secrets->pushPayVC);
}

TEST_F(PointRechargeTest, AMadeOrderComesBackToThePageAndOpensItsDetailToBePaid) {
  logIn();
  auto page = open();
  choose(*page, "幻境方舟", 1, "自动卡密");
  ASSERT_TRUE(page->rechageBtn.lock()->tap());
  runPending();
  // Held weakly, so that the test itself does not keep the form alive for the check further down.
  std::weak_ptr<ui::ViewController> form = top();
  auto order = std::make_shared<OrderListDataModel>();
  order->Id = "2026121300101";
  order->ServiceType = 1;
  // Calls the callback directly with a made order, which leaves the form's own post out of this
  // test.
  std::dynamic_pointer_cast<PointSecretController>(form.lock())->pushPayVC(order);
  // The form has left the stack: the root, the recharge page and the detail remain, so going back
  // from the detail leads to the recharge page.
  ASSERT_EQ(nav->viewControllers().size(), 3u);
  EXPECT_EQ(nav->viewControllers()[1], page);
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->listModel, order);
  // Read before the detail's load can answer, which takes the flag as it opens the payment.
  EXPECT_TRUE(detail->isImmediatelyPay);
  runPending();
  EXPECT_TRUE(form.expired()) << "the form is gone, and nothing holds the page in a cycle";
  std::weak_ptr<PointRechageController> weakPage = page;
  // Drops the test's own reference, and the pop drops the stack's. The detail is still held here,
  // so the check also shows that it does not own the page.
  page.reset();
  nav->popToRootViewControllerAnimated(false);
  runPending();
  settle();
  EXPECT_TRUE(weakPage.expired());
}

}  // namespace
}  // namespace vorn::test
