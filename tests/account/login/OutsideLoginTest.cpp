// Sign-in with a QQ, WeChat or Weibo account: the authorisation asked of each library, the answer
// coming back as an opened URL, and the one server call it becomes.
#include "LoginFlowTest.h"

#include "account/login/MeLoginController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/QQ.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/Toast.h"
#include "account/login/NetRestDoUnityLoginModel.h"
#include "session/NetCenter.h"

namespace vorn::test {
namespace {

using platform::outside::LocalQQService;
using platform::outside::LocalWeChatApi;
using platform::outside::LocalWeiboApi;

constexpr const char* kOutsideMethod = "zamet.passport.facility.3rdpartysignin";

// The answer helpers and tap are public because the case tables call them through an OutsideLogin
// reference, and a test class derived from this one may not reach protected members that way.
class OutsideLogin : public LoginFlowTest {
 public:
  using LoginFlowTest::tap;

 protected:
  void SetUp() override {
    LoginFlowTest::SetUp();
    // As the app does at start-up.
    platform::outside::WeChatApi::shared()->registerApp(setting("outside.weChatAppId"));
    platform::outside::WeiboApi::shared()->registerApp(setting("outside.weiboAppKey"));
  }

 public:
  // Static, so that the case lambdas can call it without capturing the test.
  static std::string setting(const std::string& path) { return platform::DeploySettings::shared()->string(path); }
  // Pending work is run and settled before returning, so callers can check the outcome straight
  // away.
  void returnWith(const std::string& url) {
    GlobalCoordinator::sharedInstance()->receiveActionWithOpenUrl(url);
    runPending();
    settle();
  }
  // WeChat's answer to the authorisation the app asked for last, with the state it sent.
  void answerWeChat(const std::string& code, int errCode = 0) {
    // The state is read when the answer is built, not when the button was tapped: after two taps
    // it is the second request's.
    answerWeChatWithState(code, LocalWeChatApi::installed()->lastAuthState(), errCode);
  }
  void answerWeChatWithState(const std::string& code, const std::string& state, int errCode = 0) {
    returnWith(LocalWeChatApi::authURL(setting("outside.weChatAppId"), code, state, errCode));
  }
  void answerWeibo(const std::string& uid, const std::string& token) {
    returnWith(LocalWeiboApi::authorizeURL(setting("outside.weiboAppKey"), 0, uid, token));
  }
  void answerQQ(const std::string& url) { returnWith(url); }
};

TEST_F(OutsideLogin, EachServiceAuthorisesAndSignsInAKnownAccount) {
  struct Case {
    const char* button;
    const char* event;
    std::function<void(OutsideLogin&)> answer;
    platform::Json sent;
  };
  const Case kCases[] = {
      {"wXLoginBtn", "kUMUserThirdLoginWeXin", [](OutsideLogin& t) { t.answerWeChat("WX-OPEN-10001"); },
       {{"AuthCode", "WX-OPEN-10001"}, {"Category", "wechat"}}},
      {"qqLoginBtn", "kUMUserThirdLoginQQ",
       [](OutsideLogin& t) { t.answerQQ(LocalQQService::loginURL(setting("outside.qqAppId"), "QQ-OPEN-10001", "qq-token")); },
       {{"ThirdPartyOpenId", "QQ-OPEN-10001"}, {"ThirdPartyAccessToken", "qq-token"}, {"Category", "qq"}}},
      {"weiboLoginBtn", "kUMUserThirdLoginXinLangWeiBo", [](OutsideLogin& t) { t.answerWeibo("5800010001", "wb-token"); },
       {{"ThirdPartyOpenId", "5800010001"}, {"ThirdPartyAccessToken", "wb-token"}, {"Category", "weibo"}}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    // The count of one call below is for this round alone, so the calls of earlier rounds must go.
    marketplace->clearRequestLog();
    openLogin();
    tap(c.button);
    // Read before the answer is given, so that the last event is the button's own and not one
    // recorded by the login that follows.
    const auto events = analyticsEvents();
    EXPECT_EQ(events.back(), c.event);
    c.answer(*this);
    EXPECT_TRUE(loggedInAs("buyer01"));
    EXPECT_EQ(flow(), nullptr);
    EXPECT_EQ(toastText(), "登录成功");
    const auto bodies = received(kOutsideMethod);
    ASSERT_EQ(bodies.size(), 1u);
    platform::Json sent = bodies[0];
    EXPECT_TRUE(sent.contains("FacilityName"));
    // The device fields are taken out and the rest compared as a whole, so an additional or
    // missing field fails the case. Only FacilityName is required to be there; FacilityId may be
    // absent.
    sent.erase("FacilityName");
    sent.erase("FacilityId");
    EXPECT_EQ(sent, c.sent);
    // Without the logout and the dismissed toast, the next round could pass on this round's user
    // and message.
    NetCenter::defaultCenter()->LoginOut();
    ui::Toast::dismissNotification(false);
    runPending();
  }
  EXPECT_EQ(LocalWeChatApi::installed()->lastAuthScope(), "snsapi_message,snsapi_userinfo,snsapi_friend,snsapi_contact");
  EXPECT_EQ(LocalWeiboApi::installed()->lastScope(), "all");
  ASSERT_FALSE(LocalQQService::installed()->calls().empty());
  EXPECT_EQ(LocalQQService::installed()->calls()[0].argument, "get_user_info,get_simple_userinfo,add_share");
}

TEST_F(OutsideLogin, RefusedAuthorisationsWarnAndSendNothing) {
  struct Case {
    const char* button;
    std::function<void(OutsideLogin&)> answer;
    const char* warning;
  };
  // Each service refuses in its own way: WeChat by an error code, Weibo by an empty user id even
  // though a token is present, QQ by a failure address whose reason decides between the refusal
  // text and the network text.
  const Case kCases[] = {
      {"wXLoginBtn", [](OutsideLogin& t) { t.answerWeChat("", -2); }, "微信授权失败"},
      {"weiboLoginBtn", [](OutsideLogin& t) { t.answerWeibo("", "wb-token"); }, "微博授权失败"},
      {"qqLoginBtn", [](OutsideLogin& t) { t.answerQQ(LocalQQService::failureURL(setting("outside.qqAppId"), "cancel")); },
       "QQ授权失败"},
      {"qqLoginBtn",
       [](OutsideLogin& t) { t.answerQQ(LocalQQService::failureURL(setting("outside.qqAppId"), "network")); },
       "请检查网络"}};
  // All cases share one login screen, so each also shows that a refusal leaves the screen ready
  // for another attempt.
  openLogin();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.warning);
    tap(c.button);
    c.answer(*this);
    EXPECT_EQ(warning(), c.warning);
    dismissWarning();
  }
  // The log is not cleared between cases, so this holds for all of them together.
  EXPECT_TRUE(received(kOutsideMethod).empty());
}

TEST_F(OutsideLogin, AnUnknownAccountGoesOnToTheBindingWithTheTicket) {
  openLogin();
  tap("weiboLoginBtn");
  // This id, unlike 5800010001 above, belongs to no account the marketplace knows.
  answerWeibo("5899999999", "wb-token");
  auto binding = top<ThirdLoginBindingScreen>();
  ASSERT_TRUE(binding);
  EXPECT_EQ(binding->siginStatus, 6);
  EXPECT_FALSE(binding->authToken.empty());
  EXPECT_FALSE(loggedInAs("buyer01"));

  // -521 leads the same way; other results warn.
  home->dismissViewControllerAnimated(false);
  // The flow has to be gone before the loop opens a fresh login screen.
  runPending();
  struct Case {
    int resultNo;
    const char* warning;
  };
  // All four replies carry the same description, but only -9 shows it: -1 and -2 have fixed texts.
  // The -521 case takes the other branch below, so its empty warning is not compared.
  for (const auto& c : {Case{-521, ""}, Case{-1, "未知错误"}, Case{-2, "应用未找到"}, Case{-9, "服务器的话"}}) {
    SCOPED_TRACE(c.resultNo);
    openLogin();
    // The canned reply has to be in place before the WeChat answer, since that answer sets off the
    // server call.
    answer(kOutsideMethod, {{"ResultNo", c.resultNo}, {"ResultDescription", "服务器的话"}, {"SignNo", "T-521"}});
    tap("wXLoginBtn");
    answerWeChat("WX-OPEN-10001");
    if (c.resultNo == -521) {
      auto screen = top<ThirdLoginBindingScreen>();
      ASSERT_TRUE(screen);
      EXPECT_EQ(screen->siginStatus, -521);
      // The reply's SignNo is handed to the binding screen as its token.
      EXPECT_EQ(screen->authToken, "T-521");
    } else {
      EXPECT_EQ(warning(), c.warning);
      EXPECT_NE(top<MeLoginController>(), nullptr);
    }
    dismissWarning();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

// An authorisation answer counts only while the screen waits for the one it asked for, with the
// state it sent, and once: any app can open the return address with a code of its choosing.
TEST_F(OutsideLogin, AnAnswerNobodyAskedForLogsNobodyIn) {
  struct Case {
    const char* what;
    const char* button;  // the authorisation asked for first, or none
    std::function<void(OutsideLogin&)> answer;
  };
  const std::string appId = setting("outside.weChatAppId");
  // Every case offers a code or account that signs in when properly asked for, so only the missing
  // request or the wrong state can keep the user out.
  const Case kCases[] = {
      {"WeChat, nothing asked for, the app id as state", nullptr,
       [&](OutsideLogin& t) { t.answerWeChatWithState("WX-OPEN-10001", appId); }},
      {"WeChat, nothing asked for, no state", nullptr, [](OutsideLogin& t) { t.answerWeChatWithState("WX-OPEN-10001", ""); }},
      {"WeChat asked for, the app id as state", "wXLoginBtn",
       [&](OutsideLogin& t) { t.answerWeChatWithState("WX-OPEN-10001", appId); }},
      {"WeChat asked for, another state", "wXLoginBtn",
       [](OutsideLogin& t) { t.answerWeChatWithState("WX-OPEN-10001", "0123456789abcdef0123456789abcdef"); }},
      {"WeChat asked for, the state of an earlier request", "wXLoginBtn",
       [](OutsideLogin& t) {
         // The loop has already tapped once, so this is the first request's state; the second tap
         // replaces it, and answering with the old one must fail.
         const std::string earlier = LocalWeChatApi::installed()->lastAuthState();
         t.tap("wXLoginBtn");
         t.answerWeChatWithState("WX-OPEN-10001", earlier);
       }},
      {"Weibo, nothing asked for", nullptr, [](OutsideLogin& t) { t.answerWeibo("5800010001", "wb-token"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    openLogin();
    // A null button stands for an answer that arrives with no request waiting.
    if (c.button) tap(c.button);
    c.answer(*this);
    EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
    EXPECT_TRUE(received(kOutsideMethod).empty());
    EXPECT_EQ(warning(), "") << "a stray answer is not the user's";
    EXPECT_NE(top<MeLoginController>(), nullptr);
    home->dismissViewControllerAnimated(false);
    runPending();
  }

  // The answer to the request asked for counts once; the same return opened again does nothing.
  openLogin();
  tap("wXLoginBtn");
  const std::string state = LocalWeChatApi::installed()->lastAuthState();
  EXPECT_EQ(state.size(), 32u);
  EXPECT_EQ(state.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(state, appId);
  // A refusing result keeps the login screen up. After a successful login the flow would be
  // closed, and the repeated answer would have no screen left to test.
  answer(kOutsideMethod, {{"ResultNo", -9}, {"ResultDescription", "服务器的话"}});
  answerWeChatWithState("WX-OPEN-10001", state);
  EXPECT_EQ(received(kOutsideMethod).size(), 1u);
  dismissWarning();
  answerWeChatWithState("WX-OPEN-10001", state);
  // The log still holds the first call, so a count of one means that the repeat added none.
  EXPECT_EQ(received(kOutsideMethod).size(), 1u) << "an answer is used once";
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());

  // Each request has a state of its own.
  tap("wXLoginBtn");
  // The used state must not come round again, or an old return address would match a new request.
  EXPECT_NE(LocalWeChatApi::installed()->lastAuthState(), state);
}

TEST_F(OutsideLogin, ADeviceWithoutIdSendsNoFacilityId) {
  NetCenter::defaultCenter()->setUUID("");
  // An absent value leaves its key out of the body altogether instead of sending an empty text,
  // and an empty device id does the same for FacilityId.
  auto params = NetRestDoUnityLoginModel::getUnityLoginParamterAuthCode(std::nullopt, "id", "tok", "qq");
  EXPECT_FALSE(params.json().contains("FacilityId"));
  EXPECT_FALSE(params.json().contains("AuthCode"));
  NetCenter::defaultCenter()->setUUID("DEVICE-1");
  // The reverse case: with a code only, both third-party fields stay out, and the device id is
  // back.
  params = NetRestDoUnityLoginModel::getUnityLoginParamterAuthCode("code", std::nullopt, std::nullopt, "wechat");
  EXPECT_EQ(params.json()["FacilityId"], "DEVICE-1");
  EXPECT_FALSE(params.json().contains("ThirdPartyOpenId"));
  EXPECT_FALSE(params.json().contains("ThirdPartyAccessToken"));
}

}  // namespace
}  // namespace vorn::test
