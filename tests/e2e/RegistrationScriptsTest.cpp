// The registration and find-password roads as vorn scripts (scripts/register.vorn,
// scripts/find-password.vorn), run by the vorn interpreter against the local marketplace.
#include <filesystem>
#include <fstream>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

// Runs the two account scripts from start to finish and checks them at both ends. The text each
// script prints is split into its screens, which are compared step by step, and then the app's
// session, and for registration also the marketplace's user record, is read directly. Each test
// starts with launch(), since the interpreter works on the running app. The last test feeds the
// interpreter single lines, to fix how its sms command refuses.
class RegistrationScriptsTest : public RunningAppTest {
 protected:
  bool loggedInAs(const std::string& name) {
    // A login record alone is not enough: with no record, or one whose isLogin is unset, the
    // answer is false whatever the name.
    auto user = NetCenter::defaultCenter()->loginUser();
    return user && user->isLogin && user->UserName == name;
  }
};

TEST_F(RegistrationScriptsTest, TheRegistrationScriptRegistersByPhoneAndLogsInWithTheNewAccount) {
  launch();
  const auto shown = screens(scriptOutput("register.vorn"));
  // The checks below index shown[0] to shown[3], so a different count has to end the test here.
  ASSERT_EQ(shown.size(), 4u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: SignValPhoneController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Button getValNumBtn \"(59)重新发送\" disabled")) << shown[0];
  EXPECT_TRUE(has(shown[0], "overlay: success \"短信已发送，请注意查收\"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: SignSetUserInfoController")) << shown[1];
  EXPECT_TRUE(has(shown[1], "Label questionLabel \"您母亲的名字是？\"")) << shown[1];
  EXPECT_TRUE(has(shown[1], "TextField passWordAgain \"•••••••••••\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: MeInfoCenterController")) << shown[2];
  EXPECT_TRUE(has(shown[2], "Label userNameLabel \"newbie2026\"")) << shown[2];
  EXPECT_TRUE(has(shown[2], "overlay: success \"注册成功\"")) << shown[2];
  // The logout left the login over the first tab, which shows again once logged in.
  EXPECT_TRUE(has(shown[3], "screen: IndexStartViewController")) << shown[3];
  EXPECT_TRUE(has(shown[3], "toast: \"登录成功\"")) << shown[3];
  EXPECT_TRUE(loggedInAs("newbie2026"));
  // A failed ASSERT inside the lambda leaves only the lambda, which is enough here because nothing
  // follows it.
  marketplace->withState([](sim::MarketplaceState& state) {
    auto* user = state.userByName("newbie2026");
    ASSERT_TRUE(user);
    EXPECT_EQ((*user)["Phone"], "13912345678");
  });
}

TEST_F(RegistrationScriptsTest, TheFindPasswordScriptResetsThePasswordAndTheNewOneLogsIn) {
  launch();
  const auto shown = screens(scriptOutput("find-password.vorn"));
  ASSERT_EQ(shown.size(), 4u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: MeFindPassWordController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "TextField phoneNumTextFeild \"139****0002\"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: MeLoginController")) << shown[1];
  EXPECT_TRUE(has(shown[1], "overlay: success \"重置密码成功\"")) << shown[1];
  // The refused login is printed before the successful one, so this screen must still carry the
  // warning.
  EXPECT_TRUE(has(shown[2], "warning: \"登录失败:用户名或密码错误\"")) << shown[2];
  EXPECT_TRUE(has(shown[3], "screen: MeInfoCenterController")) << shown[3];
  EXPECT_TRUE(has(shown[3], "toast: \"登录成功\"")) << shown[3];
  EXPECT_TRUE(loggedInAs("seller02"));
}

TEST_F(RegistrationScriptsTest, TheSmsCommandNeedsACodeThatWasSent) {
  launch();
  out.str("");
  EXPECT_FALSE(interpreter->runLine("sms anyField 13912345678"));
  // This number is well formed, so it fails for want of a sent code; the next one ends in a letter
  // and gets the usage line instead.
  EXPECT_TRUE(has(err.str(), "error: sms: no SMS was sent to 13912345678")) << err.str();
  EXPECT_FALSE(interpreter->runLine("sms anyField 1391234567x"));
  EXPECT_TRUE(has(err.str(), "usage: sms NAME PHONE")) << err.str();
}

}  // namespace
}  // namespace vorn::test
