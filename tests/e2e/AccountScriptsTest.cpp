// Account roads as vorn scripts, run by the vorn interpreter through the real screens against
// the local marketplace: a stray WeChat answer, a quick login whose number is changed after a
// code was sent, the gesture lock asked for again while it shows, wrong passwords and the captcha,
// and the trade password set with the code sent by SMS.
#include <filesystem>
#include <functional>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/LoginCaptcha.h"
#include "sim/methods/SecurityMethods.h"
#include "store/SettingProfileManager.h"

namespace vorn::test {
namespace {

class AccountScriptsTest : public RunningAppTest {
 public:
  std::size_t requestsOf(const std::string& method) const {
    std::size_t n = 0;
    for (const auto& record : marketplace->requestLog())
      if (record.method == method) ++n;
    return n;
  }
  std::string tradePasswordOf(const std::string& userId) { return sim::tradePassword(*marketplace, userId); }
  bool needsCaptcha(const std::string& userName) {
    bool needed = false;
    const double now = marketplace->now();
    marketplace->withState([&](sim::MarketplaceState& state) { needed = sim::captcha::needed(state, userName, "", now); });
    return needed;
  }
  // The number of the marketplace's N-th captcha: the stamp its state was made with, and N.
  std::string captchaNumber(int n) {
    std::string stamp;
    marketplace->withState([&](sim::MarketplaceState& state) { stamp = state.collection("captchas")["Stamp"].dump(); });
    return stamp + "-" + std::to_string(n);
  }
  static std::string loggedInName() {
    auto user = NetCenter::defaultCenter()->loginUser();
    return user && user->isLogin ? user->UserName : "";
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(AccountScriptsTest, EachScriptEndsWhereTheAccountRulesSay) {
  struct Screen {
    std::vector<std::string> shows;
    std::vector<std::string> hides;
  };
  struct Case {
    const char* script;
    std::vector<Screen> screens;
    std::function<void(AccountScriptsTest&)> after;
  };
  const std::string firstCaptcha = captchaNumber(1), secondCaptcha = captchaNumber(2), freshCaptcha = captchaNumber(4);
  const Case kCases[] = {
      {"wechat-stray.vorn",
       {{{"screen: MeLoginController"}, {"toast: \"登录成功\""}},
        {{"screen: MeLoginController"}, {"toast: \"登录成功\""}},
        {{"screen: MeInfoCenterController", "\"登录/注册\""}, {"buyer01"}}},
       [](AccountScriptsTest& t) {
         EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
         EXPECT_EQ(t.requestsOf("zamet.passport.facility.3rdpartysignin"), 0u);
       }},
      {"quick-login-number.vorn",
       {{{"TextField userPhoneField \"138 0000 0001\"", "Button sendSmsButton \"57\" disabled"}, {}},
        {{"TextField userPhoneField \"139 0000 0002\"", "TextField userSmsField \"123456\"", "disabled"}, {}},
        {{"screen: LoginQuickValPhoneController", "warning: \"请获取短信验证码\"", "TextField userSmsField \"\"",
          "Button sendSmsButton \"获取验证码\"\n"},
         {"toast: \"登录成功\""}}},
       [](AccountScriptsTest& t) {
         EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
         EXPECT_EQ(t.requestsOf("zamet.passport.facility.quicksignin"), 0u);
       }},
      {"login-captcha.vorn",
       {{{"TextField valNum \"\" placeholder \"验证码\"", "ImageView valImg image \"/images/captcha-" + firstCaptcha + ".png\"",
          "warning: \"登录失败:用户名或密码错误\""},
         {}},
        {{"Label userNameLabel \"seller02\"", "toast: \"登录成功\""}, {}},
        {{"ImageView valImg image \"/images/captcha-" + secondCaptcha + ".png\"", "warning: \"登录失败:请输入验证码\""},
         {"toast"}},
        {{"Label userNameLabel \"buyer01\""}, {}},
        // A login screen opened afresh asks whoever logs in for it, before any sign-in is sent.
        {{"TextField userName \"seller02\"", "ImageView valImg image \"/images/captcha-" + freshCaptcha + ".png\"",
          "warning: \"请输入验证码,重新登录\""},
         {}},
        {{"Label userNameLabel \"seller02\""}, {}}},
       [](AccountScriptsTest& t) {
         EXPECT_EQ(loggedInName(), "seller02");
         EXPECT_EQ(t.requestsOf("zamet.passport.facility.signin"), 10u);
         EXPECT_TRUE(t.needsCaptcha("buyer01")) << "buyer01's login lifted the first misses, not those after it";
       }},
      {"trade-password-sms.vorn",
       {{{"screen: TradePassWordValPhoneNumController", "overlay: success \"短信已发送请注意查收，十五分钟内有效\""}, {}},
        {{"screen: SetTradePassWordControllerViewController", "Label messageLabel \"请输入新的支付密码\""}, {"短信验证码错误"}},
        {{"screen: TradePassWordManagerController", "\"修改支付密码\""}, {}},
        {{"screen: SetTradePassWordControllerViewController", "Label messageLabel \"请输入新的支付密码\""}, {"短信验证码错误"}},
        {{"nav: \"修改支付密码\"", "Label messageLabel \"请输入新的支付密码\""}, {}}},
       [](AccountScriptsTest& t) {
         EXPECT_EQ(t.tradePasswordOf("10002"), "246802");
         EXPECT_EQ(t.tradePasswordOf("10001"), "975310");
       }},
      {"gesture-lock-once.vorn",
       {{{"over: MeGusturePassWordLoginController", "Label showLabel \"请输入手势密码\""}, {}},
        {{"over: MeGusturePassWordLoginController"}, {}},
        {{"screen: MeLoginController"}, {"MeGusturePassWordLoginController", "forgotButton"}}},
       [](AccountScriptsTest&) {
         EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
         EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId("10001"));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.script);
    launch();
    marketplace->clearRequestLog();
    const auto shown = screens(scriptOutput(c.script));
    ASSERT_EQ(shown.size(), c.screens.size()) << out.str();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (const auto& part : c.screens[i].shows) EXPECT_TRUE(has(shown[i], part)) << part << "\n" << shown[i];
      for (const auto& part : c.screens[i].hides) EXPECT_FALSE(has(shown[i], part)) << part << "\n" << shown[i];
      EXPECT_LE(count(shown[i], "over: MeGusturePassWordLoginController"), 1u) << "one lock at a time\n" << shown[i];
    }
    c.after(*this);
    quit();
    std::filesystem::remove_all(home() / "Documents");
    std::filesystem::remove_all(home() / "Library");
  }
}

// `captcha` reads only a captcha picture that shows: none on the screen, or one an alert or the
// login's progress overlay lies over (its field with it, which says what covers it), is refused;
// the one the login screen shows is typed as the marketplace says it reads.
TEST_F(AccountScriptsTest, TheCaptchaCommandTypesThePictureOnTheScreen) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");  // the first-run guide
  EXPECT_FALSE(interpreter->runLine("captcha valNum"));
  EXPECT_TRUE(has(err.str(), "error: captcha: no captcha picture shows on the screen")) << err.str();
  EXPECT_FALSE(interpreter->runLine("captcha"));
  EXPECT_TRUE(has(err.str(), "usage: captcha NAME")) << err.str();

  run("tab 3; login; type userName buyer01; type userPwd Wrong#2026");
  for (int i = 0; i < sim::captcha::kMissesBeforeCaptcha; ++i) run("tap loginButton");
  // quick06's answer puts an alert over the screen.
  run("clear userName; type userName quick06; tap loginButton");
  err.str("");
  EXPECT_FALSE(interpreter->runLine("captcha valNum"));
  EXPECT_TRUE(has(err.str(), "alert")) << err.str();
  run("alert 取消");
  // The sign-in on its way: its overlay lies over the row of the picture and the field.
  run("hold zamet.passport.facility.signin; tap loginButton");
  err.str("");
  EXPECT_FALSE(interpreter->runLine("captcha valNum"));
  EXPECT_TRUE(has(err.str(), "error: captcha: valNum is under ProgressOverlay of MeLoginController")) << err.str();
  run("drop zamet.passport.facility.signin; expect TextField valNum \"\"; captcha valNum");
  const std::string number = captchaNumber(1);
  std::string shown;
  marketplace->withState([&](sim::MarketplaceState& state) {
    shown = sim::captcha::digitsOf(state, number, marketplace->now()).value_or("");
  });
  EXPECT_EQ(shown.size(), 4u);
  const std::string screen = run("show");
  EXPECT_TRUE(has(screen, "TextField valNum \"" + shown + "\"")) << screen;
}

}  // namespace
}  // namespace vorn::test
