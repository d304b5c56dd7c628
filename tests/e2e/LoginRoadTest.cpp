// The login road in the running app, driven by the vorn interpreter through the real login
// screen against the local marketplace.
#include "RunningAppTest.h"
#include "ScreenText.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"

namespace vorn::test {
namespace {

class LoginRoadTest : public RunningAppTest {};

TEST_F(LoginRoadTest, TheLoginScriptLogsTheBuyerInThroughTheLoginScreen) {
  const auto shown = runScript("login.vorn");
  ASSERT_EQ(shown.size(), 3u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: MeLoginController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "registerItem")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: MeLoginController")) << shown[1];
  EXPECT_TRUE(has(shown[1], "warning: \"登录失败:用户名或密码错误\"")) << shown[1];
  EXPECT_FALSE(has(shown[2], "MeLoginController")) << shown[2];
  EXPECT_TRUE(has(shown[2], "toast: \"登录成功\"")) << shown[2];

  auto user = NetCenter::defaultCenter()->loginUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->UserName, "buyer01");
  EXPECT_TRUE(user->isLogin);
}

}  // namespace
}  // namespace vorn::test
