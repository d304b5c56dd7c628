// Money, orders and payment in the running app against the local marketplace, one case per
// fault found when the app was run: each drives the screens through the vorn interpreter (on the
// manual clock) and reads what the user sees and what the marketplace received.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrivenAppTest.h"
#include "ScreenText.h"
#include "account/requests/NetQuickLoginSendSMSModel.h"
#include "account/requests/NetQuickLoginValSMSNumModel.h"
#include "account/login/NetRestDoLoginModel.h"
#include "account/password/NetFindPwdSendSms.h"
#include "account/password/NetFindRestPassWordModel.h"
#include "account/password/NetSetNewPwdModel.h"
#include "account/register/NetBindUserModel.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "account/register/NetSignUserInfoModel.h"
#include "account/requests/NetTradePassWordGetSMSModel.h"
#include "account/trade/NetTradePassWordSetModel.h"
#include "account/unlock/NetOrderAssistantPostModel.h"
#include "account/verify/NetRestDoLoginReSendSMSModel.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "me/requests/NetSignModel.h"
#include "net/records/LoginUser.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/form/OrderFillViewController.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/NetOrderCreatModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "payment/requests/NetAliPayModel.h"
#include "payment/requests/NetDirectLokit.h"
#include "payment/requests/NetReceiveConfirmModel.h"
#include "payment/requests/NetSeedSmsModel.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/WeChat.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderFollowMethods.h"
#include "catalogue/records/DataGameListModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::LocalAlipay;
using platform::outside::LocalWeChatApi;

// Seeded orders of buyer01 (10001, balance 1288.50, payment password 135790).
constexpr const char* k069Order = "2026121300104";
constexpr const char* kNoSellerOrder = "2026121300105";
constexpr const char* kPaidElsewhereOrder = "2026121300106";
constexpr const char* kLongCardsOrder = "2026121300107";
constexpr const char* kOtherOrder = "2026121300101";
constexpr const char* kCountingOrder = "DD2601150001";  // 1500 seconds left to pay
constexpr const char* kGuaranteeOffer = "YX26010013";  // game 101, area 10102, server 1010201
constexpr const char* kConsignmentOffer = "YX26010004";
constexpr const char* kAccountOffer = "YX26010001";

// The class is named ahead of its definition because the alias below needs the name, and the class
// in turn takes that alias as its parameter type.
class MoneyOrdersPaymentTest;
using FaultCase = AppCase<MoneyOrdersPaymentTest>;

// Each case is a plain function that gets the fixture by reference, so it can use only the
// fixture's public members.
class MoneyOrdersPaymentTest : public DrivenAppTest, public ::testing::WithParamInterface<FaultCase> {};

// The one test body, run once per entry of kFaults. An ASSERT that fails inside a case returns
// from that function only, so nothing that relies on its success should be added after this call.
TEST_P(MoneyOrdersPaymentTest, IsMended) { GetParam().run(*this); }

// ---- money is exact

void amountsThatAreWholeFenAreNotRaised(MoneyOrdersPaymentTest& t) {
  // Neither amount is an exact binary fraction, so rounding up on the way would show as a fen too
  // much, 0.70 or 1.68. The same text is expected on the sheet, in the request to the marketplace
  // and in the link given to Alipay.
  t.logIn();
  for (const char* amount : {"0.69", "1.67"}) {
    SCOPED_TRACE(amount);
    // The price has to be in the marketplace before the order is opened, since the sheet shows
    // what it is told then.
    t.setOrder(k069Order, "TotalPrice", amount);
    const auto sheet = t.openOrder(k069Order, 1);
    EXPECT_EQ(MoneyOrdersPaymentTest::labelText(sheet, "TotalPriceLabel"), amount) << sheet;
    t.run("tap aLiPayButton");
    // back() on an empty list is undefined, so a missing request must end the case here.
    ASSERT_FALSE(t.sent("Zamet.lokit.pay.direct.post").empty());
    EXPECT_EQ(t.sent("Zamet.lokit.pay.direct.post").back()["moneyRequest"], amount);
    const auto& paid = LocalAlipay::installed()->calls().back();
    // The quotes belong to the match: they keep 0.69 from being found inside 10.69 or 0.695.
    EXPECT_TRUE(has(paid.url, std::string("total_fee=\"") + amount + "\"")) << paid.url;
    // Closes the sheet and leaves the order, so that the next amount starts from a newly opened
    // order and not from a sheet with the old price.
    t.run("tap closeButton; wait 1; back; wait 1");
  }
}

// A balance of 12.341 rounded up to the next fen would be 12.35, exactly the price, and the
// account would seem to cover it. Cut down to 12.34 it does not, so the sheet must show the lower
// figure and keep the account button disabled.
void theBalanceIsNeverRaised(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.change([](sim::MarketplaceState& state) { (*state.userById("10001"))["Balance"] = 12.341; });
  t.setOrder(k069Order, "TotalPrice", "12.35");
  const auto sheet = t.openOrder(k069Order, 1);
  EXPECT_TRUE(has(sheet, "AttributedLabel AvailMnyView \"账户可用余额：12.34 元   ")) << sheet;
  EXPECT_TRUE(has(sheet, "accountBalanceLower")) << "short by a part of a fen: " << sheet;
  EXPECT_FALSE(t.onScreen<ui::Button>("accountButton")->isEnabled());
}

// The offer's price is an integer count of 1/10000 yuan: 12345678900 / 10000 = 1234567.89. Those
// nine digits are more than a float can hold, and the count itself is beyond 32 bits, hence the
// LL.
void goodsListPricesKeepEveryDigit(MoneyOrdersPaymentTest& t) {
  t.setOffer(kGuaranteeOffer, "UnitPrice", 12345678900LL);  // 1/10000 yuan
  // The three ids are the game, area and server of the offer, so that the list asks for the place
  // where it is sold. The cast to a reference throws if the storyboard gives another kind of
  // screen, which fails the case at once.
  t.push("Main", "CommodityListController", [](ui::ViewController& screen) {
    auto game = std::make_shared<DataGameListModel>();
    game->gm = "101";
    game->ga = "10102";
    game->gs = "1010201";
    dynamic_cast<CommodityListScreen&>(screen).model = game;
  });
  const auto list = t.show();
  EXPECT_TRUE(has(list, "\"￥1234567.89\"")) << list;
}

// The card numbers have 23 digits, more than a 64-bit integer or a double can carry, so they come
// through whole only if they stay text from the answer to the label and on to the pasteboard.
void longCardNumbersKeepEveryDigit(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(kLongCardsOrder, 4);
  t.run("alert 确定; tap orderStatusButton; wait 1");
  const auto cards = t.show();
  EXPECT_TRUE(has(cards, "screen: PointSecretReceController")) << cards;
  EXPECT_TRUE(has(cards, "Label cardSecretInfo \"12345678901234567890123\"")) << cards;
  EXPECT_TRUE(has(cards, "Label cardSecretInfo \"98765432109876543210987\"")) << cards;
  auto table = t.onScreen<ui::TableView>("tableView");
  ASSERT_TRUE(table);
  // The first row's own button is tapped, so the pasteboard must then hold the first card's number
  // and not the second's.
  ASSERT_TRUE(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0))->find<ui::Button>("button")->tap());
  EXPECT_EQ(platform::Pasteboard::general()->string(), "12345678901234567890123") << "copied as shown";
}

// The configuration answered here has a rate and a minimum but no maximum. The premium is 5% of
// 4000.00 yuan, which is 200.00; a missing maximum read as zero would press it down to nothing.
void aMissingInsuranceMaximumIsNoMaximum(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.setOffer(kGuaranteeOffer, "UnitPrice", 40000000);  // 4000.00 yuan
  // Set before the offer is opened, so that the order form gets this answer in place of the
  // marketplace's own.
  t.answerWith("zamet.trade.orderconfig.get",
               {{"IsSucceed", 1}, {"BizOfferName", "5000金 游戏币 秒发"}, {"GameName", "阿露娜远航"}, {"Quantity", "25"},
                {"BaoXianRate", 5}, {"BaoXianMinMoney", 1}, {"IsSupportRole", 1}});
  t.openOffer(kGuaranteeOffer, 1);
  t.run("tap paymentButton; wait 1");
  const auto form = t.show();
  EXPECT_TRUE(has(form, "Label indemnityPriceLabel \"交易保险：￥200.00\"")) << form;
}

// ---- answers nobody asked for

void outsideAnswersCountOnlyForThePaymentUnderWay(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(k069Order, 1);
  // Opens the link and tells whether an alert is on the screen afterwards. An alert left open from
  // an earlier answer would also give true, so one that was accepted has to be dismissed before
  // the next call.
  const auto answered = [&](const std::string& url) {
    t.run("open \"" + url + "\"");
    return has(t.show(), "alert:");
  };
  // Nothing handed to WeChat or Alipay: no answer counts, typed or forged.
  EXPECT_FALSE(answered(LocalWeChatApi::payURL(MoneyOrdersPaymentTest::weChatAppId(), 0)));
  // 9000 is Alipay's status for a payment that succeeded, so these answers are turned down for
  // what they refer to and not for their result.
  EXPECT_FALSE(answered(MoneyOrdersPaymentTest::alipayReturn("9000", k069Order)));
  t.run("tap aLiPayButton");
  // The trade number can be read only after the tap, since it is taken from what was handed to
  // Alipay. It is not the order id, as the refusal of the order id below shows.
  const std::string trade = MoneyOrdersPaymentTest::handedTradeNumber();
  ASSERT_FALSE(trade.empty());
  // Under way: an answer about another payment, naming the order id instead of the trade number
  // (a forged one), or naming none, still does not count.
  EXPECT_FALSE(answered(MoneyOrdersPaymentTest::alipayReturn("9000", kOtherOrder)));
  EXPECT_FALSE(answered(MoneyOrdersPaymentTest::alipayReturn("9000", k069Order)));
  EXPECT_FALSE(answered(LocalAlipay::returnURL(MoneyOrdersPaymentTest::alipayScheme(), "safepay", "9000")));
  // A WeChat answer does not count while the payment under way is Alipay's.
  EXPECT_FALSE(answered(LocalWeChatApi::payURL(MoneyOrdersPaymentTest::weChatAppId(), 0)));
  // The answer about this payment counts, once.
  EXPECT_TRUE(answered(MoneyOrdersPaymentTest::alipayReturn("9000", trade)));
  EXPECT_TRUE(has(t.show(), "alert: \"支付成功\""));
  t.run("alert 确定; wait 1");
  // The same answer again finds no payment waiting: the first one accepted ended it.
  EXPECT_FALSE(answered(MoneyOrdersPaymentTest::alipayReturn("9000", trade)));
  // The detail reloaded after the sheet's success shows what the server says: still unpaid.
  EXPECT_TRUE(has(t.show(), "Button orderStatusButton \"立即支付\""));
}

// ---- orders

void myOrdersOpenOnTheChosenGroup(MoneyOrdersPaymentTest& t) {
  // Each button opens the list under its own title and asks the marketplace for its own group. The
  // paid orders cover two status codes, sent together in one request as "2|3".
  t.logIn();
  const struct {
    int button;
    const char* title;
    const char* group;
  } groups[] = {{200, "待付款", "1"}, {201, "已付款", "2|3"}, {202, "交易成功", "4"}, {203, "交易取消", "5"}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.title);
    t.run("tab 3; tap orderButton" + std::to_string(g.button) + "; wait 1");
    const auto list = t.show();
    EXPECT_TRUE(has(list, std::string("nav: \"") + g.title + "\"")) << list;
    ASSERT_FALSE(t.sent("zamet.trade.order.get").empty());
    // The log grows over the four rounds, so the newest request is the one to read. If a round
    // sent none, the previous round's group would be found here and would not match, as the four
    // differ.
    EXPECT_EQ(t.sent("zamet.trade.order.get").back()["oc"], g.group);
    t.run("back; wait 1");
  }
}

// The detail counts down to the payment deadline, reloads the order when the count ends, and must
// start a new count from the new deadline. The log of detail requests shows the reloads and the
// label shows that time is running.
void thePayCountdownCountsOnAfterAReload(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(kCountingOrder, 1);
  // Opening an unpaid order brings up the payment sheet; closing it uncovers the detail with its
  // countdown.
  t.run("tap closeButton; wait 1");
  // 1500 seconds are 25 minutes, so after the first second the label is in its 24th minute.
  EXPECT_TRUE(has(MoneyOrdersPaymentTest::labelText(t.show(), "orderDatedLabel"), "剩余时间：24分"));
  // The server moves the deadline on by about as long again (a server may give more time), so that
  // the reload at the end of the count finds time left.
  t.change([&](sim::MarketplaceState& state) {
    (*sim::orders::find(state, kCountingOrder))["Private"]["CancelAt"] = t.marketplace->now() + 2999;
  });
  // Taken after the opening loads, so that only the reloads made by the countdown are counted from
  // here.
  const auto loads = t.sent("Zamet.trade.order.detail.get").size();
  // This passes the end of the first count and leaves about 1499 of the 2999 seconds. The 10
  // seconds below bring that to about 1489, so the last wait of 1500 passes the second end and no
  // third one.
  t.run("wait 1500");
  EXPECT_EQ(t.sent("Zamet.trade.order.detail.get").size(), loads + 1) << "reloaded at the end";
  const auto after = MoneyOrdersPaymentTest::labelText(t.show(), "orderDatedLabel");
  t.run("wait 10");
  const auto later = t.show();
  EXPECT_NE(MoneyOrdersPaymentTest::labelText(later, "orderDatedLabel"), after) << "still counting";
  EXPECT_TRUE(has(later, "Button orderStatusButton \"立即支付\""));
  t.run("wait 1500");
  EXPECT_EQ(t.sent("Zamet.trade.order.detail.get").size(), loads + 2) << "and reloads again at the next end";
}

// Two order details are alive at once here. Closing the upper one may stop its own countdown but
// not that of the detail beneath it.
void closingOneOrderDetailLeavesTheOthersCounting(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(kCountingOrder, 1);
  t.run("tap closeButton; wait 1");
  // A second order detail comes over the first, as the lists push one, and goes again.
  t.push("Order", "OrderDetailViewController", [](ui::ViewController& screen) {
    auto order = std::make_shared<OrderListDataModel>();
    order->Id = k069Order;
    order->ServiceType = 1;
    // The id and the service type are all that is filled in: the detail loads the rest of the
    // order itself.
    dynamic_cast<OrderDetailScreen&>(screen).listModel = order;
  });
  // The second detail must really be on top, or the "back" below would close the first one, whose
  // countdown is being watched.
  ASSERT_TRUE(has(t.show(), "Label orderIDLabel \"2026121300104\""));
  t.run("back; wait 1");
  const auto before = MoneyOrdersPaymentTest::labelText(t.show(), "orderDatedLabel");
  ASSERT_TRUE(has(before, "剩余时间：")) << t.show();
  // Three seconds on the manual clock are enough to change the seconds in the label, so equal
  // texts mean a stopped countdown.
  t.run("wait 3");
  const auto after = MoneyOrdersPaymentTest::labelText(t.show(), "orderDatedLabel");
  EXPECT_TRUE(has(after, "剩余时间：")) << "the first detail's countdown was not stopped";
  EXPECT_NE(after, before);
}

// The counts are exact, so a fetch repeated when a row is drawn again would fail them. The log is
// not cleared in between: 2 for the two cards, then 2 more after the receipt is confirmed, makes
// 4.
void eachCardPasswordIsFetchedOnce(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(kLongCardsOrder, 4);
  t.run("alert 确定; tap orderStatusButton; wait 1");
  EXPECT_EQ(t.sent("zamet.trade.order.card.secret.get").size(), 2u) << "two cards, one fetch each";
  t.run("tap consigneeButton; wait 1");
  EXPECT_EQ(t.sent("zamet.trade.order.card.secret.get").size(), 4u) << "once each again for the reloaded cards";
  EXPECT_TRUE(has(t.show(), "Label cardSecretInfo \"5501-7743-2019-8866\""));
}

void anOrderWithoutASellerIsPaidByItsBuyer(MoneyOrdersPaymentTest& t) {
  t.logIn();
  const auto shown = t.openOrder(kNoSellerOrder, 1);
  EXPECT_FALSE(has(shown, "抱歉，该订单您无法支付")) << shown;
  EXPECT_TRUE(has(shown, "screen: PaymentViewController")) << shown;
  // The sheet got as far as asking for its payment data, and did so once.
  EXPECT_EQ(t.sent("zamet.lokit.hardinfo.get").size(), 1u);
}

// The reply carries a message and nothing else. The form must show the marketplace's own words and
// stay without rows, rather than build an order from fields that are not there.
void aConsignmentReplyWithoutItsDataIsRefused(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.answerWith("Zamet.trade.order.gold.desc", {{"ErrMessage", "该商品暂不可购买"}});
  t.openOffer(kConsignmentOffer, 2);
  t.run("tap paymentButton; wait 1");
  const auto form = t.show();
  EXPECT_TRUE(has(form, "\"该商品暂不可购买\"")) << form;
  EXPECT_TRUE(has(form, "Table tableView 0 rows")) << form;
}

void anOrderPaidElsewhereSaysItIsPaid(MoneyOrdersPaymentTest& t) {
  t.logIn();
  // The alert takes the place of the payment sheet, so once it is answered the detail is in front
  // and there is no sheet to close first.
  const auto shown = t.openOrder(kPaidElsewhereOrder, 1);
  EXPECT_TRUE(has(shown, "alert: \"\" \"该订单已支付，无需再次支付\"")) << shown;
  EXPECT_FALSE(has(shown, "PaymentViewController"));
  t.run("alert 确定");
  EXPECT_TRUE(has(t.show(), "Label orderStatusTitle \"付款完成，等待发货\""));
}

void theWeChatChoiceSaysItCannotBeUsed(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(k069Order, 1);
  t.run("tap weXinPayButton");
  EXPECT_TRUE(has(t.show(), "warning: \"暂不支持微信支付，请选择其他支付方式\""));
}

void aPasteIsFilteredAsTyping(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOrder(k069Order, 1);
  t.run("tap accountButton; wait 1");
  auto field = t.onScreen<ui::TextField>("textField");
  ASSERT_TRUE(field);
  ASSERT_TRUE(field->isFirstResponder());
  // Letters spoil the whole paste: it is not reduced to the digits 1390. paste() still gives true,
  // so the text and the warning are what tell that it was refused.
  EXPECT_TRUE(field->paste("13ab90"));
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(has(t.show(), "warning: \"请正确输入支付密码\""));
  // These are the buyer's six-digit payment password and one digit more. Cut to six digits it
  // would be the right password and could pay the order, which is why the check below wants no
  // payment request at all.
  EXPECT_TRUE(field->paste("1357901"));
  EXPECT_EQ(field->text(), "") << "seven digits overfill it";
  EXPECT_TRUE(t.sent("zamet.lokit.hardpay.post").empty());
}

// The rows of the form are table cells that may be reused while scrolling. Text typed into the QQ
// and phone rows must come back in the same row, and must reach the matching field of the order
// and no other.
void eachContactRowShowsItsOwnValue(MoneyOrdersPaymentTest& t) {
  t.logIn();
  t.openOffer(kAccountOffer, 5);
  t.run("tap paymentButton; wait 1");
  auto qq = t.fieldOfRow(2, 0, "strTextField");
  ASSERT_TRUE(qq);
  ASSERT_TRUE(qq->becomeFirstResponder());
  ASSERT_TRUE(qq->typeText("12345678"));
  auto phone = t.fieldOfRow(2, 1, "strTextField");
  ASSERT_TRUE(phone);
  ASSERT_TRUE(phone->becomeFirstResponder());
  ASSERT_TRUE(phone->typeText("1380000000"));
  t.run("wait 1");  // the keyboard is up: the table is shorter and scrolled
  // The pairs are section first, then row. The path goes to the top and back twice, so the contact
  // rows leave the screen and return, and it ends on the QQ row.
  for (const auto& [section, row] : {std::pair{0L, 0L}, {2L, 1L}, {0L, 0L}, {1L, 2L}, {2L, 0L}}) {
    auto table = t.onScreen<ui::TableView>("tableView");
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section), ui::TableViewScrollPosition::None, false);
  }
  EXPECT_EQ(t.fieldOfRow(2, 0, "strTextField")->text(), "12345678");
  // Ten digits are typed and the field groups them as 3, 4 and the rest. The order's own value
  // keeps the spaces too, as the last check shows.
  EXPECT_EQ(t.fieldOfRow(2, 1, "strTextField")->text(), "138 0000 000");
  auto screen = std::dynamic_pointer_cast<OrderFillViewController>(t.frontNavigation()->topViewController());
  ASSERT_TRUE(screen);
  // The order is checked as well as the fields, because a cell that shows the right text could
  // still have written it to the other row's value.
  EXPECT_EQ(screen->model->BuyerQQ.stringValue(), "12345678");
  EXPECT_EQ(screen->model->BuyerTel.stringValue(), "138 0000 000");
}

// ---- changes are sent once

void aChangeIsPostedOnceAndItsFailureShown(MoneyOrdersPaymentTest& t) {
  // The order form's quick login, logged out: one tap on "send", one request on a 502.
  sim::Fault badGateway;
  badGateway.httpStatus = 502;
  t.marketplace->setFault("zamet.passport.facility.quicklogonsendsms.post", badGateway);
  t.openOffer(kGuaranteeOffer, 1);
  t.run("tap paymentButton; wait 1; type mobileTextField 13800000001; tap sendSmsButton");
  EXPECT_EQ(t.sent("zamet.passport.facility.quicklogonsendsms.post").size(), 1u);
  EXPECT_TRUE(has(t.show(), "warning: \"网络超时!\""));
  // A minute on the manual clock gives a delayed second attempt the time to show itself.
  t.run("wait 60");
  EXPECT_EQ(t.sent("zamet.passport.facility.quicklogonsendsms.post").size(), 1u) << "and never again by itself";

  // Every request that changes something, as its screens start it (with retries asked for).
  t.logIn();
  // The code request above and the login are already in the log. Without clearing it, the counts
  // of exactly one below would include them.
  t.marketplace->clearRequestLog();
  const struct {
    // This must be the name the made request really sends, for both the failure and the count go
    // by it. NetRestDoSignSMSModel is listed under two names: created plainly for registration,
    // and through its own factory for binding.
    const char* method;
    std::function<std::shared_ptr<NetRestDoBaseModel>()> make;
  } changes[] = {
      {"zamet.passport.facility.quicklogonsendsms.post", [] { return NetRestDoBaseModel::create<NetQuickLoginSendSMSModel>(); }},
      {"zamet.passport.facility.quicksignin", [] { return NetRestDoBaseModel::create<NetQuickLoginValSMSNumModel>(); }},
      {"zamet.passport.facility.signin", [] { return NetRestDoBaseModel::create<NetRestDoLoginModel>(); }},
      {"zamet.passport.facility.resendvalidatemobile", [] { return NetRestDoBaseModel::create<NetRestDoLoginReSendSMSModel>(); }},
      {"zamet.security.paypasswordsend.post", [] { return NetRestDoBaseModel::create<NetTradePassWordGetSMSModel>(); }},
      {"zamet.security.setpasswordforapp.post", [] { return NetRestDoBaseModel::create<NetTradePassWordSetModel>(); }},
      {"zamet.security.submitsafemodereleaseinfo.post", [] { return NetRestDoBaseModel::create<NetOrderAssistantPostModel>(); }},
      {"zamet.scoresystem.score.signin", [] { return NetRestDoBaseModel::create<NetSignModel>(); }},
      {"zamet.trade.order.create", [] { return NetRestDoBaseModel::create<NetOrderCreatModel>(); }},
      {"Zamet.trade.order.gold.post", [] { return NetRestDoBaseModel::create<NetGoldOrderPostModel>(); }},
      {"zamet.trade.id.order.create", [] { return NetRestDoBaseModel::create<NetIDOrderCreatModel>(); }},
      {"zamet.mobileservice.receiverinfo.create", [] { return NetRestDoBaseModel::create<NetReceiverInfoCreate>(); }},
      {"Zamet.lokit.sms.post", [] { return NetRestDoBaseModel::create<NetSeedSmsModel>(); }},
      {"zamet.lokit.hardpay.post", [] { return NetRestDoBaseModel::create<NetDirectLokit>(); }},
      {"Zamet.lokit.pay.direct.post", [] { return NetRestDoBaseModel::create<NetAliPayModel>(); }},
      {"Zamet.trade.order.card.rcv.confirm", [] { return NetRestDoBaseModel::create<NetReceiveConfirmModel>(); }},
      {"zamet.passport.facility.register.sendsms", [] { return NetRestDoBaseModel::create<NetRestDoSignSMSModel>(); }},
      {"zamet.passport.facility.sms", [] { return NetRestDoSignSMSModel::initThirdLoginBindSMSModel(); }},
      {"zamet.passport.facility.register", [] { return NetRestDoBaseModel::create<NetSignUserInfoModel>(); }},
      {"zamet.passport.facility.binduser", [] { return NetRestDoBaseModel::create<NetBindUserModel>(); }},
      {"zamet.passport.facility.findpwd.sendsms", [] { return NetRestDoBaseModel::create<NetFindPwdSendSms>(); }},
      {"zamet.passport.facility.resetpwd.post", [] { return NetRestDoBaseModel::create<NetFindRestPassWordModel>(); }},
      {"zamet.passport.changepwd.post", [] { return NetRestDoBaseModel::create<NetSetNewPwdModel>(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.method);
    t.marketplace->setFault(c.method, badGateway);
    auto request = c.make();
    // Three retries are asked for on purpose: a request that changes something has to ignore them
    // and fail after its first attempt.
    request->ReTryCount = 3;
    request->pamaToken = NetCenter::defaultCenter()->loginUser()->Token;
    bool failed = false;
    // The parameters can stay empty, as the marketplace is set to answer 502 for this method. The
    // callback writes to a local of this round, so the round has to wait for it before it ends.
    request->modelLoadInfoWithPamaInfo(Json::object(), [] {}, [&failed] { failed = true; });
    ASSERT_TRUE(t.runUntil([&] { return failed; }));
    EXPECT_EQ(t.sent(c.method).size(), 1u);
  }
  // A read is still retried.
  t.marketplace->setFault("Zamet.trade.order.detail.get", badGateway);
  auto read = NetRestDoBaseModel::create<NetOrderDetailModel>();
  read->ReTryCount = 2;
  bool failed = false;
  const auto before = t.sent("Zamet.trade.order.detail.get").size();
  read->modelLoadInfoWithPamaInfo(Json::object(), [] {}, [&failed] { failed = true; });
  ASSERT_TRUE(t.runUntil([&] { return failed; }));
  // The first attempt and the two retries asked for make three.
  EXPECT_EQ(t.sent("Zamet.trade.order.detail.get").size(), before + 3);
}

// A case runs only if it is listed here. Its name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
const FaultCase kFaults[] = {
    {"AmountsThatAreWholeFenAreNotRaised", amountsThatAreWholeFenAreNotRaised},
    {"TheBalanceIsNeverRaised", theBalanceIsNeverRaised},
    {"GoodsListPricesKeepEveryDigit", goodsListPricesKeepEveryDigit},
    {"LongCardNumbersKeepEveryDigit", longCardNumbersKeepEveryDigit},
    {"AMissingInsuranceMaximumIsNoMaximum", aMissingInsuranceMaximumIsNoMaximum},
    {"OutsideAnswersCountOnlyForThePaymentUnderWay", outsideAnswersCountOnlyForThePaymentUnderWay},
    {"MyOrdersOpenOnTheChosenGroup", myOrdersOpenOnTheChosenGroup},
    {"ThePayCountdownCountsOnAfterAReload", thePayCountdownCountsOnAfterAReload},
    {"ClosingOneOrderDetailLeavesTheOthersCounting", closingOneOrderDetailLeavesTheOthersCounting},
    {"EachCardPasswordIsFetchedOnce", eachCardPasswordIsFetchedOnce},
    {"AnOrderWithoutASellerIsPaidByItsBuyer", anOrderWithoutASellerIsPaidByItsBuyer},
    {"AConsignmentReplyWithoutItsDataIsRefused", aConsignmentReplyWithoutItsDataIsRefused},
    {"AnOrderPaidElsewhereSaysItIsPaid", anOrderPaidElsewhereSaysItIsPaid},
    {"TheWeChatChoiceSaysItCannotBeUsed", theWeChatChoiceSaysItCannotBeUsed},
    {"APasteIsFilteredAsTyping", aPasteIsFilteredAsTyping},
    {"EachContactRowShowsItsOwnValue", eachContactRowShowsItsOwnValue},
    {"AChangeIsPostedOnceAndItsFailureShown", aChangeIsPostedOnceAndItsFailureShown},
};

// Names each test after its case instead of its index, for example
// Faults/MoneyOrdersPaymentTest.IsMended/TheBalanceIsNeverRaised, so that one case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, MoneyOrdersPaymentTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
