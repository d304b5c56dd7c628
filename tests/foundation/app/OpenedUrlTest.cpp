/*
 * Opens URLs through the coordinator and checks where they end: on a presented screen, with a
 * waiting screen by way of an outside library, or nowhere. The fixture owns small listening
 * screens that write down what they hear; the coordinator is given the Alipay, WeChat and Weibo
 * ones, while the QQ one is given to the QQ session object. outcome() turns the presented screen,
 * those notes and the libraries' call counts into one short text, which the table test compares
 * row by row. The later tests call the coordinator directly to check the values handed on, screens
 * that have closed and a second link. A presented screen is looked at only after runPending() has
 * let queued work finish.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoutingTest.h"
#include "foundation/app/AliPayDelegate.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/WeChatApiManagerDelegate.h"
#include "foundation/app/WeiboApiManagerDelegate.h"
#include "order/follow/records/OrderListDataModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/QQ.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "search/records/DataSearchModel.h"

namespace vorn::test {
namespace {

using platform::outside::LocalAlipay;
using platform::outside::LocalQQService;
using platform::outside::LocalWeChatApi;
using platform::outside::LocalWeiboApi;

// A login screen waiting for WeChat's or Weibo's authorisation, as the login screen does (it
// also hears the other kinds, to show that each kind goes to its own method).
class SignInScreen : public TabRootScreen, public WeChatApiManagerDelegate, public WeiboApiManagerDelegate {
 public:
  SignInScreen() : TabRootScreen("MeLoginController") {}
  std::vector<std::string> heard;
  void managerDidRecvAuthResponse(const platform::outside::WeChatAuthResponse& r) override {
    // The code stays in the text even when empty, so a cancelled login reads "wechat:auth  -2"
    // with two spaces. The expected texts in the table rely on that.
    heard.push_back("wechat:auth " + r.code + " " + std::to_string(r.errCode));
  }
  void managerDidRecvMessageResponse(const platform::outside::WeChatMessageResponse& r) override {
    heard.push_back("wechat:message " + std::to_string(r.errCode));
  }
  void managerDidRecvAddCardResponse(const platform::outside::WeChatAddCardResponse& r) override {
    heard.push_back("wechat:card " + std::to_string(r.cardIds.size()));
  }
  void managerDidRecvPayResponse(const platform::outside::WeChatPayResponse& r) override {
    heard.push_back("wechat:pay " + std::to_string(r.errCode));
  }
  void managerDidRecvWBAuthorizeResponse(const platform::outside::WeiboAuthorizeResponse& r) override {
    // As with WeChat, an empty user ID leaves two spaces: a status of -1 without a user reads
    // "weibo:authorize  -1".
    heard.push_back("weibo:authorize " + r.userID + " " + std::to_string(r.statusCode));
  }
};

// A screen waiting for Alipay, as the payment sheet does.
class PaymentScreen : public TabRootScreen, public AliPayDelegate {
 public:
  PaymentScreen() : TabRootScreen("PaymentViewController") {}
  // Results pile up here and are not cleared between URLs, so a reader has to compare the count
  // before and after to know whether a new one came.
  std::vector<platform::Value> results;
  void aliPayCallBackResult(const platform::Value& result) override { results.push_back(result); }
};

// A login screen waiting for QQ.
class QQWaiter : public platform::outside::QQSessionDelegate {
 public:
  std::vector<std::string> heard;
  void tencentDidLogin() override { heard.push_back("login"); }
  // The "refused" here means that QQ answered without a login. outcome() puts "qq:" before it,
  // which keeps it apart from its own plain "refused" for a URL that nobody took.
  void tencentDidNotLogin(bool cancelled) override { heard.push_back(cancelled ? "cancelled" : "refused"); }
  void tencentDidNotNetWork() override { heard.push_back("network"); }
};

// Holds the strong references to the waiting screens. Resetting one of these members is how a test
// closes a screen, so no test should keep a further copy without meaning to.
class OpenedUrlTest : public RoutingTest {
 protected:
  void SetUp() override {
    RoutingTest::SetUp();
    // The application delegate registers the app with WeChat and Weibo at launch.
    platform::outside::WeChatApi::shared()->registerApp(weChatScheme());
    platform::outside::WeiboApi::shared()->registerApp(weiboKey());
    payment = std::make_shared<PaymentScreen>();
    // The delegates are set before any URL is opened, since a return is passed on to whichever
    // screen is registered at that moment.
    coordinator->setAliPayDelegate(payment);
    signIn = std::make_shared<SignInScreen>();
    // One object waits for both WeChat and Weibo, so an answer that went to the wrong service's
    // method would turn up in the same list under the wrong prefix.
    coordinator->setWxDelegate(signIn);
    coordinator->setWeiboDelegate(signIn);
    qqWaiter = std::make_shared<QQWaiter>();
    // QQ is wired differently: its listener goes to the session object and not to the coordinator.
    // The session is a member so that it lives as long as the test and can still receive the
    // return.
    qqAuth = std::make_shared<platform::outside::QQOAuth>(qqAppId(), qqWaiter);
  }
  // The schemes and keys come from the deployment settings, so the URLs built in the tests follow
  // the configured values instead of repeating them.
  static std::string qqAppId() { return platform::DeploySettings::shared()->string("outside.qqAppId"); }
  static std::string alipayScheme() { return platform::DeploySettings::shared()->string("outside.alipayScheme"); }
  static std::string weChatScheme() { return platform::DeploySettings::shared()->string("outside.weChatAppId"); }
  static std::string weiboKey() { return platform::DeploySettings::shared()->string("outside.weiboAppKey"); }
  // These four counts are running totals. They mean something only as a difference between two
  // moments, as outcome() uses them.
  std::size_t weChatCalls() const { return LocalWeChatApi::installed()->calls().size(); }
  std::size_t weiboCalls() const { return LocalWeiboApi::installed()->calls().size(); }
  std::size_t alipayCalls() const { return LocalAlipay::installed()->calls().size(); }
  std::size_t qqCalls() const { return LocalQQService::installed()->calls().size(); }

  // Where an opened URL ended, in words: "refused" (no library saw it, no screen), "screen:<class
  // of the presented root>", what a waiting screen heard ("alipay <status>", "qq:<what>",
  // "wechat:…", "weibo:…"), or "taken" (a library took it and told nobody).
  std::string outcome(const std::string& url) {
    // Adds the calls of all four libraries, because a URL counts as taken whichever of them saw
    // it.
    const auto libraryCalls = [&] { return alipayCalls() + qqCalls() + weChatCalls() + weiboCalls(); };
    const auto paymentsBefore = payment->results.size();
    // The listeners are emptied for each URL, so whatever they hold afterwards came from this one.
    // The payments are kept and compared by count instead.
    qqWaiter->heard.clear();
    signIn->heard.clear();
    if (url.find("tencent") == 0) qqAuth->authorize({"get_user_info"}, false);
    // Counted after the login above has been started, so that nothing authorize() does can pass
    // for a library taking the URL.
    const auto callsBefore = libraryCalls();
    const bool taken = coordinator->receiveActionWithOpenUrl(url);
    // Screens are presented from queued work, so nothing about them can be judged before this has
    // run.
    runPending();
    std::string result;
    // The order of these branches matters. A waiting screen hears its answer through a library, so
    // the listeners have to be asked before the call count; otherwise "alipay 9000" would come out
    // as "taken".
    if (auto root = presentedRoot()) {
      result = "screen:" + root->className();
      EXPECT_EQ(presentedFlow()->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
      // The flow must hang on the selected tab's controller itself, not merely be found somewhere
      // in the window.
      EXPECT_EQ(tabs->selectedViewController()->presentedViewController(), presentedFlow())
          << "over the selected tab";
    } else if (payment->results.size() > paymentsBefore) {
      result = "alipay " + payment->results.back()["resultStatus"].stringValue();
    } else if (!qqWaiter->heard.empty()) {
      result = "qq:" + qqWaiter->heard.front();
    } else if (!signIn->heard.empty()) {
      // Exactly one note shows that an answer went to a single method and was not delivered twice.
      EXPECT_EQ(signIn->heard.size(), 1u);
      result = signIn->heard.front();
    } else if (libraryCalls() > callsBefore) {
      // A library saw the URL but no listener noted anything, as with a WeChat "launch" or a Weibo
      // "payment" return.
      result = "taken";
    } else {
      result = "refused";
    }
    // The coordinator's return value has to agree with what happened. "qq:refused" still counts as
    // taken, because the comparison is with the whole text "refused".
    EXPECT_EQ(taken, result != "refused");
    return result;
  }

  std::shared_ptr<PaymentScreen> payment;
  std::shared_ptr<SignInScreen> signIn;
  std::shared_ptr<QQWaiter> qqWaiter;
  std::shared_ptr<platform::outside::QQOAuth> qqAuth;
};

TEST_F(OpenedUrlTest, EachOpenedUrlEndsWhereItsSchemeAndHostLeadOrIsRefused) {
  logIn();
  const std::string alipay = alipayScheme();
  struct Case {
    std::string url;
    // The expected text in the wording of outcome(), spaces included.
    std::string ends;
  };
  const std::string wx = weChatScheme();
  const std::string weibo = weiboKey();
  const Case cases[] = {
      // The app's own links: an action presented with a flip over the selected tab.
      {"bVorn://GoodDetail?id=123&ServiceType=1", "screen:CommodityDetailViewController"},
      {"bVorn://LoKitQR?OrderId=456&ServiceType=1", "screen:OrderDetailViewController"},
      {"bVorn://LoKitQR?OrderId=&ServiceType=1", "refused"},
      {"bVorn://LoKitQR?ServiceType=3", "refused"},
      // An order to pay is looked up by its trading mode too: without one, as without the order.
      {"bVorn://LoKitQR?OrderId=456", "refused"},
      {"bVorn://LoKitQR?OrderId=456&ServiceType=", "refused"},
      {"bVorn://CardOrder?id=77&Type=3&GameId=12", "screen:PointOrderFillController"},
      {"bVorn://CardOrder?id=77&Type=2", "screen:PointSecretController"},
      {"bvorn://GoodDetail?id=9", "screen:CommodityDetailViewController"},
      {"bVorn://CardOrder?id=77&Type=4", "refused"},
      {"bVorn://gooddetail?id=1", "refused"},
      {"bVorn://Unknown?id=1", "refused"},
      // The outside services' returns: to their libraries, and on to the waiting screen.
      {LocalAlipay::returnURL(alipay, "safepay", "9000", "", "success=true"), "alipay 9000"},
      {LocalAlipay::returnURL(alipay, "platformapi", "6001", "用户中途取消"), "alipay 6001"},
      {LocalWeChatApi::authURL(wx, "AUTHCODE1", "vorn_login"), "wechat:auth AUTHCODE1 0"},
      {LocalWeChatApi::authURL(wx, "", "vorn_login", -2), "wechat:auth  -2"},
      {LocalWeChatApi::payURL(wx, 0, "rk"), "wechat:pay 0"},
      {LocalWeChatApi::messageURL(wx, -2), "wechat:message -2"},
      {LocalWeChatApi::addCardURL(wx, 0, {"c1", "c2"}), "wechat:card 2"},
      {wx + "://launch?errCode=0", "taken"},
      {LocalQQService::loginURL(qqAppId(), "OPENID42", "QQTOKEN"), "qq:login"},
      {LocalQQService::failureURL(qqAppId(), "cancel"), "qq:cancelled"},
      {LocalQQService::failureURL(qqAppId(), "network"), "qq:network"},
      {LocalWeiboApi::authorizeURL(weibo, 0, "5550001", "WBTOKEN"), "weibo:authorize 5550001 0"},
      {LocalWeiboApi::authorizeURL(weibo, -1, "", ""), "weibo:authorize  -1"},
      {LocalWeiboApi::responseURL(weibo, "message", 0), "taken"},
      {LocalWeiboApi::responseURL(weibo, "payment", 0), "taken"},
      {LocalWeiboApi::responseURL(weibo, "recommend", 0), "taken"},
      {"wb" + weibo + "://request", "taken"},
      // Another sender's scheme never acts, whatever its host says.
      {"http://evil.example/LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {"https://127.0.0.1/GoodDetail?id=123", "refused"},
      {"otherapp://LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {LocalAlipay::returnURL("otherapp", "safepay", "9000"), "refused"},
      {"tencent1://qzapp/mqzone/0?openid=X&access_token=Y", "refused"},
      {LocalWeChatApi::authURL("wx0000000000000000", "CODE", "s"), "refused"},
      {LocalWeiboApi::authorizeURL("1234567890", 0, "1", "T"), "refused"},
      {wx + "://LoKitQR?OrderId=456&ServiceType=1", "taken"},
      {alipay + "://LoKitQR?OrderId=456&ServiceType=1", "refused"},
      {"tencent" + qqAppId() + "://LoKitQR?OrderId=456&ServiceType=1", "qq:refused"},
      {"", "refused"},
      {"bVorn://LoKitQR?OrderId=4 56", "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(outcome(c.url), c.ends);
    // Clears the presented flow before the next row. Left in place, it would be found again by
    // presentedRoot() and the next URL would seem to have opened it.
    dismissAll();
  }
}

TEST_F(OpenedUrlTest, ALinkHandsItsValuesToTheScreenItOpens) {
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=123&ServiceType=1");
  runPending();
  auto detail = presentedRoot();
  ASSERT_TRUE(detail);
  auto offer = dynamic_cast<CommodityDetailScreen&>(*detail).detailModel;
  // The id stays text while ServiceType becomes a number. JSON values of different types do not
  // compare equal, so both the value and its type are checked.
  EXPECT_EQ(offer->Id.json(), "123");
  EXPECT_EQ(offer->ServiceType.json(), 1);
  // Opening the screen also makes it the coordinator's current controller.
  EXPECT_EQ(coordinator->currentController.lock(), detail);
  dismissAll();

  coordinator->receiveActionWithOpenUrl("bVorn://LoKitQR?OrderId=456&ServiceType=5");
  runPending();
  auto& order = dynamic_cast<OrderDetailScreen&>(*presentedRoot());
  EXPECT_EQ(order.listModel->Id.json(), "456");
  EXPECT_EQ(order.listModel->ServiceType.json(), 5);
  // An order reached by a link is opened for paying straight away.
  EXPECT_TRUE(order.isImmediatelyPay);
  dismissAll();

  coordinator->receiveActionWithOpenUrl("bVorn://CardOrder?id=DK1&Type=3&GameId=105");
  runPending();
  auto point = dynamic_cast<PointOrderFillScreen&>(*presentedRoot()).pointModel;
  // The link's "id" arrives as BizOfferId. GameId stays text, unlike ServiceType in the links
  // above.
  EXPECT_EQ(point->BizOfferId.json(), "DK1");
  EXPECT_EQ(point->gameId.json(), "105");
}

TEST_F(OpenedUrlTest, AlipaysResultReachesTheWaitingScreenAndNothingOnceItClosed) {
  const std::string url = LocalAlipay::returnURL(alipayScheme(), "safepay", "9000", "支付成功", "out_trade_no=1");
  coordinator->receiveActionWithOpenUrl(url);
  // No runPending() is needed here: the result has reached the screen by the time the coordinator
  // returns.
  ASSERT_EQ(payment->results.size(), 1u);
  EXPECT_EQ(payment->results[0]["resultStatus"].stringValue(), "9000");
  EXPECT_EQ(payment->results[0]["memo"].stringValue(), "支付成功");
  EXPECT_EQ(payment->results[0]["result"].stringValue(), "out_trade_no=1");

  // A return the library cannot read is a failed payment, never a paid one.
  coordinator->receiveActionWithOpenUrl(alipayScheme() + "://safepay/?not%20json");
  ASSERT_EQ(payment->results.size(), 2u);
  // The unreadable return still produces a result, with status 4000, so the waiting screen is told
  // and does not go on waiting.
  EXPECT_EQ(payment->results[1]["resultStatus"].stringValue(), "4000");

  // The sheet closed: the library still reads the return, nobody is told.
  payment.reset();
  // Taken just before the call, so that exactly one more call proves the library read the URL
  // although no screen is left to hear the result.
  const auto calls = LocalAlipay::installed()->calls().size();
  EXPECT_TRUE(coordinator->receiveActionWithOpenUrl(url));
  EXPECT_EQ(LocalAlipay::installed()->calls().size(), calls + 1);
  // The coordinator holds the payment screen weakly. Once the fixture lets go, there is nothing
  // left to lock.
  EXPECT_FALSE(coordinator->aliPayDelegate.lock());
}

TEST_F(OpenedUrlTest, AnAnswerForAScreenThatClosedIsDropped) {
  std::weak_ptr<SignInScreen> weak = signIn;
  signIn.reset();
  // Shows that neither the coordinator nor a library keeps the login screen alive. Were it still
  // alive, the two calls below would not test a closed screen.
  ASSERT_TRUE(weak.expired());
  // The URL still counts as taken, because the library recognised it even though its answer is
  // dropped.
  EXPECT_TRUE(coordinator->receiveActionWithOpenUrl(LocalWeChatApi::authURL(weChatScheme(), "C", "s")));
  EXPECT_TRUE(coordinator->receiveActionWithOpenUrl(LocalWeiboApi::authorizeURL(weiboKey(), 0, "1", "T")));
  // The last screen that asked gets the answer.
  auto first = std::make_shared<SignInScreen>();
  auto second = std::make_shared<SignInScreen>();
  coordinator->setWxDelegate(first);
  coordinator->setWxDelegate(second);
  coordinator->receiveActionWithOpenUrl(LocalWeChatApi::payURL(weChatScheme(), 0));
  // Setting the second delegate replaces the first; they do not form a list.
  EXPECT_TRUE(first->heard.empty());
  EXPECT_EQ(second->heard, std::vector<std::string>{"wechat:pay 0"});
}

TEST_F(OpenedUrlTest, ALinkWhileAFlowIsPresentedDoesNotStackAnotherOne) {
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=1&ServiceType=1");
  runPending();
  auto first = presentedFlow();
  ASSERT_TRUE(first);
  coordinator->receiveActionWithOpenUrl("bVorn://GoodDetail?id=2&ServiceType=1");
  runPending();
  // The same flow object is still up, so the second link neither replaced it nor, as the next
  // check shows, presented anything on top of it.
  EXPECT_EQ(presentedFlow(), first);
  EXPECT_FALSE(first->presentedViewController());
}

}  // namespace
}  // namespace vorn::test
