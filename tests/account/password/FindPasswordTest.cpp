// Finding a forgotten login password: the account, the code to its bound phone, the new password
// typed twice, and the login with it afterwards.
#include "account/AccountFlowTest.h"

#include "account/password/MeFindPassWordCheckUserNameController.h"
#include "account/password/MeFindPassWordController.h"
#include "account/password/MeSetPassWordController.h"
#include "me/settings/SettingVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

namespace vorn::test {
namespace {

// The four requests in the order the flow sends them: checking the account, sending the code,
// checking the code, storing the new password. The tests use each name both to read what the
// marketplace received and to script an answer or a fault for that one step.
constexpr const char* kCheckUser = "zamet.passport.facility.checkuser.get";
constexpr const char* kSendSms = "zamet.passport.facility.findpwd.sendsms";
constexpr const char* kValidateSms = "zamet.passport.facility.findpwd.validatesms";
constexpr const char* kReset = "zamet.passport.facility.resetpwd.post";

// The helpers build on each other: openFromLogin shows the first step, reachCodeStep adds
// checkAccount, and reachNewPassword adds askForCode and enterCode. The step helpers look up their
// screen on top of the flow at each call and use it unchecked, so checkAccount, enterCode and
// setPassword need their own step to be showing.
class FindPassword : public AccountFlowTest {
 protected:
  void SetUp() override {
    AccountFlowTest::SetUp();
    registerSettingScenes();
  }
  // The first step, opened from the login screen's link.
  void openFromLogin() {
    // An open login screen is used as it is, so this works at the start of a test and again after
    // a step has led back to the login.
    if (!top<MeLoginController>()) openLogin();
    tap("findPasswordButton");
    runPending();
  }
  void checkAccount(const std::string& name) {
    auto screen = top<MeFindPassWordCheckUserNameController>();
    // Typing appends to the text that is there. Without emptying the field, the second name of a
    // loop would be added to the first.
    screen->nameTextFeild.lock()->setText("");
    type("nameTextFeild", name);
    tap("nextBtn");
    settle();
  }
  // From the login screen to the code step of that account.
  std::shared_ptr<MeFindPassWordController> reachCodeStep(const std::string& name = "seller02") {
    openFromLogin();
    checkAccount(name);
    // Null when the account was not accepted and another screen is on top.
    return top<MeFindPassWordController>();
  }
  void askForCode() {
    tap("valBtn");
    settle();
  }
  void enterCode(const std::string& code) {
    top<MeFindPassWordController>()->valNum.lock()->setText("");
    type("valNum", code);
    tap("nextBtn");
    settle();
  }
  std::shared_ptr<MeSetPassWordController> reachNewPassword() {
    reachCodeStep();
    askForCode();
    // The number is the one bound to seller02, the default account of reachCodeStep. The code can
    // be read here because askForCode has settled and the message is out.
    enterCode(smsCodeFor("13900000002"));
    return top<MeSetPassWordController>();
  }
  void setPassword(const std::string& password, const std::string& again) {
    auto screen = top<MeSetPassWordController>();
    // Both texts are replaced whole, and nothing settles after the tap. A test can therefore look
    // at a request that is still unanswered, and has to settle itself when it wants the answer.
    screen->pwdTextFeild.lock()->setText(password);
    screen->pwdAgainTextFeild.lock()->setText(again);
    tap("finishBtn");
  }
};

TEST_F(FindPassword, AForgottenPasswordIsResetAndTheNewOneLogsIn) {
  // The code step is kept alive by this pointer, so its ticket can still be compared after the
  // next screen covers it.
  auto codeStep = reachCodeStep();
  ASSERT_TRUE(codeStep);
  EXPECT_EQ(codeStep->phoneNumTextFeild.lock()->text(), "139****0002");
  // The whole body is compared, so an additional field would fail here too.
  EXPECT_EQ(received(kCheckUser)[0], (platform::Json{{"username", "seller02"}}));
  // Nothing is sent before the user asks.
  EXPECT_TRUE(received(kSendSms).empty());
  askForCode();
  ASSERT_EQ(received(kSendSms).size(), 1u);
  // One ticket runs through the flow: the code step's SignNo goes out as the Token of the message
  // request and is handed on unchanged to the new password screen.
  EXPECT_EQ(received(kSendSms)[0]["Token"], codeStep->SignNo);
  enterCode(smsCodeFor("13900000002"));

  auto newPassword = top<MeSetPassWordController>();
  ASSERT_TRUE(newPassword);
  EXPECT_EQ(newPassword->title(), "设置密码");
  EXPECT_EQ(newPassword->SignNo, codeStep->SignNo);
  EXPECT_EQ(newPassword->type, 0);
  setPassword("Seller#2027", "Seller#2027");
  settle();
  EXPECT_EQ(overlayText(), "重置密码成功");
  EXPECT_NE(top<MeLoginController>(), nullptr);
  const auto sent = received(kReset);
  ASSERT_EQ(sent.size(), 1u);
  // This proves that the typed text is not what goes over the wire; it says nothing about the form
  // the password takes instead.
  EXPECT_NE(sent[0]["Password"], "Seller#2027");
  EXPECT_TRUE(sent[0].contains("ClientIP"));
  // Each event has to occur somewhere in the list; their order and any further events do not
  // matter.
  const auto events = analyticsEvents();
  for (const char* event : {"kUMRetrievePasswordSeedSMSClick", "checkAccountClick", "getAccountSecret", "setSecretSuccess"})
    EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;

  // The old password no longer logs in; the new one does.
  dismissWarning();
  logInOnLoginScreen("seller02", "Seller#2026");
  EXPECT_FALSE(loggedInAs("seller02"));
  dismissWarning();
  // The refused login leaves its screen open, so both fields are emptied before the second attempt
  // types into them.
  top<MeLoginController>()->userPwd.lock()->setText("");
  top<MeLoginController>()->userName.lock()->setText("");
  logInOnLoginScreen("seller02", "Seller#2027");
  EXPECT_TRUE(loggedInAs("seller02"));
}

TEST_F(FindPassword, TheAccountIsCheckedFirst) {
  openFromLogin();
  struct Case {
    const char* name;
    const char* overlay;
    double shown;  // seconds the text stays at least
  };
  // The first two names have 1 and 21 characters and are stopped on the device, just outside the
  // accepted 2 to 20. The last two are sent and refused by the marketplace, which makes the two
  // requests counted after the loop.
  const Case kCases[] = {
      {"a", "请正确输入用户名或手机号", 1.5},
      {"a2345678901234567890x", "请正确输入用户名或手机号", 1.5},
      {"nobody", "帐号不存在", 1.5},
      {"13300000009", "该手机号无法找回密码，请通过用户名找回，或到Vorn网站找回", 3.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    checkAccount(c.name);
    EXPECT_EQ(overlayText(), c.overlay);
    // The text is looked at again shortly before its time is up, at 1.4 or 2.9 seconds. This
    // proves a minimum time, not the moment it goes.
    pass(c.shown - 0.1);
    EXPECT_EQ(overlayText(), c.overlay);
    dismissWarning();
  }
  EXPECT_EQ(received(kCheckUser).size(), 2u);
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kCheckUser, down);
  checkAccount("seller02");
  EXPECT_EQ(overlayText(), "加载失败,请检查网络");
  marketplace->clearFaults();
  dismissWarning();

  // An answer that does not read is no account.
  for (const char* body : {R"({"Status":0,"BizResult":null})", R"({"Status":0,"BizResult":{"ResultNo":"ok"}})"}) {
    SCOPED_TRACE(body);
    sim::Fault fault;
    fault.body = body;
    // The fault is spent on one request, and each round sets its own body.
    fault.times = 1;
    marketplace->setFault(kCheckUser, fault);
    checkAccount("seller02");
    EXPECT_EQ(overlayText(), "加载失败,请检查网络");
    EXPECT_NE(top<MeFindPassWordCheckUserNameController>(), nullptr);
    dismissWarning();
  }

  // Two and twenty characters are sent; an account without phone leads to the tip page.
  checkAccount("ab");
  checkAccount("a2345678901234567890");
  // Two from the table, one failed request, two unreadable answers and these two names make seven:
  // a request that met a fault is counted as well.
  EXPECT_EQ(received(kCheckUser).size(), 7u);
  dismissWarning();
  checkAccount("nophone04");
  EXPECT_EQ(topScreen()->className(), "MeShowTishiViewController");
}

TEST_F(FindPassword, TheCodeIsSentOnRequestAndCountedDownAMinute) {
  auto screen = reachCodeStep();
  // The number is shown, not edited.
  screen->phoneNumTextFeild.lock()->becomeFirstResponder();
  EXPECT_FALSE(screen->phoneNumTextFeild.lock()->isEditing());

  // A refused or failed send gives the button back at once.
  answer(kSendSms, {{"ResultNo", -2}, {"ResultDescription", "发送过于频繁，请稍后再试"}});
  askForCode();
  EXPECT_EQ(overlayText(), "发送过于频繁，请稍后再试");
  EXPECT_TRUE(enabled("valBtn"));
  dismissWarning();
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kSendSms, down);
  askForCode();
  EXPECT_EQ(overlayText(), "请求失败，请检查网络");
  EXPECT_TRUE(enabled("valBtn"));
  marketplace->clearFaults();
  dismissWarning();

  // Sent: 60 down to 1 in the title, usable again a minute later.
  tap("valBtn");
  EXPECT_FALSE(enabled("valBtn"));
  settle();
  EXPECT_EQ(title("valBtn"), "(60)重新发送");
  pass(1);
  EXPECT_EQ(title("valBtn"), "(59)重新发送");
  // After 1 + 58 seconds the title is at 1, and that last second still has to pass. At 59.9
  // seconds the button is disabled, at 60.1 it is usable.
  pass(58);
  EXPECT_EQ(title("valBtn"), "(1)重新发送");
  EXPECT_FALSE(enabled("valBtn"));
  pass(0.9);
  EXPECT_FALSE(enabled("valBtn"));
  pass(0.2);
  EXPECT_TRUE(enabled("valBtn"));
  EXPECT_EQ(title("valBtn"), "重新发送");
}

TEST_F(FindPassword, TheCodeIsCheckedOnTheDeviceThenByTheServer) {
  auto screen = reachCodeStep();
  auto next = screen->nextBtn.lock();
  // Not by the first character, by the second; deleting does not disable it again.
  type("valNum", "1");
  EXPECT_FALSE(next->isEnabled());
  type("valNum", "2");
  EXPECT_TRUE(next->isEnabled());
  // The button stays enabled over an empty field, so the tap reaches the device's own check for a
  // missing code.
  screen->valNum.lock()->setText("");
  tap("nextBtn");
  EXPECT_EQ(overlayText(), "请输入短信验证码");
  EXPECT_TRUE(next->isEnabled());
  dismissWarning();
  // One digit too few and one too many. Like the empty code, they are stopped before a request is
  // made.
  for (const char* code : {"12345", "1234567"}) {
    enterCode(code);
    EXPECT_EQ(overlayText(), "请输入6位短信验证码");
    dismissWarning();
  }
  EXPECT_TRUE(received(kValidateSms).empty());

  struct Case {
    int resultNo;
    const char* overlay;
  };
  // Every answer carries the same server text, but -1, -2, -3 and -100 have texts of their own.
  // The unlisted -9 falls through to what the server said.
  const Case kCases[] = {{-1, "短信验证码失效"},   {-2, "输入次数过多，请重新发送"}, {-3, "短信验证码错误"},
                         {-100, "短信验证码错误"}, {-9, "服务器的话"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.resultNo);
    answer(kValidateSms, {{"ResultNo", c.resultNo}, {"ResultDescription", "服务器的话"}});
    enterCode("654321");
    EXPECT_EQ(overlayText(), c.overlay);
    EXPECT_EQ(top<MeFindPassWordController>(), screen);
    dismissWarning();
  }
  EXPECT_EQ(received(kValidateSms).back()["Code"], "654321");
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kValidateSms, down);
  enterCode("123456");
  EXPECT_EQ(overlayText(), "请求失败，请检查网络");
  dismissWarning();

  // -513: the page of a phone bound to several accounts; -514: back to the start.
  answer(kValidateSms, {{"ResultNo", -513}});
  enterCode("123456");
  EXPECT_EQ(topScreen()->className(), "PhoneBindedShowController");
  tap("backToLoginBtn");
  EXPECT_NE(top<MeLoginController>(), nullptr);
  // The page before led back to the login, so the code step has to be reached anew for the second
  // result.
  reachCodeStep();
  answer(kValidateSms, {{"ResultNo", -514}});
  enterCode("123456");
  EXPECT_EQ(overlayText(), "页面已过期，请重新找回密码");
  EXPECT_NE(top<MeLoginController>(), nullptr);
}

// On the narrowest screen the message takes three lines: all of them show, the button below them.
TEST_F(FindPassword, ThePageOfAPhoneBoundToSeveralAccountsShowsItsWholeMessage) {
  reachCodeStep();
  answer(kValidateSms, {{"ResultNo", -513}});
  enterCode("123456");
  ASSERT_EQ(topScreen()->className(), "PhoneBindedShowController");
  auto message = topScreen()->view()->find<ui::Label>("messageLabel");
  auto button = topScreen()->view()->find("backToLoginBtn");
  ASSERT_TRUE(message && button);
  const ui::Rect box = message->frame();
  // The three lines below hold for this width, so it is settled first.
  ASSERT_EQ(box.width(), 290);
  // The text is laid out again with the label's own font, width and line limit, which gives the
  // height it needs to compare with the height it got. The small tolerance absorbs floating-point
  // rounding.
  const auto text = ui::TextMetrics::layout(message->text(), message->font(), box.width(), message->numberOfLines());
  EXPECT_EQ(text.lineCount, 3u);
  EXPECT_LE(text.size.height, box.height() + 1e-6) << "every line within the label";
  EXPECT_GE(button->frame().minY(), box.maxY()) << "the button below the message";
}

TEST_F(FindPassword, TheServerCountsWrongCodes) {
  reachCodeStep();
  askForCode();
  // No answer is scripted in this test, so the marketplace counts by itself. Five misses are still
  // reported as wrong codes; the sixth try is refused although its code is the right one.
  for (int miss = 0; miss < 5; ++miss) {
    enterCode("000000");
    EXPECT_EQ(overlayText(), "短信验证码错误");
    dismissWarning();
  }
  enterCode(smsCodeFor("13900000002"));
  EXPECT_EQ(overlayText(), "输入次数过多，请重新发送");
}

TEST_F(FindPassword, TheNewPasswordIsTypedTwiceAndChecked) {
  auto screen = reachNewPassword();
  ASSERT_TRUE(screen);
  struct Case {
    const char* password;
    const char* again;
    const char* overlay;
  };
  // Five and 21 characters lie just outside the accepted 6 to 20. The last pair is valid in length
  // and differs by two swapped digits, so nothing but the comparison can refuse it.
  const Case kCases[] = {{"", "", "新密码不能为空"},
                         {"12345", "12345", "请输入6-20位新密码"},
                         {"123456789012345678901", "123456789012345678901", "请输入6-20位新密码"},
                         {"Seller#2027", "Seller#2072", "两次输入密码不同,请重新输入"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.overlay);
    setPassword(c.password, c.again);
    EXPECT_EQ(overlayText(), c.overlay);
    dismissWarning();
  }
  EXPECT_TRUE(received(kReset).empty());

  // Holding the answer back opens the moment between sending and answering: the finish button is
  // disabled there, and the refusal that follows enables it again.
  auto hold = answerHeld(kReset, {{"ResultNo", -1}, {"ResultDescription", "密码格式不正确"}});
  setPassword("Seller#2027", "Seller#2027");
  ASSERT_TRUE(held(hold));
  EXPECT_FALSE(screen->finishBtn.lock()->isEnabled());
  hold.release();
  settle();
  EXPECT_EQ(overlayText(), "密码格式不正确");
  EXPECT_TRUE(screen->finishBtn.lock()->isEnabled());
  EXPECT_EQ(top<MeSetPassWordController>(), screen);
  dismissWarning();
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kReset, down);
  setPassword("Seller#2027", "Seller#2027");
  settle();
  EXPECT_EQ(overlayText(), "请求失败，请检查网络");
  EXPECT_TRUE(screen->finishBtn.lock()->isEnabled());
  // Neither the refusal nor the failed request has touched the stored password.
  EXPECT_EQ(user("seller02")["Password"], "Seller#2026");
}

TEST_F(FindPassword, EachStepLeavesTheWholeFlowWithItsBackItem) {
  // Each round goes one step deeper and starts from the login screen the round before came back
  // to. A single controller left in the flow shows that the steps were removed, not covered.
  for (int steps = 1; steps <= 3; ++steps) {
    SCOPED_TRACE(steps);
    if (steps == 1) openFromLogin();
    if (steps == 2) reachCodeStep();
    if (steps == 3) reachNewPassword();
    tap("backItem");
    runPending();
    EXPECT_NE(top<MeLoginController>(), nullptr);
    EXPECT_EQ(flow()->viewControllers().size(), 1u);
    marketplace->advanceClock(61);
  }
}

}  // namespace
}  // namespace vorn::test
