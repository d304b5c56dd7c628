/*
 * Drives the order form as a buyer would, from opening an offer through filling, login and the buy
 * button to the order the marketplace stores. The form's sections depend on the trading mode and
 * on whether a user is logged in, so the helpers that reach cells by section and row hold only for
 * the state they were written for. Taps and typing go through the widgets where their handling
 * matters; elsewhere the form's model is filled directly. Results are read in three places: the
 * warning on screen, the marketplace's request log and stored orders, and the orders collected in
 * handedOver.
 */
#include <nlohmann/json.hpp>

#include "net/records/LoginUser.h"
#include "order/place/PlaceScreenTest.h"
#include "order/place/cells/OrderFIllLableTextCell.h"
#include "order/place/cells/OrderFillIndemnityCell.h"
#include "order/place/cells/OrderFillLoginCells.h"
#include "order/place/cells/OrderFillQtyCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sim/methods/AccountMethods.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace vorn::test {
namespace {

using platform::Json;

constexpr const char* kGuaranteeOffer = "YX26010013";   // 257.99 yuan, 25 units, game 101 (asks the level)
constexpr const char* kConsignmentOffer = "YX26010004"; // 60.00 yuan
constexpr const char* kAccountOffer = "YX26010001";     // 1249.80 yuan

class OrderFormTest : public PlaceScreenTest {
 protected:
  // Mode 1 takes its unit price from the caller. The other modes start from 0, so a price seen
  // there later has come with the loaded configuration.
  std::shared_ptr<OrderFillViewController> open(const char* offer, int mode, const char* game = "101",
                                                const char* area = "10102", const char* server = "1010201") {
    // The goods detail's price of the guarantee offer; the other modes' configurations bring theirs.
    return openForm(offer, mode, game, area, server, mode == 1 ? "257.99" : "0");
  }
  // Names each section by the cell class of its first row. An empty section gives an empty text
  // instead of being skipped, so positions in the result match section numbers.
  std::vector<std::string> sectionKinds() const {
    std::vector<std::string> kinds;
    for (const auto& section : form->dataArray) kinds.push_back(section.empty() ? "" : section.front()->classNameOfCell);
    return kinds;
  }
  std::string total() const { return form->totalPriceLabel.lock()->text(); }
  template <class Cell>
  std::shared_ptr<Cell> cellAt(long section, long row) {
    return cellOf<Cell>(form->tableView.lock(), section, row);
  }
  // Copies the orders out while the state is open, so the caller can compare them after withState
  // has returned. They keep the collection's order, which lets tests take the newest one with
  // back().
  Json ordersOfBuyer(const std::string& buyer = "10001") {
    Json out = Json::array();
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& order : state.collection("orders"))
        if (order.value("BuyerId", "") == buyer) out.push_back(order);
    });
    return out;
  }

  // The guarantee offer's form, logged out, its role filled in: what stands before the quick login.
  void openForQuickLogin() {
    open(kGuaranteeOffer, 1);
    form->model->ReceivingRole = "风之子";
    form->model->RoleGrade = "90";
    form->model->BuyerTel = "13800000001";
  }
  // Section 1 holds the quick-login rows only while nobody is logged in. After a login the role
  // section moves up to 1 and the cast gives null, so these helpers must not be used then.
  std::shared_ptr<OrderFillLoginMobileCell> numberRow() { return cellAt<OrderFillLoginMobileCell>(1, 0); }
  std::shared_ptr<ui::Button> sendButton() { return numberRow()->sendSmsButton.lock(); }
  std::shared_ptr<ui::TextField> codeField() { return cellAt<OrderFillLoginCodeCell>(1, 1)->smsCodeTextField.lock(); }
  // Deletes the quick-login number key by key, as the buyer does, and types `digits` in.
  void retypeNumber(const std::string& digits) {
    // Works through the keyboard calls and not setText, so the field's own handling of each key
    // runs. The assertion in the loop ends it when a deletion is refused; otherwise the field
    // would never become empty.
    auto field = numberRow()->mobileTextField.lock();
    ASSERT_TRUE(field->becomeFirstResponder());
    while (!field->text().empty()) ASSERT_TRUE(field->deleteBackward());
    ASSERT_TRUE(field->typeText(digits));
    runPending();
  }
  // Adds to whatever the field already holds, so it suits an empty code field only.
  void typeCode(const std::string& code) {
    auto field = codeField();
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->typeText(code));
    runPending();
  }
  // Gives an empty text when the marketplace has sent this number no code.
  std::string smsCodeFor(const std::string& phone) {
    std::string code;
    marketplace->withState([&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, phone).value_or(""); });
    return code;
  }
  // An empty result means that no account exists for the number, which one test uses to show that
  // none was created.
  std::string userIdOfPhone(const std::string& phone) {
    std::string id;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* user = state.userByPhone(phone)) id = user->value("UserID", "");
    });
    return id;
  }
  // A failed assertion in here ends this helper but not the test that called it, so callers still
  // check the outcome themselves.
  void buy() {
    ASSERT_TRUE(form->buyButton.lock()->tap());
    settle();
  }
};

constexpr const char* kQuickLoginSend = "zamet.passport.facility.quicklogonsendsms.post";
constexpr const char* kQuickSignIn = "zamet.passport.facility.quicksignin";
constexpr const char* kCreateOrder = "zamet.trade.order.create";

TEST_F(OrderFormTest, AGuaranteeTradeLoggedOutOffersTheQuickLoginUntilALogin) {
  // Nobody is logged in yet, so the quick-login section stands between the goods and the role.
  open(kGuaranteeOffer, 1);
  EXPECT_EQ(sectionKinds(), (std::vector<std::string>{"OrderFillGoodsInfoCell", "OrderFillLoginMobileCell", "OrderFillCustomCell"}));
  EXPECT_EQ(form->model->commodityTitle.stringValue(), "5000金 游戏币 秒发");
  EXPECT_EQ(total(), "257.99");
  EXPECT_TRUE(form->model->inputDict.isObject());
  EXPECT_FALSE(form->model->inputDict["RoleGrade"].isNil()) << "game 101 asks the level";

  // The form stays open across the login and has to rebuild its sections by itself. The role
  // download may start only now, because it belongs to an account.
  logIn();
  EXPECT_EQ(sectionKinds(), (std::vector<std::string>{"OrderFillGoodsInfoCell", "OrderFillCustomCell"}));
  EXPECT_EQ(received("zamet.mobileservice.receiverinfo.info.get").size(), 1u) << "the role download starts";
}

TEST_F(OrderFormTest, QuantityAndInsuranceKeepTheTotal) {
  open(kConsignmentOffer, 2);
  // The form was opened with a price of 0, so 60 shows that the configuration's price was taken
  // over.
  ASSERT_EQ(form->model->singlePrice, Money::parse("60"));
  auto quantity = cellAt<OrderFillQtyCell>(0, 3);
  ASSERT_TRUE(quantity);
  auto segment = quantity->qtySegment.lock();
  EXPECT_FALSE(segment->isEnabledForSegmentAtIndex(0)) << "minus is off at 1";
  ASSERT_TRUE(segment->tapSegment(2));
  // The cell is fetched again after the first tap, since the table may have handed out another
  // one. Two taps on plus take the quantity from 1 to 3, and 3 x 60.00 gives 180.00.
  ASSERT_TRUE(cellAt<OrderFillQtyCell>(0, 3)->qtySegment.lock()->tapSegment(2));
  EXPECT_EQ(form->model->Quantity.stringValue(), "3");
  EXPECT_EQ(total(), "180.00");
  auto insurance = cellAt<OrderFillIndemnityCell>(0, 4);
  ASSERT_TRUE(insurance);
  EXPECT_EQ(insurance->indemnityPriceLabel.lock()->text(), "交易保险：￥9.00");
  // The fee shown for 180.00 is 9.00, but it joins the total only once the switch is on: 180.00 +
  // 9.00 = 189.00.
  ASSERT_TRUE(insurance->indemnitySwitch.lock()->tap());
  EXPECT_TRUE(form->model->isPostSaleIndemnity);
  EXPECT_EQ(total(), "189.00");
}

TEST_F(OrderFormTest, TheBuyChecksComeInTheirOrder) {
  open(kGuaranteeOffer, 1);
  auto model = form->model;
  struct Step {
    std::function<void()> fill;
    const char* warning;
  };
  // The steps build on each other: each fill adds to what the earlier ones left in the model, so
  // the form gets past one more check every time. Reordering them would change which check answers
  // first. The third number has eleven digits in the usual grouping and still fails, with a
  // different warning from the empty one. The last step has a code but no token from a send, so
  // the code cannot be used.
  const Step steps[] = {
      {[] {}, "请完善收货角色信息"},
      {[&] { model->ReceivingRole = "风之子"; model->RoleGrade = "90"; model->BuyerTel = "13800000001"; }, "填写正确免登录手机号"},
      {[&] { model->loginMoblieNumber = "123 4567 8901"; }, "登录或填写正确免登录手机号"},
      {[&] { model->loginMoblieNumber = "138 0000 0001"; }, "验证码不能为空"},
      {[&] { model->loginSmsCode = "123456"; }, "请获取短信验证码或立即登录"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.warning);
    step.fill();
    form->buyButtonClick();
    runPending();
    EXPECT_EQ(warning(), step.warning);
    // The warning is taken down so that the next step cannot read it as its own.
    dismissWarning();
  }
  EXPECT_TRUE(received("zamet.trade.order.create").empty());
}

// The quick login's code belongs to the number it was sent to, judged when the buyer buys (not at
// each keystroke): with another number in the field, typed after the send or while it was on its
// way, the code, its token and the countdown go and nothing reaches the first number's account;
// a number left short is refused as such and keeps the code.
TEST_F(OrderFormTest, TheQuickLoginsCodeSignsInOnlyTheNumberItWasSentTo) {
  // The three timings differ in when the send is answered: before the number is edited, after the
  // edit but before the buy, or only after the buy has been refused.
  enum class Send { kAnswered, kAnsweredAfterTheEdit, kOnItsWayAtTheBuy };
  struct Case {
    const char* what;
    Send send;
    const char* goOnWith;  // the number in the field at the buy
    const char* warning;
    bool codeKept;
  };
  const Case cases[] = {
      {"another number", Send::kAnswered, "13912340002", "请获取短信验证码", false},
      {"another number, typed while the send was on its way", Send::kAnsweredAfterTheEdit, "13912340002", "请获取短信验证码",
       false},
      {"another number, the send still on its way at the buy", Send::kOnItsWayAtTheBuy, "13912340002", "请获取短信验证码",
       false},
      {"one digit short", Send::kAnswered, "1391234000", "填写正确免登录手机号", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openForQuickLogin();
    retypeNumber("13912340001");
    sim::Hold hold;
    if (c.send == Send::kAnswered) {
      ASSERT_TRUE(sendButton()->tap());
      settle();
      retypeNumber(c.goOnWith);
      // Nothing is judged while the number is typed.
      ASSERT_FALSE(form->model->loginSmsToken.stringValue().empty());
    } else {
      // The hold must be set before the tap, or the request could be answered at once. Waiting
      // until it is held makes sure that the request left with the first number before the field
      // is edited.
      hold = holdNext(kQuickLoginSend);
      ASSERT_TRUE(sendButton()->tap());
      ASSERT_TRUE(held(hold));
      retypeNumber(c.goOnWith);
      if (c.send == Send::kAnsweredAfterTheEdit) {
        hold.release();
        settle();
        // The late answer still stores its token although the field shows another number by then,
        // so it is the buy that has to notice the mismatch.
        ASSERT_FALSE(form->model->loginSmsToken.stringValue().empty());
      }
    }
    EXPECT_FALSE(sendButton()->isEnabled());
    dismissWarning();
    // Where the send was answered, the first number's real code is typed, so a refusal can only
    // come from the number and not from a wrong code. With the send still held, a made-up code
    // keeps the field from being empty.
    typeCode(c.send == Send::kOnItsWayAtTheBuy ? "123456" : smsCodeFor("13912340001"));

    ASSERT_TRUE(form->buyButton.lock()->tap());
    if (c.send == Send::kOnItsWayAtTheBuy) {
      // The send is still open here, so settling is told about the hold. The buy must be refused
      // without waiting for that answer.
      settle(hold);
      EXPECT_EQ(warning(), c.warning);
      hold.release();
      // The late answer has to have arrived before the checks below, or the missing token would
      // prove nothing.
      ASSERT_TRUE(runUntil([&] { return hold.answered() >= 1; }));
    } else {
      settle();
      EXPECT_EQ(warning(), c.warning);
    }
    settle();
    EXPECT_TRUE(received(kQuickSignIn).empty());
    EXPECT_TRUE(received(kCreateOrder).empty());
    EXPECT_TRUE(handedOver.empty());
    // This has to stop the test, because codeField() and sendButton() below reach into rows that
    // disappear with a login.
    ASSERT_FALSE(NetCenter::defaultCenter()->loginUser()) << "the quick-login rows are still there";
    EXPECT_EQ(!form->model->loginSmsToken.stringValue().empty(), c.codeKept) << "a late answer brings back no token";
    if (!c.codeKept) {
      EXPECT_EQ(codeField()->text(), "") << "the typed code goes with its number";
      EXPECT_EQ(form->model->loginSmsCode.stringValue(), "");
      EXPECT_TRUE(sendButton()->isEnabled()) << "the new number may ask for its code at once";
      EXPECT_EQ(sendButton()->titleForState(ui::ControlStates::Normal), "获取验证码");
      // A countdown still running would rewrite the disabled title as time passes. The clock moves
      // 61 seconds, and an unchanged title shows that no tick came through.
      const std::string titleBefore = sendButton()->titleForState(ui::ControlStates::Disabled);
      clock().advance(61);
      runPending();
      EXPECT_EQ(sendButton()->titleForState(ui::ControlStates::Disabled), titleBefore) << "the old countdown has stopped";
    }
    dismissWarning();
    // The next case opens a new form, and the log is emptied so that its checks for no sign-in and
    // no order see only its own requests.
    nav->popViewControllerAnimated(false);
    runPending();
    marketplace->clearRequestLog();
  }
}

TEST_F(OrderFormTest, ANewNumbersOwnCodeSignsItInAndTheOrderIsItsAccounts) {
  openForQuickLogin();
  retypeNumber("13912340001");
  ASSERT_TRUE(sendButton()->tap());
  settle();
  // The second number is entered with the first one's code. The refused buy drops that code and
  // its token, which is what frees the send button for the second number.
  retypeNumber("13912340002");
  typeCode(smsCodeFor("13912340001"));
  buy();
  ASSERT_EQ(warning(), "请获取短信验证码");
  dismissWarning();

  // A first send for the new number, not a resend with the old token.
  marketplace->clearRequestLog();
  ASSERT_TRUE(sendButton()->tap());
  settle();
  const auto sends = received(kQuickLoginSend);
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0]["Mobile"], "13912340002");
  EXPECT_EQ(sends[0]["ReSend"], false);
  dismissWarning();
  typeCode(smsCodeFor("13912340002"));
  buy();
  EXPECT_EQ(received(kQuickSignIn).size(), 1u) << warning();
  ASSERT_TRUE(NetCenter::defaultCenter()->loginUser());
  const std::string buyer = userIdOfPhone("13912340002");
  ASSERT_FALSE(buyer.empty());
  // The signed-in user is compared with the account the marketplace holds for the second number,
  // so a login to some other account would not pass.
  EXPECT_EQ(NetCenter::defaultCenter()->loginUser()->UserID, buyer);
  ASSERT_EQ(handedOver.size(), 1u) << warning();
  const Json orders = ordersOfBuyer(buyer);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(handedOver[0]->Id.stringValue(), orders[0]["OrderId"].get<std::string>());
  EXPECT_TRUE(userIdOfPhone("13912340001").empty()) << "no account was made for the first number";
}

// The same number typed back after an edit keeps its code: the buy signs it in.
TEST_F(OrderFormTest, TheSameNumberTypedBackKeepsItsCode) {
  openForQuickLogin();
  retypeNumber("13912340001");
  ASSERT_TRUE(sendButton()->tap());
  settle();
  // The field holds a wrong number for a while, but no buy happens in between, so the token is
  // still there when the first number returns.
  retypeNumber("1391234000");
  retypeNumber("13912340001");
  dismissWarning();
  typeCode(smsCodeFor("13912340001"));
  buy();
  // A single send in the whole test shows that the order was signed in with the kept code and not
  // with a new one.
  EXPECT_EQ(received(kQuickLoginSend).size(), 1u);
  ASSERT_EQ(handedOver.size(), 1u) << warning();
  const std::string buyer = userIdOfPhone("13912340001");
  ASSERT_FALSE(buyer.empty());
  EXPECT_EQ(ordersOfBuyer(buyer).size(), 1u);
}

TEST_F(OrderFormTest, ALoggedInBuyerCreatesTheOrderAndHandsItOver) {
  logIn();
  open(kGuaranteeOffer, 1);
  form->model->ReceivingRole = "风之子";
  form->model->RoleGrade = "90";
  form->model->BuyerTel = "13800000001";
  // This buyer may already have orders, so the test counts them first and expects exactly one
  // more, which it then takes from the end.
  const std::size_t seeded = ordersOfBuyer().size();
  form->buyButtonClick();
  settle();
  ASSERT_EQ(handedOver.size(), 1u) << warning();
  const Json orders = ordersOfBuyer();
  ASSERT_EQ(orders.size(), seeded + 1);
  const Json& created = orders.back();
  EXPECT_EQ(handedOver[0]->Id.stringValue(), created["OrderId"].get<std::string>());
  EXPECT_EQ(handedOver[0]->ServiceType.intValue(), 1);
  EXPECT_EQ(handedOver[0]->BasicType.intValue(), 1);
  EXPECT_EQ(created["BuyerGameRole"], "风之子");
}

TEST_F(OrderFormTest, AnAccountTradeChecksTheContactRows) {
  logIn();
  open(kAccountOffer, 5, "101", "10101", "1010102");
  EXPECT_EQ(sectionKinds(), (std::vector<std::string>{"OrderFillGoodsInfoCell", "OrderFillIndemnityCell", "OrderFIllLableTextCell"}));
  EXPECT_EQ(form->model->IncrementConfigArray.size(), 2u);
  auto phone = cellAt<OrderFIllLableTextCell>(2, 1);
  ASSERT_TRUE(phone);
  auto field = phone->strTextField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  // Seven digits typed one at a time, so the grouping is applied at each key: 1380000 becomes "138
  // 0000" in the model. That is too short for a phone number, and the buy must refuse it.
  for (char digit : std::string("1380000")) field->insertText(std::string(1, digit));
  EXPECT_EQ(form->model->BuyerTel.stringValue(), "138 0000");
  form->buyButtonClick();
  runPending();
  EXPECT_EQ(warning(), "请检查填写信息是否有误");
  dismissWarning();
  // The table hands its cells out again after a layout: take the phone row's cell anew.
  phone = cellAt<OrderFIllLableTextCell>(2, 1);
  ASSERT_TRUE(phone);
  field = phone->strTextField.lock();
  // The newly fetched cell is given the model's text before typing goes on, so the four further
  // digits extend "138 0000" to "138 0000 0001" instead of starting a new number.
  field->setText(form->model->BuyerTel.stringValue());
  ASSERT_TRUE(field->isEditing() || field->becomeFirstResponder());
  for (char digit : std::string("0001")) {
    std::string error;
    EXPECT_TRUE(field->insertText(std::string(1, digit), &error)) << error;
  }
  EXPECT_EQ(form->model->BuyerTel.stringValue(), "138 0000 0001");
  form->model->BuyerQQ = "12345";
  form->buyButtonClick();
  settle();
  ASSERT_EQ(handedOver.size(), 1u) << warning();
  // The spaces are for display only: the order reaches the marketplace with the eleven bare
  // digits.
  EXPECT_EQ(ordersOfBuyer().back()["BuyerTel"], "13800000001");
}

TEST_F(OrderFormTest, TheContactRowsAskForTheNumberPad) {
  logIn();
  open(kAccountOffer, 5, "101", "10101", "1010102");
  for (long row : {0, 1}) {
    SCOPED_TRACE(row);
    auto cell = cellAt<OrderFIllLableTextCell>(2, row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->strTextField.lock()->keyboardType(), ui::KeyboardType::NumberPad);
  }
}

TEST_F(OrderFormTest, AnUnknownTradingModeLoadsNothing) {
  open(kGuaranteeOffer, 3);
  // No sections, no configuration request and no failure cover: an unknown mode leaves the form
  // blank and is not reported as a failed load.
  EXPECT_TRUE(form->dataArray.empty());
  EXPECT_TRUE(received("zamet.trade.orderconfig.get").empty());
  EXPECT_TRUE(form->loadFailView()->subViewHidden);
}

TEST_F(OrderFormTest, ARefusedConfigurationShowsTheReasonOnTheCover) {
  // The marketplace refuses an offer it does not know. The cover then shows the reason and no
  // sections are built.
  open("NOSUCHOFFER", 1);
  EXPECT_TRUE(form->dataArray.empty());
  EXPECT_FALSE(form->loadFailView()->subViewHidden);
  EXPECT_EQ(form->loadFailView()->statusTitle.lock()->text(), "商品不存在或已下架");
}

}  // namespace
}  // namespace vorn::test
