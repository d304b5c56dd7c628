#include <gtest/gtest.h>

#include "PaymentSheetTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "payment/panels/PamentOptionView.h"
#include "payment/panels/PaymentCodeKey.h"
#include "payment/panels/PaymentSecretView.h"
#include "payment/panels/PaymentSmsView.h"
#include "payment/sheet/PaymentView.h"
#include "payment/sheet/PaymentViewController.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Alipay.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sim/methods/TimeTexts.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "support/LocalMarketplace.h"
#include "support/SmallFilesystem.h"

namespace vorn::test {
namespace {

using platform::outside::LocalAlipay;

const std::string kLongWait = PaymentViewController::kLongWait;

class PaymentFlowsTest : public PaymentSheetTest {
 protected:
  std::string alipayScheme() { return platform::DeploySettings::shared()->string("outside.alipayScheme"); }
  // Alipay's result text for a paid order string: the order string's fields, then its own.
  static std::string paidResult(const std::string& tradeNumber) {
    return "service=\"mobile.securitypay.pay\"&out_trade_no=\"" + tradeNumber + "\"&success=\"true\"";
  }
  // The trade number the marketplace signed into the order string last handed to Alipay.
  static std::string handedTradeNumber() {
    auto alipay = LocalAlipay::installed();
    if (!alipay || alipay->calls().empty()) return "";
    return platform::outside::Alipay::tradeNumberOf(alipay->calls().back().url).value_or("");
  }
};

TEST_F(PaymentFlowsTest, ABalancePaymentWithThePaymentPasswordPaysTheOrderAndTellsTheOpener) {
  logIn();
  open(kGoldOrder, 1);
  auto panel = options();
  ASSERT_TRUE(panel) << "the option panel is shown";
  EXPECT_EQ(panel->TotalPriceLabel.lock()->text(), "88.88");
  EXPECT_EQ(panel->AvailMnyView.lock()->text(), "账户可用余额：1288.50 元   ");
  EXPECT_TRUE(panel->accountBalanceEnable);
  EXPECT_EQ(sheet()->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.4)) << "the backdrop is dimmed";

  chooseBalance();
  EXPECT_EQ(PaymentCodeKey::stored(), seededKey());
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("SmsCodeKey").isNil() == false)
      << "the key is not kept in the readable defaults";
  typePassword(kPayPassword);
  EXPECT_EQ(topPanel(), nullptr) << "the panel slid out before paying";
  EXPECT_EQ(alert(), "支付成功|" + kLongWait + "|2");
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 2);
  EXPECT_TRUE(opener->told.empty()) << "told only after closing";

  answerAlert();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(opener->told, std::vector<std::string>{"paymentSuccess"});
}

TEST_F(PaymentFlowsTest, AWrongPaymentPasswordIsShownAndClosesTellingTheOpenerToLookAgain) {
  logIn();
  open(kGoldOrder, 1);
  chooseBalance();
  typePassword("000000");
  EXPECT_EQ(alert(), "支付失败|支付密码错误|3");
  answerAlert();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(opener->told, std::vector<std::string>{"paymentFailure"});
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 0);
}

TEST_F(PaymentFlowsTest, AnSmsConfirmedPaymentSendsTheCodeCountsDownAndPays) {
  logIn("10002", "seller02");
  seedOrder({{"OrderId", "2026121300900"}, {"BuyerId", "10002"}, {"SellerId", "10001"}, {"ServiceType", 1},
             {"TotalPrice", "0.00"}, {"OrderStatusValue", 0}, {"PayStatus", 0}});
  open("2026121300900", 1);
  chooseBalance();
  runPending();
  auto sms = std::dynamic_pointer_cast<PaymentSmsView>(topPanel());
  ASSERT_TRUE(sms) << "the SMS panel pops up";
  EXPECT_EQ(sms->frame().width(), 320 - 54);
  EXPECT_EQ(sms->bindingMobile.lock()->text(), "139****0002");
  EXPECT_FALSE(sms->smsCodeTextField.lock()->isFirstResponder()) << "no field takes the focus by itself";

  auto send = sms->sendSmsButton.lock();
  ASSERT_TRUE(send->tap());
  EXPECT_FALSE(send->isEnabled());
  settle();
  EXPECT_EQ(warning(), "短信验证码已发送,有效期15分钟!");
  EXPECT_EQ(send->titleForState(ui::ControlStates::Disabled), "(59)秒");
  clock().advance(58);
  runPending();
  EXPECT_EQ(send->titleForState(ui::ControlStates::Disabled), "(1)秒");

  auto field = sms->smsCodeTextField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(field->typeText(lastSmsCode()));
  EXPECT_FALSE(field->isFirstResponder()) << "the sixth digit hides the keyboard";
  ASSERT_TRUE(sms->find<ui::Button>("verifyButton")->tap());
  runPending();
  settle();
  finishAnimations();  // the panel goes before the payment
  settle();
  EXPECT_EQ(alert(), "支付成功|" + kLongWait + "|2");
  EXPECT_EQ(order("2026121300900")["PayStatus"], 2);
}

TEST_F(PaymentFlowsTest, UnpayableInformationShowsTheReasonAndClosesTwoSecondsLater) {
  logIn();
  open(kCardOrder, 4, false);
  EXPECT_EQ(topPanel(), nullptr) << "no panel";
  EXPECT_EQ(warning(), "该订单已支付或已关闭");
  clock().advance(1.9);
  runPending();
  EXPECT_TRUE(isOpen());
  clock().advance(0.2);
  runPending();
  finishAnimations();  // the backdrop clears, the screen slides down
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(opener->told, std::vector<std::string>{"paymentFailure"}) << "the order may have been paid meanwhile";
}

TEST_F(PaymentFlowsTest, AShortBalanceDisablesTheBalanceChoice) {
  logIn();
  open(kAccountOrder, 5);
  auto panel = options();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->accountBalanceEnable);
  EXPECT_FALSE(panel->accountButton.lock()->isEnabled());
  EXPECT_NE(panel->AvailMnyView.lock()->find("accountBalanceLower"), nullptr) << "the badge follows the balance";
}

TEST_F(PaymentFlowsTest, AlipayGetsTheUnescapedOrderStringAndItsResultDecidesTheAlert) {
  const struct {
    const char* status;
    const char* alert;
    bool paid;
  } cases[] = {{"9000", "支付成功|" "支付订单已在处理中，订单状态可能会有延迟，若订单状态延迟，请稍等10分钟后查看" "|9000", true},
               {"8000", "支付失败|m|8000", false},
               {"6001", "支付失败|m|6001", false},
               {"5000", "支付失败|m|4000", false}};
  logIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    opener->told.clear();
    open(kGoldOrder, 1);
    ASSERT_TRUE(button("aLiPayButton")->tap());
    EXPECT_FALSE(button("accountButton")->isEnabled()) << "no second choice while the string is fetched";
    settle();
    auto alipay = LocalAlipay::installed();
    ASSERT_FALSE(alipay->calls().empty());
    const auto& call = alipay->calls().back();
    EXPECT_EQ(call.name, "payOrder");
    // The marketplace's own trade number, not the order id, names the payment.
    const std::string trade = handedTradeNumber();
    EXPECT_FALSE(trade.empty()) << call.url;
    EXPECT_NE(trade, kGoldOrder);
    EXPECT_NE(call.url.find("channel_id=\"7\""), std::string::npos);
    EXPECT_NE(options(), nullptr) << "the options stay while Alipay runs";

    GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(
        LocalAlipay::returnURL(alipayScheme(), "safepay", c.status, "m", paidResult(trade)));
    runPending();
    EXPECT_EQ(alert(), c.alert);
    answerAlert();
    runPending();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(opener->told, std::vector<std::string>{c.paid ? "paymentSuccess" : "paymentFailure"});
  }
}

TEST_F(PaymentFlowsTest, OnlyTheAnswerToThePaymentUnderWayCountsAndOnlyOnce) {
  logIn();
  open(kGoldOrder, 1);
  auto coordinator = GlobalCoordinator::sharedInstance();
  const auto answer = [&](const std::string& url) {
    coordinator->receiveActionWithOpenUrl(url);
    runPending();
    return alert();
  };
  // Nothing was handed to WeChat or to Alipay yet: their answers are nobody's.
  platform::outside::WeChatPayResponse paid;
  coordinator->wxDelegate.lock()->managerDidRecvPayResponse(paid);
  EXPECT_EQ(alert(), "");
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "", paidResult(kGoldOrder))), "");

  ASSERT_TRUE(button("aLiPayButton")->tap());
  settle();
  const std::string trade = handedTradeNumber();
  ASSERT_FALSE(trade.empty());
  // Under way now: an answer about another payment, one that names the order id rather than the
  // trade number handed to Alipay (a forged one), or an authorisation, is still nobody's.
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "", paidResult(kAccountOrder))), "");
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "", paidResult(kGoldOrder))), "");
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "platformapi", "9000", "", "auth_code=\"x\"")), "");
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000")), "") << "one naming no order";
  coordinator->wxDelegate.lock()->managerDidRecvPayResponse(paid);
  EXPECT_EQ(alert(), "");
  EXPECT_TRUE(isOpen());

  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "6001", "用户中途取消", paidResult(trade))),
            "支付失败|用户中途取消|6001");
  answerAlert();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(answer(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "", paidResult(trade))), "")
      << "answered once";
  EXPECT_EQ(opener->told, std::vector<std::string>{"paymentFailure"});
}

// Another app on the phone can open the app's Alipay return scheme with a result of its own
// making. Only the trade number signed into the order string handed to Alipay makes it count, and
// no one else sees that string: a trade number made of the time and a count, as the marketplace's
// records number them, must not be one a second app can work out.
TEST_F(PaymentFlowsTest, AReturnNamingAGuessedTradeNumberShowsNoSuccessForTheUnpaidOrder) {
  logIn();
  open(kGoldOrder, 1);
  auto coordinator = GlobalCoordinator::sharedInstance();
  const auto answer = [&](const std::string& trade) {
    coordinator->receiveActionWithOpenUrl(LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "", paidResult(trade)));
    runPending();
    return alert();
  };
  const double signedAt = marketplace->now();
  ASSERT_TRUE(button("aLiPayButton")->tap());
  settle();
  const std::string trade = handedTradeNumber();
  ASSERT_FALSE(trade.empty());

  // The guesses: "LK", the time of the signature to the second (give or take one), a count.
  for (double second : {signedAt - 1, signedAt, signedAt + 1}) {
    std::string stamp;
    for (char c : sim::times::messageTime(second))
      if (c >= '0' && c <= '9') stamp.push_back(c);
    for (const char* count : {"1", "01", "001", "0001", "00001", "0002"}) {
      const std::string guess = "LK" + stamp + count;
      SCOPED_TRACE(guess);
      EXPECT_NE(guess, trade);
      EXPECT_EQ(answer(guess), "");
    }
  }
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(opener->told.empty());
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 0);
  EXPECT_EQ(answer(trade), "支付成功|" + kLongWait + "|9000") << "Alipay's own return still counts";
}

// The screen goes with every other of the user's, the login in their place: the coordinator closes
// them all, so the opener is told nothing.
TEST_F(PaymentFlowsTest, ALogoutClosesTheScreenWithTheUsersOthers) {
  logIn();
  open(kGoldOrder, 1);
  std::weak_ptr<PaymentViewController> weak = screen;
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  finishAnimations();
  EXPECT_TRUE(opener->told.empty());
  EXPECT_TRUE(weak.expired()) << "a closed payment screen is released";
  auto login = std::dynamic_pointer_cast<ui::NavigationController>(opener->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->viewControllers().front()->className(), "MeLoginController");
}

TEST_F(PaymentFlowsTest, ClosingFromThePanelClearsTheBackdropThenCloses) {
  logIn();
  open(kGoldOrder, 1);
  ASSERT_TRUE(button("closeButton")->tap());
  runPending();
  EXPECT_TRUE(isOpen()) << "the backdrop clears first";
  finishAnimations();
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(opener->told, std::vector<std::string>{"paymentFailure"});
}

// The first balance payment on a phone whose real filesystem is nearly full: the keychain cannot
// keep the payment key fetched, which serves the payment all the same.
TEST_F(PaymentFlowsTest, OnANearlyFullRealFilesystemTheFirstBalancePaymentPays) {
  // Each run is a child process of this one, which must have no thread of its own then (a lock one
  // holds would stay held in the child): the marketplace is the child's.
  marketplace.reset();
  for (int free : {16, 48}) {
    SCOPED_TRACE(std::to_string(free) + " KB free");
    const auto mount = AppTest::home() / ("small" + std::to_string(free));
    const auto run = inSmallFilesystem(mount, 4 << 20, [&] {
      platform::Home::setRoot(mount / "home");
      std::string base;
      ASSERT_TRUE(startMarketplace(marketplace, base));
      useMarketplace(*marketplace);
      ASSERT_TRUE(leaveFree(mount, free * 1024));
      // What a start opens.
      DBManger::shareDBManager();
      CoreDataManager::shareManager()->messagesContext();
      logIn();
      open(kGoldOrder, 1);
      chooseBalance();
      typePassword(kPayPassword);
      EXPECT_EQ(alert(), "支付成功|" + kLongWait + "|2");
      EXPECT_EQ(order(kGoldOrder)["PayStatus"], 2);
      (void)platform::takeLoggedErrors();
    });
    if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
    EXPECT_TRUE(run.held);
  }
}

TEST_F(PaymentFlowsTest, AnUnusablePaymentKeyLeavesTheOptionsAndTheStoredKey) {
  logIn();
  // No key, and a key that is empty: it would protect nothing.
  for (const auto& keys : {platform::Json::array(), platform::Json::array({{{"Value", ""}}})}) {
    SCOPED_TRACE(keys.dump());
    PaymentCodeKey::store("earlier");
    open(kGoldOrder, 1);
    answer(kKeyMethod, keys);
    chooseBalance();
    EXPECT_EQ(warning(), "请检查网络后重新请求");
    EXPECT_NE(options(), nullptr);
    EXPECT_EQ(PaymentCodeKey::stored(), "earlier");
    EXPECT_TRUE(button("accountButton")->isEnabled()) << "the spinner stopped";
    dismissWarning();
    ASSERT_TRUE(button("closeButton")->tap());
    finishAnimations();
    ASSERT_FALSE(isOpen());
  }
}

// A key request that fails is told as an empty key is, each by its reason: the server's gateway
// failing (an HTTP 502), the connection cut, the server refusing, and the access pair that cannot
// be had for it. The options stay, and the key stored before is kept.
TEST_F(PaymentFlowsTest, AFailedPaymentKeyRequestIsToldAndLeavesTheOptions) {
  logIn();
  struct Case {
    const char* name;
    const char* failing;  // the method or endpoint that fails
    sim::Fault fault;
    const char* told;
  };
  sim::Fault gateway;
  gateway.httpStatus = 502;
  sim::Fault cut;
  cut.dropConnection = true;
  sim::Fault refused;
  refused.status = 3;
  const Case cases[] = {
      {"a 502", kKeyMethod, gateway, "网络超时!"},
      {"the connection cut", kKeyMethod, cut, "无网络连接"},
      {"a refusal", kKeyMethod, refused, "抱歉服务器异常"},
      {"no access pair", "access.do", gateway, "网络超时!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentCodeKey::store("earlier");
    open(kGoldOrder, 1);
    // The access pair of the payment information grows old, so that the key needs a new one.
    clock().advance(300);
    marketplace->setFault(c.failing, c.fault);
    ASSERT_TRUE(button("accountButton")->tap());
    settle();
    EXPECT_EQ(warning(), c.told);
    EXPECT_NE(options(), nullptr);
    EXPECT_EQ(PaymentCodeKey::stored(), "earlier");
    EXPECT_TRUE(button("accountButton")->isEnabled()) << "the spinner stopped";
    marketplace->clearFaults();
    dismissWarning();
    ASSERT_TRUE(button("closeButton")->tap());
    finishAnimations();
    ASSERT_FALSE(isOpen());
  }
}

}  // namespace
}  // namespace vorn::test
