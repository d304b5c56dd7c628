// The running app against replies that a marketplace may give and ours did not give before, and
// against roads where the app trusted its own guesses: orders that name no seller, Alipay trade
// numbers that are not order ids, a payment code that is a web address, numbers and logins the
// server refuses. One case per fault, each driven through the vorn interpreter on the manual
// clock against the local marketplace; what the user sees and what the marketplace got decide.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DrivenAppTest.h"
#include "ScreenText.h"
#include "net/records/LoginUser.h"
#include "order/follow/list/OrderListView.h"
#include "order/follow/list/OrderViewController.h"
#include "platform/ui/Refresh.h"
#include "recharge/requests/NetPostBizModel.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "sim/methods/PayCodes.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

constexpr const char* k069Order = "2026121300104";       // buyer01's, unpaid, 0.69
constexpr const char* kCardOrder = "2026121300107";      // buyer01's, paid, card secrets delivered
constexpr const char* kWaitingOrder = "DD2601150001";    // buyer01's, unpaid
constexpr const char* kNewAccountWeibo = "5800000521";   // the marketplace wants a new account for it

class FidelityTest;
using FidelityCase = AppCase<FidelityTest>;

class FidelityTest : public DrivenAppTest, public ::testing::WithParamInterface<FidelityCase> {
 public:
  // The marketplace's site as the deployment names it, as a printed code names its pages (the app
  // fetches them from the marketplace of this run).
  std::string origin() const { return "https://127.0.0.1:18080"; }
  // Sends a request of the app with the logged-in user's token and waits for its end.
  template <class Request>
  std::shared_ptr<Request> send(const Json& params) {
    auto request = NetRestDoBaseModel::create<Request>();
    request->pamaToken = NetCenter::defaultCenter()->loginUser()->Token;
    bool ended = false;
    request->modelLoadInfoWithPamaInfo(params, [&ended] { ended = true; }, [&ended] { ended = true; });
    EXPECT_TRUE(runUntil([&] { return ended; }));
    return request;
  }
};

TEST_P(FidelityTest, IsMended) { GetParam().run(*this); }

// ---- orders the marketplace sells itself name no seller

void rechargeAndCardOrdersWithoutASellerArePaidByTheirBuyer(FidelityTest& t) {
  t.logIn();
  const struct {
    const char* name;
    platform::Json post;
  } posts[] = {
      {"phone credit", {{"AreaId", "33"}, {"BizOfferId", "HF2601CM20"}, {"AccountCard", "13800138000"}}},
      {"mobile data", {{"AreaId", "2"}, {"BizOfferId", "LL2601CM300"}, {"AccountCard", "13800138000"}}},
      {"QQ", {{"bizofferId", "QB260130101"}, {"BuyNum", "1"}, {"AccountCard", "12345678"}}},
      {"point-card secrets", {{"bizofferId", "DK26010002"}, {"BuyNum", "1"}, {"Tel", "13800138000"}}},
  };
  for (const auto& c : posts) {
    SCOPED_TRACE(c.name);
    auto post = t.send<NetPostBizModel>(c.post);
    ASSERT_TRUE(post->isPostOk) << post->FeedBackResult.stringValue();
    const std::string orderId = post->model->Key.stringValue();
    t.marketplace->withState([&](sim::MarketplaceState& state) {
      EXPECT_FALSE(sim::orders::find(state, orderId)->contains("SellerId"));
    });
    const auto sheet = t.openOrder(orderId, static_cast<int>(post->model->ServiceType.intValue()));
    EXPECT_FALSE(has(sheet, "抱歉，该订单您无法支付")) << sheet;
    EXPECT_TRUE(has(sheet, "screen: PaymentViewController")) << sheet;
    t.run("tap closeButton; wait 1; back; wait 1");
  }
  // The paid card order's buyer reaches its card secrets.
  t.openOrder(kCardOrder, 4);
  t.run("alert 确定; wait 1");
  const auto detail = t.show();
  EXPECT_FALSE(has(detail, "LoadFailedView")) << detail;
  t.run("tap orderStatusButton; wait 1");
  const auto cards = t.show();
  EXPECT_TRUE(has(cards, "screen: PointSecretReceController")) << cards;
  EXPECT_TRUE(has(cards, "Label cardSecretInfo \"12345678901234567890123\"")) << cards;
  EXPECT_FALSE(t.sent("zamet.trade.order.card.secret.get").empty());
}

// ---- Alipay answers about the trade number the marketplace signed

void alipaysAnswerCountsForTheTradeNumberHandedToIt(FidelityTest& t) {
  t.logIn();
  t.openOrder(k069Order, 1);
  t.run("tap aLiPayButton");
  const std::string trade = FidelityTest::handedTradeNumber();
  ASSERT_FALSE(trade.empty());
  EXPECT_NE(trade, k069Order) << "the marketplace chose its own trade number";
  // A return link naming the order id is not Alipay's answer to this payment.
  t.run("open \"" + FidelityTest::alipayReturn("9000", k069Order) + "\"");
  EXPECT_FALSE(has(t.show(), "alert:")) << t.show();
  // Alipay's cancel names the trade number: it is shown.
  t.run("pay alipay cancel");
  const auto cancelled = t.show();
  EXPECT_TRUE(has(cancelled, "alert: \"支付失败\" \"用户中途取消\"")) << cancelled;
  t.run("alert 确定; wait 1");
  EXPECT_FALSE(has(t.show(), "screen: PaymentViewController"));
  // Paid through Alipay: told, and the order shows paid.
  t.run("tap orderStatusButton; wait 1; tap aLiPayButton; pay alipay success");
  const auto paid = t.show();
  EXPECT_TRUE(has(paid, "alert: \"支付成功\"")) << paid;
  t.run("alert 确定; wait 1");
  EXPECT_TRUE(has(t.show(), "Label orderStatusTitle \"付款完成，等待发货\"")) << t.show();
}

// ---- my orders

void aFailedLoadMoreAsksForTheSamePageAgain(FidelityTest& t) {
  t.logIn();
  t.change([](sim::MarketplaceState& state) {
    auto& orders = state.collection("orders");
    for (int i = 0; i < 15; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "DD26011300%02d", i);
      orders.push_back({{"OrderId", id}, {"BuyerId", "10001"}, {"SellerId", "20012"}, {"OrderStatusValue", 0},
                        {"PayStatus", 0}, {"BasicType", 1}, {"ServiceType", 1}, {"Name", "金币"},
                        {"TotalPrice", "1.00"}, {"CreatedDate", "2026/01/14 08:00:00"}});
    }
  });
  t.run("tab 3; tap orderButton200; wait 1");
  auto screen = std::dynamic_pointer_cast<OrderViewController>(FidelityTest::frontNavigation()->topViewController());
  ASSERT_TRUE(screen);
  auto list = screen->listOfGroup(0);
  ASSERT_EQ(list->dataArray.size(), 10u);
  const auto loadMore = [&] {
    list->tableView->refreshFooter()->beginRefreshing();
    t.run("wait 1");
  };
  sim::Fault dropped;
  dropped.dropConnection = true;
  t.marketplace->setFault("zamet.trade.order.get", dropped);
  loadMore();
  EXPECT_EQ(t.sent("zamet.trade.order.get").back()["p"], "2");
  t.marketplace->clearFault("zamet.trade.order.get");
  loadMore();
  EXPECT_EQ(t.sent("zamet.trade.order.get").back()["p"], "2") << "the page that failed is asked for again";
  EXPECT_GT(list->dataArray.size(), 10u);
}

// ---- a payment code that is a web address

void aWebPaymentCodeIsLoadedAndLeadsToItsOrder(FidelityTest& t) {
  t.logIn();
  const auto picture = t.home() / "web-code.png";
  ASSERT_TRUE(writeFile(picture, qrPicturePng(sim::paycodes::pageOf(t.origin(), kWaitingOrder, 1))));
  t.run("tab 0; camera on; tap QRItem; camera " + picture.string() + "; wait 1");
  const auto shown = t.show();
  EXPECT_FALSE(has(shown, "抱歉，暂不支持非Vorn支付二维码")) << shown;
  EXPECT_TRUE(has(shown, "screen: PaymentViewController")) << shown;
  ASSERT_FALSE(t.sent("Zamet.trade.order.detail.get").empty());
  EXPECT_EQ(t.sent("Zamet.trade.order.detail.get").back()["OrderId"], kWaitingOrder);
}

// ---- registration

void registrationRegistersTheNumberTheCodeWasSentFor(FidelityTest& t) {
  t.run("tab 3; tap loginButton; tap registerItem; type signPhoneNum 13912345678; tap getValNumBtn; wait 1");
  // The first number's code does not pass for the second: going on with another number drops it.
  t.run("sms signPhoneValNum 13912345678; clear signPhoneNum; type signPhoneNum 13912345679; tap valPhoneNumBtn");
  EXPECT_TRUE(has(t.show(), "请先获取短信验证码")) << t.show();
  t.run("wait 1");
  const auto changed = t.show();
  EXPECT_TRUE(has(changed, "screen: SignValPhoneController")) << changed;
  EXPECT_TRUE(has(changed, "TextField signPhoneValNum \"\"")) << changed;
  EXPECT_TRUE(has(changed, "Button getValNumBtn \"获取验证码\"\n")) << changed;
  t.run("wait 3; tap getValNumBtn; wait 1; clear signPhoneValNum; sms signPhoneValNum 13912345679; tap valPhoneNumBtn; wait 1");
  t.run("type passWord Newbie#2026; type passWordAgain Newbie#2026; type userName newbie2027; select tableView 1 0; "
        "select questionPickView 0 1; tap QaSelectButton; type answerTextField 王小明; swipe tableView up; tap finishBtn; wait 1");
  platform::Json user;
  t.change([&](sim::MarketplaceState& state) {
    if (auto* found = state.userByName("newbie2027")) user = *found;
  });
  ASSERT_TRUE(user.is_object()) << t.show();
  EXPECT_EQ(user["Phone"], "13912345679");
}

void anOutsideAccountGoesOnOnlyWithTheNumberFoundFree(FidelityTest& t) {
  t.run("tab 3; tap loginButton; tap weiboLoginBtn; signin weibo " + std::string(kNewAccountWeibo) + "; wait 1");
  t.run("type bondPhoneNum 13912345670; wait 1");
  EXPECT_TRUE(has(t.show(), "Button nextBtn \"下一步\"\n")) << t.show();
  t.run("clear bondPhoneNum; type bondPhoneNum 13300000010; wait 1");
  EXPECT_TRUE(has(t.show(), "该手机号已被占用,请更换其他手机号")) << t.show();
  t.run("alert 确定");
  const auto refused = t.show();
  EXPECT_TRUE(has(refused, "Button nextBtn \"下一步\" disabled")) << refused;
  t.run("clear bondPhoneNum; type bondPhoneNum 13912345670; wait 1; tap nextBtn; wait 1");
  const auto registration = t.show();
  EXPECT_TRUE(has(registration, "screen: SetThirdLoginUserInfoViewController")) << registration;
  EXPECT_TRUE(has(registration, "\"139****5670\"")) << registration;
}

// ---- a stored login the server refuses

void aRefusedStoredLoginIsToldAtTheNextLaunch(FidelityTest& t) {
  t.logIn();
  const std::string token = NetCenter::defaultCenter()->loginUser()->Token;
  t.quit();
  t.change([&](sim::MarketplaceState& state) { state.logOut(token); });
  t.launch();
  const auto shown = t.show();
  EXPECT_TRUE(has(shown, "alert: \"为保障帐号安全，请重新登录\"")) << shown;
  EXPECT_TRUE(has(shown, "screen: MeLoginController")) << shown;
  t.run("alert 确定");
  EXPECT_FALSE(has(t.show(), "alert:")) << "told once";
}

// ---- a landline from the contacts

void aLandlineFromTheContactsClearsTheChosenFace(FidelityTest& t) {
  t.logIn();
  t.run("tap 话费充值");
  ASSERT_TRUE(has(t.show(), "Row [1,2] \"50元\" ✓")) << "the number recharged before, priced";
  t.run("contacts add 公司 010-12345678 工作; contacts allow; tap addressBookButton; select tableView 0 0; wait 1");
  const auto shown = t.show();
  EXPECT_TRUE(has(shown, "TextField phoneNumber \"010 1234 5678\"")) << shown;
  EXPECT_TRUE(has(shown, "Label phoneAreaLabel \"号码格式错误\"")) << shown;
  EXPECT_FALSE(has(shown, "✓")) << shown;
  EXPECT_TRUE(has(shown, "\"立即充值\" disabled")) << shown;
  EXPECT_TRUE(t.sent("Zamet.trade.order.card.post").empty()) << "nothing is ordered for a landline";
}

const FidelityCase kCases[] = {
    {"RechargeAndCardOrdersWithoutASellerArePaidByTheirBuyer", rechargeAndCardOrdersWithoutASellerArePaidByTheirBuyer},
    {"AlipaysAnswerCountsForTheTradeNumberHandedToIt", alipaysAnswerCountsForTheTradeNumberHandedToIt},
    {"AFailedLoadMoreAsksForTheSamePageAgain", aFailedLoadMoreAsksForTheSamePageAgain},
    {"AWebPaymentCodeIsLoadedAndLeadsToItsOrder", aWebPaymentCodeIsLoadedAndLeadsToItsOrder},
    {"RegistrationRegistersTheNumberTheCodeWasSentFor", registrationRegistersTheNumberTheCodeWasSentFor},
    {"AnOutsideAccountGoesOnOnlyWithTheNumberFoundFree", anOutsideAccountGoesOnOnlyWithTheNumberFoundFree},
    {"ARefusedStoredLoginIsToldAtTheNextLaunch", aRefusedStoredLoginIsToldAtTheNextLaunch},
    {"ALandlineFromTheContactsClearsTheChosenFace", aLandlineFromTheContactsClearsTheChosenFace},
};

INSTANTIATE_TEST_SUITE_P(Faults, FidelityTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FidelityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
