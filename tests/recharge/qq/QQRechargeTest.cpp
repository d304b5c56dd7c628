#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/BaseButton.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeTest.h"
#include "recharge/qq/QQRechargeController.h"
#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr const char* kTypes = "zamet.lm.game.get";
constexpr const char* kFaces = "Zamet.lm.card.categoryType.get";
constexpr const char* kHistory = "Zamet.trade.card.qqhistory.get";
constexpr const char* kLookup = "Zamet.trade.order.card.fast.get";
constexpr const char* kPost = "Zamet.trade.order.card.post";

class QQRechargeTest : public RechargeTest {
 protected:
  std::shared_ptr<QQRechargeController> open() {
    auto page = scene<QQRechargeController>("QQRechargeController");
    push(page);
    wait(QQRechargeController::kFirstTypesDelay);
    return page;
  }
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text(); }
  void tapRow(QQRechargeController& page, long row) {
    ASSERT_TRUE(page.tableView()->tapRow(ui::IndexPath::indexPathForRow(row, 1)));
    settle();
  }
  void confirm(QQRechargeController& page, long row = -1) {
    if (row >= 0) {
      ASSERT_TRUE(page.pickerView->pickerView.lock()->spinToRow(row, 0));
    }
    ASSERT_TRUE(page.pickerView->successBtn.lock()->tap());
    settle();
  }
  // Type and face chosen, the offer priced.
  void price(QQRechargeController& page, long faceRow) {
    tapRow(page, 1);
    confirm(page, faceRow);
  }
};

TEST_F(QQRechargeTest, OpeningTakesTheFirstTypeAndTheNumberRechargedBeforeForIt) {
  logIn();
  auto page = open();
  EXPECT_EQ(page->title(), "QQ充值");
  EXPECT_EQ(received(kTypes).size(), 1u);
  EXPECT_TRUE(page->pickerView->isHidden()) << "the first types open no panel";
  EXPECT_EQ(text(page->serverTypeInfo), "Q币");
  EXPECT_EQ(page->cateIDStr, "301");
  EXPECT_EQ(text(page->rechargeMoney), "未选择");
  EXPECT_EQ(page->QQNumField.lock()->text(), "10001234");
  EXPECT_EQ(received(kHistory).back(), (json{{"gm", "301"}}));
  ASSERT_TRUE(page->notesView);
  EXPECT_EQ(page->notesView->frame().height(), 100);
  EXPECT_FALSE(page->tableView()->isScrollEnabled());

  // The list shows while the field is empty; a deletion does not hide it, a character does.
  auto field = page->QQNumField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  for (int i = 0; i < 8; ++i) field->deleteBackward();
  EXPECT_FALSE(page->notesView->isHidden());
  field->typeText("5");
  EXPECT_TRUE(page->notesView->isHidden());
  field->deleteBackward();
  page->notesView->notesTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(1, 0));
  EXPECT_EQ(field->text(), "88886666");
  EXPECT_FALSE(field->isEditing());
}

TEST_F(QQRechargeTest, TheTypeRowOpensTheTypesAndTheFaceRowTheFacesOfTheType) {
  auto page = open();
  EXPECT_EQ(page->QQNumField.lock()->text(), "") << "no history without a login";
  tapRow(*page, 0);
  EXPECT_EQ(received(kTypes).size(), 2u);
  ASSERT_FALSE(page->pickerView->isHidden());
  EXPECT_TRUE(page->pickerView->type);
  EXPECT_EQ(page->pickerView->pickerView.lock()->titleForRow(1, 0), "QQ会员");
  tapRow(*page, 0);
  EXPECT_EQ(received(kTypes).size(), 2u) << "the row waits while the panel is open";
  confirm(*page, 1);
  EXPECT_EQ(text(page->serverTypeInfo), "QQ会员");
  EXPECT_EQ(page->cateIDStr, "302");
  EXPECT_TRUE(page->pickerView->isHidden());

  tapRow(*page, 1);
  EXPECT_EQ(received(kFaces).back(), (json{{"Gm", "302"}}));
  EXPECT_FALSE(page->pickerView->type);
  // The face the wheel stands on is taken at once: row 1, where the type was turned to.
  EXPECT_EQ(text(page->rechargeMoney), "3个月");
  confirm(*page, 1);
  EXPECT_EQ(text(page->rechargeMoney), "3个月");
  EXPECT_EQ(received(kLookup).back(), (json{{"ga", " "}, {"Gm", "302"}, {"SubCateId", "30202"}}));
  EXPECT_EQ(text(page->priceView), "售价:￥30.00");
  EXPECT_TRUE(page->rechargeButton.lock()->isEnabled());
}

TEST_F(QQRechargeTest, TheFaceRowNeedsATypeAndAMissingOfferSaysSo) {
  answer(kTypes, json::array());
  auto page = open();
  EXPECT_EQ(takeWarning(), "服务列表获取失败");
  tapRow(*page, 1);
  EXPECT_EQ(takeWarning(), "请选择服务类型");
  marketplace->clearFault(kTypes);
  tapRow(*page, 0);
  confirm(*page);
  answer(kLookup, {{"Price", "1"}});
  price(*page, 0);
  EXPECT_EQ(takeWarning(), "请求面额失败") << "a record without an offer is no offer";
  EXPECT_FALSE(page->rechargeButton.lock()->isEnabled());
}

TEST_F(QQRechargeTest, ALateAnswerCountsOnlyForTheTypeAndFaceStillChosen) {
  logIn();
  auto page = open();
  tapRow(*page, 1);
  auto tenQ = holdNext(kLookup);
  // 10Q币, late (confirmed without the settling of confirm(), which would wait for its answer)
  ASSERT_TRUE(page->pickerView->pickerView.lock()->spinToRow(0, 0));
  ASSERT_TRUE(page->pickerView->successBtn.lock()->tap());
  ASSERT_TRUE(held(tenQ));
  // Meanwhile the face 30Q币 is confirmed.
  page->pickerView->setHidden(false);
  auto faces = page->subCateData;
  page->sureButtonClick(faces[1]);
  ASSERT_TRUE(runUntil([&] { return page->bizModel && page->bizModel->BizofferId.stringValue() == "QB260130102"; }));
  tenQ.release();
  settle();
  EXPECT_EQ(page->bizModel->BizofferId.stringValue(), "QB260130102") << "the earlier face's offer is not taken";
  EXPECT_EQ(text(page->priceView), "售价:￥29.70");

  // The numbers of a type chosen before are not shown for the current one.
  auto history = holdNext(kHistory);
  page->cateIDStr = "301";
  page->downloadHistoryQQNumber();
  ASSERT_TRUE(held(history));
  page->QQNumField.lock()->setText("");
  page->cateIDStr = "303";
  history.release();
  settle();
  EXPECT_EQ(page->QQNumField.lock()->text(), "");
}

// The type row asks the types again, whose reply asks the numbers recharged before: they fill the
// field only while it is empty or still holds the number they put there, whenever the user typed.
TEST_F(QQRechargeTest, TheNumbersRechargedBeforeFillOnlyAFieldEmptyOrStillTheirs) {
  logIn();
  auto page = open();
  auto field = page->QQNumField.lock();
  ASSERT_EQ(field->text(), "10001234");
  const auto chooseTheTypeAgain = [&] {
    const std::size_t asked = received(kHistory).size();
    tapRow(*page, 0);
    EXPECT_EQ(received(kHistory).size(), asked + 1);
    confirm(*page);
  };

  // Typed before the tap: it stands, and the earlier numbers are still offered.
  ASSERT_TRUE(ui::Driver::clear("QQNumField", finger()));
  ASSERT_TRUE(ui::Driver::type("QQNumField", "88886666", finger()));
  chooseTheTypeAgain();
  EXPECT_EQ(field->text(), "88886666");
  ASSERT_TRUE(page->notesView);
  EXPECT_EQ(page->notesView->frame().height(), 100);

  // Emptied, the field takes the first number again.
  ASSERT_TRUE(ui::Driver::clear("QQNumField", finger()));
  chooseTheTypeAgain();
  EXPECT_EQ(field->text(), "10001234");

  // Still holding it, the field takes the first number of the list as it now is.
  marketplace->withState([](sim::MarketplaceState& state) {
    state.collection("mobilerecharge")["QQHistory"][0]["Numbers"] = json::array({77770000, 10001234});
  });
  chooseTheTypeAgain();
  EXPECT_EQ(field->text(), "77770000");
}

TEST_F(QQRechargeTest, TheNumberIsCheckedAndTheOrderPaidAtOnce) {
  auto page = open();
  price(*page, 1);
  auto field = page->QQNumField.lock();
  struct Case {
    const char* number;
    const char* warning;
  };
  const Case cases[] = {{"", "请输入QQ号码"}, {"12a45", "请检查QQ号码"}, {"123 45", "请检查QQ号码"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    field->setText(c.number);
    ASSERT_TRUE(page->rechargeButton.lock()->tap());
    EXPECT_EQ(takeWarning(), c.warning);
  }
  field->setText("123456789012");
  ASSERT_TRUE(page->rechargeButton.lock()->tap());
  runPending();
  EXPECT_EQ(presentedTop()->className(), "MeLoginController");
  presented()->dismissViewControllerAnimated(false);
  runPending();
  logIn();
  answer(kPost, {{"Status", 0}, {"Key", 2026300099}, {"ServiceType", 4}});
  ASSERT_TRUE(page->rechargeButton.lock()->tap());
  settle();
  EXPECT_EQ(received(kPost).back(), (json{{"bizofferId", "QB260130102"}, {"BuyNum", "1"}, {"AccountCard", "123456789012"}}))
      << "no limit on the length, the number as typed";
  marketplace->clearFault(kPost);
  nav->popToViewController(page, false);
  runPending();
  field->setText("88886666");
  ASSERT_TRUE(page->rechargeButton.lock()->tap());
  settle();
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->listModel->BasicType.json(), 13);
  EXPECT_EQ(detail->listModel->CreatedDate.stringValue().size(), 19u);
  EXPECT_EQ(order(detail->listModel->Id.stringValue())["Name"], "Q币 30Q币");
  const auto sent = events();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "QQRechargeOrderClick"), sent.end());
}

// buyer01's order is answered after buyer01 logged out and another user logged in: the order is
// not theirs to pay, and neither its detail nor the payment opens; the page stays as it was.
TEST_F(QQRechargeTest, AnOrderAnsweredAfterAnotherUserLoggedInOpensNoPayment) {
  logIn();
  auto page = open();
  price(*page, 1);
  page->QQNumField.lock()->setText("88886666");
  auto hold = holdNext(kPost);
  ASSERT_TRUE(page->rechargeButton.lock()->tap());
  runPending();
  ASSERT_TRUE(held(hold));
  NetCenter::defaultCenter()->LoginOut();
  logInSeededUser("10002");
  settle(hold);
  hold.release();
  settle();
  EXPECT_EQ(top(), page) << "no detail, no payment";
  EXPECT_FALSE(presented());
  EXPECT_FALSE(ui::ProgressOverlay::overlayForView(page->view()));
  EXPECT_EQ(warning(), "");
  EXPECT_TRUE(page->rechargeButton.lock()->isEnabled());
}

// The service type's name shows whole, its row as tall as it needs and the face's row below it,
// at each phone width; a short name keeps the row's 48 points.
TEST_F(QQRechargeTest, TheTypeRowGrowsWithTheServiceTypesName) {
  const std::string names[] = {
      "Q币",
      "Q币（充值后即时到帐，可用于购买平台内各类虚拟服务，限本人帐号使用，如有疑问请联系在线客服）",
  };
  for (const int width : {320, 414}) {
    for (const auto& name : names) {
      SCOPED_TRACE(std::to_string(width) + " " + name);
      showAtWidth(width);
      marketplace->withState([&](sim::MarketplaceState& state) {
        for (auto& type : state.collection("mobilerecharge")["QQServices"])
          if (type["GameId"] == 301) type["GameName"] = name;
      });
      auto page = open();
      ui::Window::layoutAndDisplayAll();
      page::expectGrownRow(*page->tableView(), ui::IndexPath::indexPathForRow(0, 1), ui::IndexPath::indexPathForRow(1, 1),
                           page->serverTypeInfo.lock().get(), name, name == names[0] ? 0 : 3);
    }
  }
}

}  // namespace
}  // namespace vorn::test
