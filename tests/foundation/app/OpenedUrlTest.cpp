#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoutingTest.h"
#include "foundation/app/AliPayDelegate.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/records/OrderListDataModel.h"
#include "payment/records/DataRechargeTypeModel.h"
#include "payment/records/PointOrderFillModel.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/QQ.h"
#include "search/records/DataSearchModel.h"

namespace vorn::test {
namespace {

using platform::outside::LocalAlipay;
using platform::outside::LocalQQService;

// A screen waiting for Alipay, as the payment sheet does.
class PaymentScreen : public TabRootScreen, public AliPayDelegate {
 public:
  PaymentScreen() : TabRootScreen("PaymentViewController") {}
  std::vector<platform::Value> results;
  void aliPayCallBackResult(const platform::Value& result) override { results.push_back(result); }
};

// A login screen waiting for QQ.
class QQWaiter : public platform::outside::QQSessionDelegate {
 public:
  std::vector<std::string> heard;
  void tencentDidLogin() override { heard.push_back("login"); }
  void tencentDidNotLogin(bool cancelled) override { heard.push_back(cancelled ? "cancelled" : "refused"); }
  void tencentDidNotNetWork() override { heard.push_back("network"); }
};

class OpenedUrlTest : public RoutingTest {
 protected:
  void SetUp() override {
    RoutingTest::SetUp();
    payment = std::make_shared<PaymentScreen>();
    coordinator->setAliPayDelegate(payment);
    qqWaiter = std::make_shared<QQWaiter>();
    qqAuth = std::make_shared<platform::outside::QQOAuth>(qqAppId(), qqWaiter);
  }
  static std::string qqAppId() { return platform::DeploySettings::shared()->string("outside.qqAppId"); }
  static std::string alipayScheme() { return platform::DeploySettings::shared()->string("outside.alipayScheme"); }
  static std::string weChatScheme() { return platform::DeploySettings::shared()->string("outside.weChatAppId"); }
  std::size_t alipayCalls() const { return LocalAlipay::installed()->calls().size(); }
  std::size_t qqCalls() const { return LocalQQService::installed()->calls().size(); }

  // Where an opened URL ended, in words: "refused", "alipay", "qq:<what the waiter heard>", or
  // "screen:<class of the presented root>".
  std::string outcome(const std::string& url) {
    const auto alipayBefore = alipayCalls();
    const auto qqBefore = qqCalls();
    const auto paymentsBefore = payment->results.size();
    qqWaiter->heard.clear();
    if (url.find("tencent") == 0) qqAuth->authorize({"get_user_info"}, false);
    const auto qqAsked = qqCalls();
    const bool taken = coordinator->receiveActionWithOpenUrl(url);
    runPending();
    std::string result;
    if (auto root = presentedRoot()) {
      result = "screen:" + root->className();
      EXPECT_EQ(presentedFlow()->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
      EXPECT_EQ(tabs->selectedViewController()->presentedViewController(), presentedFlow())
          << "over the selected tab";
    } else if (payment->results.size() > paymentsBefore) {
      result = "alipay";
      EXPECT_EQ(alipayCalls(), alipayBefore + 1);
    } else if (qqCalls() > qqAsked) {
      result = "qq:" + (qqWaiter->heard.empty() ? std::string("-") : qqWaiter->heard.front());
    } else {
      result = "refused";
      EXPECT_EQ(alipayCalls(), alipayBefore) << "no outside library saw it";
      EXPECT_EQ(qqCalls(), qqBefore + (qqAsked - qqBefore));
    }
    EXPECT_EQ(taken, result != "refused");
    return result;
  }

  std::shared_ptr<PaymentScreen> payment;
  std::shared_ptr<QQWaiter> qqWaiter;
  std::shared_ptr<platform::outside::QQOAuth> qqAuth;
};

TEST_F(OpenedUrlTest, EachOpenedUrlEndsWhereItsSchemeAndHostLeadOrIsRefused) {
  logIn();
  const std::string alipay = alipayScheme();
  const std::string qq = "tencent" + qqAppId();
  struct Case {
    std::string url;
    std::string ends;
  };
  const Case cases[] = {
      // The app's own links: an action presented with a flip over the selected tab.
      {"bVorn://GoodDetail?id=123&ServiceType=1", "screen:CommodityDetailViewController"},
      {"bVorn://LoKitQR?OrderId=456&ServiceType=1", "screen:OrderDetailViewController"},
      {"bVorn://CardOrder?id=77&Type=3&GameId=12", "screen:PointOrderFillController"},
      {"bVorn://CardOrder?id=77&Type=2", "screen:PointSecretController"},
      {"bvorn://GoodDetail?id=9", "screen:CommodityDetailViewController"},
      {"bVorn://CardOrder?id=77&Type=4", "refused"},
      {"bVorn://gooddetail?id=1", "refused"},
      {"bVorn://Unknown?id=1", "refused"},
      // The outside services' returns: to their libraries, and on to the waiting screen.
      {LocalAlipay::returnURL(alipay, "safepay", "9000", "", "success=true"), "alipay"},
      {LocalAlipay::returnURL(alipay, "platformapi", "6001", "用户中途取消"), "alipay"},
      {LocalQQService::loginURL(qqAppId(), "OPENID42", "QQTOKEN"), "qq:login"},
      {LocalQQService::failureURL(qqAppId(), "cancel"), "qq:cancelled"},
      {LocalQQService::failureURL(qqAppId(), "network"), "qq:network"},
      // Another sender's scheme never acts, whatever its host says.
      {"http://evil.example/LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {"https://127.0.0.1/GoodDetail?id=123", "refused"},
      {"otherapp://LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {LocalAlipay::returnURL("otherapp", "safepay", "9000"), "refused"},
      {"tencent1://qzapp/mqzone/0?openid=X&access_token=Y", "refused"},
      {weChatScheme() + "://LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {alipay + "://LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {qq + "://LoKitQR?OrderId=456&ServiceType=1", "qq:refused"},
      {"", "refused"},
      {"bVorn://LoKitQR?OrderId=4 56", "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(outcome(c.url), c.ends);
    dismissAll();
  }
}

TEST_F(OpenedUrlTest, ALinkHandsItsValuesToTheScreenItOpens) {
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=123&ServiceType=1");
  runPending();
  auto detail = presentedRoot();
  ASSERT_TRUE(detail);
  auto offer = dynamic_cast<CommodityDetailScreen&>(*detail).detailModel;
  EXPECT_EQ(offer->Id.json(), "123");
  EXPECT_EQ(offer->ServiceType.json(), 1);
  EXPECT_EQ(coordinator->currentController.lock(), detail);
  dismissAll();

  coordinator->receiveActionWithOpenUrl("bVorn://LoKitQR?OrderId=456&ServiceType=5");
  runPending();
  auto& order = dynamic_cast<OrderDetailScreen&>(*presentedRoot());
  EXPECT_EQ(order.listModel->Id.json(), "456");
  EXPECT_EQ(order.listModel->ServiceType.json(), 5);
  EXPECT_TRUE(order.isImmediatelyPay);
  dismissAll();

  coordinator->receiveActionWithOpenUrl("bVorn://CardOrder?id=DK1&Type=3&GameId=105");
  runPending();
  auto point = dynamic_cast<PointOrderFillScreen&>(*presentedRoot()).pointModel;
  EXPECT_EQ(point->BizOfferId.json(), "DK1");
  EXPECT_EQ(point->GameId.json(), "105");
}

TEST_F(OpenedUrlTest, AlipaysResultReachesTheWaitingScreenAndNothingOnceItClosed) {
  const std::string url = LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "支付成功", "out_trade_no=1");
  coordinator->receiveActionWithOpenUrl(url);
  ASSERT_EQ(payment->results.size(), 1u);
  EXPECT_EQ(payment->results[0]["resultStatus"].stringValue(), "9000");
  EXPECT_EQ(payment->results[0]["memo"].stringValue(), "支付成功");
  EXPECT_EQ(payment->results[0]["result"].stringValue(), "out_trade_no=1");

  // A return the library cannot read is a failed payment, never a paid one.
  coordinator->receiveActionWithOpenUrl(alipayScheme() + "://safepay/?not%20json");
  ASSERT_EQ(payment->results.size(), 2u);
  EXPECT_EQ(payment->results[1]["resultStatus"].stringValue(), "4000");

  // The sheet closed: the library still reads the return, nobody is told.
  payment.reset();
  const auto calls = LocalAlipay::installed()->calls().size();
  EXPECT_TRUE(coordinator->receiveActionWithOpenUrl(url));
  EXPECT_EQ(LocalAlipay::installed()->calls().size(), calls + 1);
  EXPECT_FALSE(coordinator->aliPayDelegate.lock());
}

TEST_F(OpenedUrlTest, ALinkWhileAFlowIsPresentedDoesNotStackAnotherOne) {
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=1&ServiceType=1");
  runPending();
  auto first = presentedFlow();
  ASSERT_TRUE(first);
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=2&ServiceType=1");
  runPending();
  EXPECT_EQ(presentedFlow(), first);
  EXPECT_FALSE(first->presentedViewController());
}

}  // namespace
}  // namespace vorn::test
