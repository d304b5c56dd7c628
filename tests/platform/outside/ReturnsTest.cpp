#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Reset.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/QQ.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "support/AppTest.h"

namespace platform::outside {
namespace {

class ReturnsTest : public vorn::test::AppTest {};

TEST_F(ReturnsTest, AlipayReadsItsResultFromTheReturnAddress) {
  auto alipay = LocalAlipay::installed();
  ASSERT_TRUE(alipay);
  std::vector<Value> results;
  const auto collect = [&](const Value& result) { results.push_back(result); };
  alipay->processOrderWithPaymentResult(LocalAlipay::returnURL("vornalipay", "safepay", "9000", "处理成功", "ok=1"),
                                        collect);
  alipay->processAuth_V2Result(LocalAlipay::returnURL("vornalipay", "platformapi", "6001"), collect);
  // The results are read without running the loop, so both calls must have called back before they
  // returned.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["resultStatus"].stringValue(), "9000");
  EXPECT_EQ(results[0]["memo"].stringValue(), "处理成功");
  EXPECT_EQ(results[0]["result"].stringValue(), "ok=1");
  EXPECT_EQ(results[1]["resultStatus"].stringValue(), "6001");

  // Whatever it cannot read is a failed payment.
  for (const char* url : {"vornalipay://safepay/", "vornalipay://safepay/?%7B%7D", "vornalipay://safepay/?[1]",
                          "vornalipay://safepay/?%7B%22memo%22%3A%7B%7D%7D", "not a url", "vornalipay://safepay/?%ZZ"}) {
    SCOPED_TRACE(url);
    // Emptied for each address, so the size of 1 below shows that an unreadable return is still
    // answered, and exactly once.
    results.clear();
    alipay->processOrderWithPaymentResult(url, collect);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["resultStatus"].stringValue(), "4000");
  }
  // The order, the authorisation and the six unreadable addresses make 2 + 6 = 8 calls: one that
  // fails to parse is recorded as well.
  EXPECT_EQ(alipay->calls().size(), 8u);
  EXPECT_EQ(alipay->calls()[1].name, "processAuth_V2Result");
  alipay->processOrderWithPaymentResult("vornalipay://safepay/", nullptr);  // nobody to tell
}

TEST_F(ReturnsTest, TheTradeNumberIsReadFromTheOrderStringsFields) {
  const struct {
    const char* text;
    // Nothing is expected when the field is missing, empty or has an unclosed quote. The key must
    // match whole, so xout_trade_no and out_trade_no_old do not count.
    std::optional<std::string> trade;
  } cases[] = {
      {R"(service="mobile.securitypay.pay"&out_trade_no="LK202601151000000001"&total_fee="0.69")", "LK202601151000000001"},
      {"partner=2088&out_trade_no=T-7&success=true", "T-7"},
      {R"(subject="A&out_trade_no=X"&out_trade_no="REAL")", "REAL"},  // inside a quoted value it is no field
      {R"(subject="a=b&c"&out_trade_no="Q")", "Q"},
      {"xout_trade_no=1&out_trade_no_old=2", std::nullopt},
      {R"(out_trade_no=""&total_fee="1")", std::nullopt},
      {"out_trade_no=", std::nullopt},
      {R"(out_trade_no="unclosed)", std::nullopt},
      {"&&=&out_trade_no=9", "9"},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Alipay::tradeNumberOf(c.text), c.trade);
  }
}

// Keeps each callback as a word in order, so a test can tell a cancelled login from a refused one
// and notice an answer given twice.
class QQLogin : public QQSessionDelegate {
 public:
  std::vector<std::string> heard;
  void tencentDidLogin() override { heard.push_back("login"); }
  void tencentDidNotLogin(bool cancelled) override { heard.push_back(cancelled ? "cancelled" : "refused"); }
  void tencentDidNotNetWork() override { heard.push_back("network"); }
};

TEST_F(ReturnsTest, QQsReturnAnswersTheWaitingAuthorisationOnce) {
  auto qq = LocalQQService::installed();
  auto delegate = std::make_shared<QQLogin>();
  auto auth = std::make_shared<QQOAuth>("110482556", delegate);
  EXPECT_TRUE(auth->authorize({"get_user_info", "get_simple_userinfo", "add_share"}, false));
  EXPECT_EQ(qq->calls().back().argument, "get_user_info,get_simple_userinfo,add_share");
  // The service remembers who asked; the login return further down is delivered to this
  // authorisation.
  EXPECT_EQ(qq->waiting(), auth);

  EXPECT_FALSE(qq->HandleOpenURL("wx123://oauth?code=1")) << "not QQ's";
  // The address carries app id 999 while 110482556 is waiting, so it is claimed as QQ's but the
  // delegate hears nothing.
  EXPECT_TRUE(qq->HandleOpenURL("tencent999://qzapp/mqzone/0?openid=X&access_token=Y")) << "QQ's, for another app";
  EXPECT_TRUE(delegate->heard.empty());

  EXPECT_TRUE(qq->HandleOpenURL(LocalQQService::loginURL("110482556", "OPEN ID", "TOKEN", 100)));
  EXPECT_EQ(delegate->heard, std::vector<std::string>{"login"});
  // The space in the id shows that loginURL's escaping is undone when the address is read.
  EXPECT_EQ(auth->openId, "OPEN ID");
  EXPECT_EQ(auth->accessToken, "TOKEN");
  // The lifetime of 100 seconds counts from the moment the return is handled. The exact comparison
  // holds only while the clock reads the same there and here.
  EXPECT_EQ(auth->expirationDate, Date::now().addingTimeInterval(100));

  // Answered: a second return reaches nobody.
  EXPECT_TRUE(qq->HandleOpenURL(LocalQQService::failureURL("110482556", "cancel")));
  EXPECT_EQ(delegate->heard.size(), 1u);

  for (const auto& [error, heard] : std::vector<std::pair<std::string, std::string>>{
           {"cancel", "cancelled"}, {"network", "network"}, {"denied", "refused"}}) {
    // An answer uses up the waiting authorisation, so every round has to ask again before its
    // failure can be heard.
    auth->authorize({"get_user_info"}, false);
    qq->HandleOpenURL(LocalQQService::failureURL("110482556", error));
    EXPECT_EQ(delegate->heard.back(), heard);
  }
  // A return without the proof does not log in.
  auth->authorize({"get_user_info"}, false);
  // There is an openid here but no access_token, and the id alone is not enough for a login.
  qq->HandleOpenURL("tencent110482556://qzapp/mqzone/0?openid=X");
  EXPECT_EQ(delegate->heard.back(), "refused");

  // The login screen went: the answer goes nowhere.
  auth->authorize({"get_user_info"}, false);
  delegate.reset();
  // Still claimed as QQ's although the test has let go of its delegate.
  EXPECT_TRUE(qq->HandleOpenURL(LocalQQService::loginURL("110482556", "A", "B")));
}

// Turns each WeChat or Weibo answer into one line of its kind, its fields and its code, so a
// single list checks type, content and order together. One object serves both services.
class Answers : public WeChatApiDelegate, public WeiboDelegate {
 public:
  std::vector<std::string> heard;
  void onResp(const WeChatResponse& resp) override {
    // Stays as it is for a response that matches none of the casts below, as the launch address
    // gives.
    std::string kind = "other";
    if (auto auth = dynamic_cast<const WeChatAuthResponse*>(&resp)) kind = "auth " + auth->code + " " + auth->state;
    if (auto pay = dynamic_cast<const WeChatPayResponse*>(&resp)) kind = "pay " + pay->returnKey;
    if (dynamic_cast<const WeChatMessageResponse*>(&resp)) kind = "message";
    // Takes the last card, so the list must not be empty: cards a and b with code 0 give "cards b
    // 0".
    if (auto cards = dynamic_cast<const WeChatAddCardResponse*>(&resp)) kind = "cards " + cards->cardIds.back();
    heard.push_back(kind + " " + std::to_string(resp.errCode));
  }
  void didReceiveWeiboRequest(const WeiboRequest&) override { heard.push_back("weibo request"); }
  void didReceiveWeiboResponse(const WeiboResponse& response) override {
    std::string kind = "weibo other";
    if (auto authorize = dynamic_cast<const WeiboAuthorizeResponse*>(&response)) {
      kind = "weibo authorize " + authorize->userID + " " + authorize->accessToken;
      // An expiry date goes with a token only. The 3600 has to match the lifetime given to
      // authorizeURL in the test below.
      if (!authorize->accessToken.empty()) {
        EXPECT_EQ(authorize->expirationDate, Date::now().addingTimeInterval(3600));
      } else {
        EXPECT_FALSE(authorize->expirationDate);
      }
    }
    if (dynamic_cast<const WeiboSendMessageResponse*>(&response)) kind = "weibo message";
    heard.push_back(kind + " " + std::to_string(response.statusCode));
  }
};

TEST_F(ReturnsTest, WeChatAndWeiboTurnTheirReturnsIntoAnswersOfTheirKind) {
  auto answers = std::make_shared<Answers>();
  auto wechat = LocalWeChatApi::installed();
  auto weibo = LocalWeiboApi::installed();
  // Not registered yet: nothing is theirs.
  EXPECT_FALSE(wechat->handleOpenURL(LocalWeChatApi::authURL("wxapp", "C", "S"), answers));
  EXPECT_FALSE(weibo->handleOpenURL(LocalWeiboApi::authorizeURL("123", 0, "U", "T"), answers));
  wechat->registerApp("wxapp");
  weibo->registerApp("123");

  EXPECT_TRUE(wechat->handleOpenURL(LocalWeChatApi::authURL("wxapp", "C 1", "S"), answers));
  // Without a code the answer carries -4 and an empty field, which leaves two spaces in "auth  S
  // -4".
  EXPECT_TRUE(wechat->handleOpenURL("wxapp://oauth?state=S", answers));
  EXPECT_TRUE(wechat->handleOpenURL(LocalWeChatApi::payURL("wxapp", -2, "RK"), answers));
  // A payment return that states no result is told as -1, not as paid.
  EXPECT_TRUE(wechat->handleOpenURL("wxapp://pay", answers));
  EXPECT_TRUE(wechat->handleOpenURL(LocalWeChatApi::messageURL("wxapp", 0), answers));
  EXPECT_TRUE(wechat->handleOpenURL(LocalWeChatApi::addCardURL("wxapp", 0, {"a", "b"}), answers));
  // The scheme is matched whatever its case, and a host that names no known kind still gives a
  // plain response with code 0.
  EXPECT_TRUE(wechat->handleOpenURL("WXAPP://launch", answers));
  EXPECT_FALSE(wechat->handleOpenURL("wxother://oauth?code=1", answers));
  // Claimed with nobody to tell; it adds nothing to the list.
  EXPECT_TRUE(wechat->handleOpenURL(LocalWeChatApi::messageURL("wxapp", 0), nullptr));

  EXPECT_TRUE(weibo->handleOpenURL(LocalWeiboApi::authorizeURL("123", 0, "U", "T", 3600), answers));
  EXPECT_TRUE(weibo->handleOpenURL(LocalWeiboApi::responseURL("123", "message", -1), answers));
  // No user, token or status: both fields are empty, hence the three spaces before -1, and the
  // listener expects no expiry date.
  EXPECT_TRUE(weibo->handleOpenURL("wb123://response?kind=authorize", answers));
  EXPECT_TRUE(weibo->handleOpenURL("wb123://request", answers));
  EXPECT_FALSE(weibo->handleOpenURL("wb999://request", answers));

  // Seven lines from WeChat and four from Weibo. The addresses refused before registration or
  // meant for another app leave no trace.
  EXPECT_EQ(answers->heard, (std::vector<std::string>{"auth C 1 S 0", "auth  S -4", "pay RK -2", "pay  -1",
                                                       "message 0", "cards b 0", "other 0",
                                                       "weibo authorize U T 0", "weibo message -1",
                                                       "weibo authorize   -1", "weibo request"}));
}

}  // namespace
}  // namespace platform::outside
