// Account roads as vorn scripts, run by the vorn interpreter through the real screens against
// the local marketplace: a stray WeChat answer, a quick login whose number is changed after a
// code was sent, the gesture lock asked for again while it shows, and the trade password set with
// the code sent by SMS.
#include <filesystem>
#include <functional>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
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

}  // namespace
}  // namespace vorn::test
