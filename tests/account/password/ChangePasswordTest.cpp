// Changing the login password of a logged-in user: the old password, the new one twice, the
// logout that follows with the login screen in place of the change screen, and the login with the
// new password.
#include "account/AccountFlowTest.h"

#include "account/password/MeSetNewPassWordController.h"
#include "foundation/app/BaseNavigationController.h"
#include "net/records/LoginUser.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"

namespace vorn::test {
namespace {

constexpr const char* kChange = "zamet.passport.changepwd.post";

class ChangePassword : public AccountFlowTest {
 protected:
  // Logs buyer01 in on the login screen, then opens the change screen as the user centre does.
  std::shared_ptr<MeSetNewPassWordController> open() {
    if (!loggedInAs("buyer01")) logInOnLoginScreen("buyer01", "Buyer#2026");
    auto screen = std::make_shared<MeSetNewPassWordController>();
    screen->setReloadTable([this] { ++reloads; });
    home->presentViewController(BaseNavigationController::withRoot(screen), false);
    runPending();
    return screen;
  }
  void fill(const std::string& old, const std::string& now, const std::string& again) {
    auto screen = top<MeSetNewPassWordController>();
    for (const auto& [field, text] : {std::pair{screen->oldPwd, old}, {screen->nowPwd, now}, {screen->nowPwdAgain, again}})
      field.lock()->setText(text);
    // The first edit enables the button for good.
    screen->changeBtn.lock()->setButtonEnable(true);
    tap("changeBtn");
  }
  int reloads = 0;
};

TEST_F(ChangePassword, AChangedPasswordLogsOutAndTheNewOneLogsIn) {
  std::weak_ptr<MeSetNewPassWordController> weak = open();
  ASSERT_TRUE(loggedInAs("buyer01"));
  EXPECT_FALSE(weak.lock()->changeBtn.lock()->isEnabled());
  EXPECT_TRUE(weak.lock()->oldPwd.lock()->isEditing());
  type("oldPwd", "Buyer#2026");
  EXPECT_TRUE(weak.lock()->changeBtn.lock()->isEnabled());
  type("nowPwd", "Buyer#2027");
  type("nowPwdAgain", "Buyer#2027");
  tap("changeBtn");
  settle();

  EXPECT_EQ(warning(), "修改成功,请重新登录");
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser() && NetCenter::defaultCenter()->loginUser()->isLogin);
  EXPECT_TRUE(top<MeLoginController>()) << "the login shows in place of the change screen";
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(reloads, 1);
  const auto sent = received(kChange);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0]["oldpwd"], "Buyer#2026");
  EXPECT_NE(sent[0]["newpwd"], "Buyer#2027");

  dismissWarning();
  logInOnLoginScreen("buyer01", "Buyer#2027");
  EXPECT_TRUE(loggedInAs("buyer01"));
}

TEST_F(ChangePassword, TheFieldsAreCheckedInOrderOnTheDevice) {
  auto screen = open();
  struct Case {
    const char* old;
    const char* now;
    const char* again;
    const char* warning;
  };
  const Case kCases[] = {
      {"", "", "", "请输入旧密码"},
      {"Buyer#2026", "", "", "新密码不能为空"},
      {"Buyer#2026", "12345", "12345", "新密码格式不正确，请输入6-20位字符作为密码"},
      {"Buyer#2026", "123456789012345678901", "123456789012345678901", "新密码格式不正确，请输入6-20位字符作为密码"},
      {"Buyer#2026", "Buyer#2027", "Buyer#2072", "两次输入密码不同,请重新输入"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.warning);
    fill(c.old, c.now, c.again);
    EXPECT_EQ(warning(), c.warning);
    dismissWarning();
  }
  EXPECT_TRUE(received(kChange).empty());

  // The old password takes no more than a login password's twenty characters.
  screen->oldPwd.lock()->setText("");
  type("oldPwd", "12345678901234567890");
  std::string error;
  auto old = screen->oldPwd.lock();
  old->insertText("1", &error);
  EXPECT_EQ(old->text(), "12345678901234567890");
  old->paste("abc", &error);
  EXPECT_EQ(old->text(), "12345678901234567890");
}

TEST_F(ChangePassword, ARefusedChangeKeepsTheLoginAndTheForm) {
  auto screen = open();
  fill("Wrong#2026", "Buyer#2027", "Buyer#2027");
  settle();
  EXPECT_EQ(warning(), "修改失败原密码不正确");
  EXPECT_TRUE(loggedInAs("buyer01"));
  EXPECT_EQ(top<MeSetNewPassWordController>(), screen);
  EXPECT_EQ(screen->nowPwd.lock()->text(), "Buyer#2027");
  dismissWarning();
  // Another result changes nothing; a failed request shows the request layer's warning.
  answer(kChange, {{"ResultNo", 3}, {"ResultDescription", "服务器的话"}});
  fill("Buyer#2026", "Buyer#2027", "Buyer#2027");
  settle();
  EXPECT_EQ(warning(), "");
  EXPECT_EQ(top<MeSetNewPassWordController>(), screen);
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kChange, down);
  fill("Buyer#2026", "Buyer#2027", "Buyer#2027");
  settle();
  EXPECT_NE(warning(), "");
  EXPECT_TRUE(loggedInAs("buyer01"));
  EXPECT_EQ(user("buyer01")["Password"], "Buyer#2026");
}

}  // namespace
}  // namespace vorn::test
