// The checks a held-back login goes through: the code sent to the bound phone (new device), and
// for an account without phone the phone check, the security question or pay password, and the
// phone binding that finishes the login.
#include "LoginFlowTest.h"

#include "account/common/AccountSecret.h"
#include "account/login/MeLoginController.h"
#include "account/verify/LoginBindPhoneController.h"
#include "account/verify/LoginCheckMobileController.h"
#include "account/verify/LoginValPhoneController.h"
#include "account/verify/LoginValQuestionController.h"
#include "account/verify/LoginValZhifuPwdController.h"
#include "foundation/widgets/BaseButton.h"
#include "session/NetCenter.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

// kResend serves two screens: the device check asks for another code with it, and the phone
// binding asks for its first one.
constexpr const char* kValidate = "zamet.passport.facility.validate";
constexpr const char* kResend = "zamet.passport.facility.resendvalidatemobile";
constexpr const char* kCheckMobile = "zamet.passport.facility.validatemobile";
constexpr const char* kSecurity = "zamet.passport.facility.securityvalidate";
constexpr const char* kBind = "zamet.passport.facility.bindMobile";

class Verification : public LoginFlowTest {
 protected:
  // Logs in with a password whose result holds the login back; the top screen is then the first
  // check.
  void passwordLogin(const std::string& name, const std::string& password) {
    openLogin();
    type("userName", name);
    type("userPwd", password);
    // Enabled by hand, so the helper does not depend on when the screen itself enables the button.
    top<MeLoginController>()->loginButton.lock()->setEnabled(true);
    tap("loginButton");
    settle();
  }
  // Needs the question screen on top. Selecting the row is not yet a choice: the question is taken
  // over when the chooser is confirmed. Row 0 asks for the father's name, row 1 for the mother's.
  void chooseQuestion(long row) {
    tap("questionRow");
    auto screen = top<LoginValQuestionController>();
    screen->QaPickView.lock()->selectRow(row, 0, false);
    tap("QaSelectButton");
    runPending();
  }
};

// ---- a new device

TEST_F(Verification, TheDeviceCheckCountsDownBeforeAnotherCode) {
  passwordLogin("device03", "Device#2026");
  auto screen = top<LoginValPhoneController>();
  ASSERT_TRUE(screen);
  // The first three and last four digits of 13700000003 stay readable, the four between are
  // masked.
  EXPECT_EQ(screen->phoneNumLabel.lock()->text(), "137****0003");
  auto resend = screen->getValNumBtn.lock();
  // The countdown starts with the screen, as the login has already had a code sent. The button is
  // still disabled after 59.5 s and free at 60.1 s.
  EXPECT_FALSE(resend->isEnabled());
  EXPECT_EQ(resend->titleForState(ui::ControlStates::Disabled), "(59)重新发送");
  EXPECT_TRUE(received(kResend).empty()) << "nothing is requested when the screen opens";
  clock().advance(59.5);
  runPending();
  EXPECT_FALSE(resend->isEnabled());
  clock().advance(0.6);
  runPending();
  EXPECT_TRUE(resend->isEnabled());
  EXPECT_EQ(resend->titleForState(ui::ControlStates::Normal), "重新发送");

  const std::string before = smsCodeFor("13700000003");
  tap("getValNumBtn");
  settle();
  EXPECT_EQ(overlayText(), "验证码已发送，十五分钟内有效");
  EXPECT_FALSE(resend->isEnabled());
  EXPECT_EQ(tokensSent(kResend), std::vector<std::string>{screen->SignNo});
  // The whole body is compared: the ticket is the one thing sent, so the server has to know the
  // phone from it.
  EXPECT_EQ(received(kResend)[0], platform::Json({{"token", screen->SignNo}}));
}

TEST_F(Verification, TheDeviceCodeIsCheckedOnTheDeviceThenByTheServer) {
  passwordLogin("device03", "Device#2026");
  auto screen = top<LoginValPhoneController>();
  ASSERT_TRUE(screen);
  // As after typing a digit and deleting it again.
  screen->valBtn.lock()->setButtonEnable(true);
  // An empty code and one of five digits get different texts, and neither reaches the server, as
  // the empty log below shows.
  tap("valBtn");
  EXPECT_EQ(overlayText(), "请输入验证码");
  type("valNum", "12345");
  tap("valBtn");
  EXPECT_EQ(overlayText(), "请输入6位验证码");
  // A letter is refused; the button then follows whether six characters are there.
  type("valNum", "6");
  screen->valNum.lock()->insertText("a");
  EXPECT_EQ(screen->valNum.lock()->text(), "123456");
  EXPECT_TRUE(screen->valBtn.lock()->isEnabled());
  EXPECT_TRUE(received(kValidate).empty());

  struct Case {
    int resultNo;
    const char* text;
  };
  for (const auto& c : {Case{-501, "验证码错误,请重新获取"}, Case{-500, "登录信息验证错误,请返回重新登录"},
                        Case{-1, "验证失败,请重新获取验证码验证"}}) {
    SCOPED_TRACE(c.resultNo);
    // The result number sits inside ResultData here, while a refused resend has it at the top
    // level. The forced reply stays in force until it is replaced or cleared.
    answer(kValidate, {{"ResultData", {{"ResultNo", c.resultNo}}}});
    tap("valBtn");
    settle();
    EXPECT_EQ(overlayText(), c.text);
    // 0.7 s is just short of the 0.8 s and 0.9 s just past it. The user stays on this screen after
    // each of the three results, even the one that tells them to go back.
    clock().advance(0.7);
    runPending();
    EXPECT_EQ(overlayText(), c.text);
    clock().advance(0.2);
    runPending();
    EXPECT_EQ(overlayText(), "") << "shown for 0.8 s";
    EXPECT_EQ(top<LoginValPhoneController>(), screen);
  }
  marketplace->clearFaults();
  // Leaving the check leads back to the password screen, and the held-back login is not completed
  // on the way.
  tap("backItem");
  runPending();
  EXPECT_NE(top<MeLoginController>(), nullptr);
  EXPECT_FALSE(loggedInAs("device03"));
}

TEST_F(Verification, ARefusedResendWithoutTextShowsNoAlert) {
  passwordLogin("device03", "Device#2026");
  auto screen = top<LoginValPhoneController>();
  // Saves waiting for the countdown that runs from the moment the screen opens.
  screen->getValNumBtn.lock()->setEnabled(true);
  // With no description there is nothing to tell, so no alert opens. The button is free at once,
  // under another title than the one a finished countdown gives it.
  answer(kResend, {{"ResultNo", -3}});
  tap("getValNumBtn");
  settle();
  EXPECT_EQ(alertText(), "");
  EXPECT_TRUE(screen->getValNumBtn.lock()->isEnabled());
  EXPECT_EQ(screen->getValNumBtn.lock()->titleForState(ui::ControlStates::Normal), "重新获取");
  answer(kResend, {{"ResultNo", -3}, {"ResultDescription", "今日次数已用完"}});
  tap("getValNumBtn");
  settle();
  // alertText() joins the title and the message of an alert with a bar.
  EXPECT_EQ(alertText(), "请注意|今日次数已用完");
}

// ---- an account without phone

TEST_F(Verification, TheQuestionRoadBindsThePhoneAndLogsIn) {
  passwordLogin("nophone04", "Nophone#2026");
  auto check = top<LoginCheckMobileController>();
  ASSERT_TRUE(check);
  // Type 0 leads from the phone check to the security question.
  EXPECT_EQ(check->SecrityType, 0);
  type("phoneTextFeild", "13312345678");
  tap("nextBtn");
  settle();
  auto question = top<LoginValQuestionController>();
  ASSERT_TRUE(question);
  // The number is handed from screen to screen, because the binding at the end shows it again.
  EXPECT_EQ(question->phoneNum, "13312345678");
  EXPECT_EQ(check->phoneTextFeild.lock()->text(), "") << "the check screen is reset";

  // No question yet; then a wrong answer; then the right one.
  type("answerTextFeild", "张建国");
  tap("nextBtn");
  EXPECT_EQ(overlayText(), "请选择密码提示问题");
  chooseQuestion(1);
  EXPECT_EQ(question->question, "您母亲的名字是？");
  tap("nextBtn");
  settle();
  EXPECT_EQ(overlayText(), "密码提示问题或答案错误");
  chooseQuestion(0);
  tap("nextBtn");
  settle();
  const auto sent = received(kSecurity);
  // Three taps but two requests: the one without a question was stopped on the device.
  ASSERT_EQ(sent.size(), 2u);
  // The question goes out as its encoded text, not as a row number, so the wording has to agree
  // with what the server stores.
  EXPECT_EQ(sent[1]["SecurityQuestion"], *AccountSecret::encodeForURL("您父亲的名字是？"));
  EXPECT_EQ(sent[1]["SecurityAnswer"], *AccountSecret::encodeForURL("张建国"));
  EXPECT_FALSE(sent[1].contains("PayPassword"));

  auto bind = top<LoginBindPhoneController>();
  ASSERT_TRUE(bind);
  EXPECT_TRUE(bind->isOnlyShowPhoneNum);
  EXPECT_EQ(bind->phoneNo.lock()->text(), "13312345678");
  EXPECT_FALSE(bind->phoneNo.lock()->becomeFirstResponder()) << "the number is read-only";
  tap("getValBtn");
  settle();
  EXPECT_EQ(overlayText(), "短信验证码已发送,有效期15分钟!");
  EXPECT_EQ(bind->getValBtn.lock()->titleForState(ui::ControlStates::Disabled), "(59)重新发送");
  // The binding asks for its code with the ticket alone. The code still arrives at 13312345678,
  // the number given in the phone check.
  EXPECT_EQ(received(kResend).back(), platform::Json({{"token", bind->SignNo}}));
  type("valNum", smsCodeFor("13312345678"));
  bind->bingBtn.lock()->setEnabled(true);
  tap("bingBtn");
  settle();
  EXPECT_TRUE(loggedInAs("nophone04"));
  EXPECT_EQ(flow(), nullptr);
  // The number on the screen is for the user to read and is not part of the binding request.
  for (const auto& body : received(kBind)) EXPECT_FALSE(body.contains("mobile"));
}

// The binding sends only the ticket, so the server binds the number of the phone check: the
// field shows that number read-only on both roads, never an edit the server would not see.
TEST_F(Verification, ThePayPasswordRoadShowsTheCheckedNumberReadOnly) {
  passwordLogin("paypwd05", "Paypwd#2026");
  type("phoneTextFeild", "13312345678");
  tap("nextBtn");
  settle();
  ASSERT_TRUE(top<LoginValZhifuPwdController>());
  // An empty password is refused on the device, a wrong one by the server, with the same text as a
  // wrong answer on the question road. That makes two requests in the log: the wrong password and
  // the right one.
  tap("nextBtn");
  EXPECT_EQ(overlayText(), "请输入支付密码");
  type("zhifuPwdTextFeild", "Pay#0000");
  tap("nextBtn");
  settle();
  EXPECT_EQ(overlayText(), "密码提示问题或答案错误");
  // setText replaces the wrong password; type would have added to it.
  top<LoginValZhifuPwdController>()->zhifuPwdTextFeild.lock()->setText("Pay#0505");
  tap("nextBtn");
  settle();
  const auto sent = received(kSecurity);
  ASSERT_EQ(sent.size(), 2u);
  // Comparing the whole body also shows that no question or answer is sent on this road.
  EXPECT_EQ(sent[1], platform::Json({{"Token", top<LoginBindPhoneController>()->SignNo},
                                      {"PayPassword", *AccountSecret::encodeForURL("Pay#0505")}}));
  auto bind = top<LoginBindPhoneController>();
  ASSERT_TRUE(bind);
  EXPECT_TRUE(bind->isOnlyShowPhoneNum);
  EXPECT_EQ(bind->phoneNo.lock()->text(), "13312345678");
  EXPECT_FALSE(bind->phoneNo.lock()->becomeFirstResponder()) << "the number is read-only";
  EXPECT_TRUE(bind->valNum.lock()->becomeFirstResponder()) << "the code is typed";

  // The number is still checked on the device before anything is sent.
  bind->phoneNo.lock()->setText("1331234567");
  tap("getValBtn");
  EXPECT_EQ(overlayText(), "手机号码错误");
  bind->phoneNo.lock()->setText("");
  tap("getValBtn");
  EXPECT_EQ(overlayText(), "请输入手机号码");
  bind->phoneNo.lock()->setText("13312345678");
  bind->bingBtn.lock()->setEnabled(true);
  tap("bingBtn");
  EXPECT_TRUE(received(kBind).empty()) << "an empty code sends nothing";
  // The number is whole again, so this tap does ask for a code, and the wrong code below is judged
  // by the server.
  tap("getValBtn");
  settle();
  type("valNum", "000000");
  // The code is random, and if it were 000000 the binding would succeed instead of being refused.
  if (smsCodeFor("13312345678") == "000000") GTEST_SKIP() << "the random code happened to be 000000";
  bind->bingBtn.lock()->setEnabled(true);
  tap("bingBtn");
  settle();
  EXPECT_EQ(overlayText(), "短信验证码错误");
  // The wrong code is still in the field, so the request goes out again. The forced result stands
  // for the failures that have no wording of their own.
  answer(kBind, {{"ResultData", {{"ResultNo", -1}}}});
  tap("bingBtn");
  settle();
  EXPECT_EQ(overlayText(), "网络故障，请返回重新登录");
}

TEST_F(Verification, TheQuestionAnswerLengthIsCheckedOnTheDevice) {
  passwordLogin("nophone04", "Nophone#2026");
  type("phoneTextFeild", "13312345678");
  tap("nextBtn");
  settle();
  chooseQuestion(0);
  auto screen = top<LoginValQuestionController>();
  struct Case {
    std::string answer;
    bool sent;
  };
  // The limits are 2 and 20 characters, both included, and characters are counted, not bytes: 张
  // takes three bytes in UTF-8 and is still too short. The two answers that are sent are wrong, so
  // the question screen stays on top for the next case.
  const Case kCases[] = {{"张", false}, {std::string(21, 'a'), false}, {"张三", true}, {std::string(20, 'a'), true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    // The log is not cleared between the cases, so the count is compared with the one before the
    // tap.
    const auto before = received(kSecurity).size();
    screen->answerTextFeild.lock()->setText(c.answer);
    tap("nextBtn");
    settle();
    EXPECT_EQ(received(kSecurity).size(), before + (c.sent ? 1 : 0));
    if (!c.sent) {
      EXPECT_EQ(overlayText(), "提示问题答案请输入2-20位中文");
    }
    dismissWarning();
  }
  // Cancelling the chooser keeps the earlier choice.
  tap("questionRow");
  // The row chosen at the start stays in force, and the picker is hidden once the fade is over,
  // within one second.
  tap("QaCancleButton");
  EXPECT_FALSE(screen->QaPickView.lock()->isHidden()) << "it fades out first";
  clock().advance(1.0);
  EXPECT_EQ(screen->question, "您父亲的名字是？");
  EXPECT_TRUE(screen->QaPickView.lock()->isHidden());
}

TEST_F(Verification, APhoneBoundElsewhereIsAskedAbout) {
  passwordLogin("nophone04", "Nophone#2026");
  auto check = top<LoginCheckMobileController>();
  // An empty and a five-digit number are both stopped before the request, with different texts.
  tap("nextBtn");
  EXPECT_EQ(overlayText(), "请填写手机号码");
  type("phoneTextFeild", "13800");
  tap("nextBtn");
  EXPECT_EQ(overlayText(), "请检查手机号码格式");
  EXPECT_TRUE(received(kCheckMobile).empty());

  // Bound to one other account: find the password, or log in again half a second later.
  check->phoneTextFeild.lock()->setText("13900000002");
  tap("nextBtn");
  settle();
  EXPECT_EQ(alertText(), "请注意|您的手机号已绑定其他帐号，请登录或找回密码");
  ASSERT_TRUE(ui::AlertStack::answer("找回密码"));
  runPending();
  EXPECT_EQ(top()->storyboardIdentifier(), "MeFindPassWordCheckUserNameController");
  // Back on the check screen the number is still in the field, so the next tap repeats the check
  // and brings the same alert for its other button.
  flow()->popViewControllerAnimated(false);
  runPending();
  tap("nextBtn");
  settle();
  ASSERT_TRUE(ui::AlertStack::answer("重新登录"));
  runPending();
  // At 0.4 s the check screen is still there, at 0.6 s the login has taken its place.
  clock().advance(0.4);
  runPending();
  EXPECT_EQ(top<LoginCheckMobileController>(), check);
  clock().advance(0.2);
  runPending();
  EXPECT_NE(top<MeLoginController>(), nullptr);
}

TEST_F(Verification, APhoneBoundToSeveralAccountsMayBeTakenOver) {
  passwordLogin("nophone04", "Nophone#2026");
  auto check = top<LoginCheckMobileController>();
  type("phoneTextFeild", "13900000002");
  // MobileNotUnique is what turns the alert into an offer to go on; the forced reply also answers
  // the second tap below.
  answer(kCheckMobile, {{"ResultNo", 8}, {"ResultData", {{"MobileNotUnique", true}, {"UsedBy", "a"}}}});
  tap("nextBtn");
  settle();
  EXPECT_EQ(alertText(), "请注意|您的手机号已绑定多个帐号，若继续，将解绑其他帐号，是否继续？");
  ASSERT_TRUE(ui::AlertStack::answer("换个手机号"));
  runPending();
  // Choosing another number empties the field, which is why the number is set again for the second
  // try.
  EXPECT_EQ(check->phoneTextFeild.lock()->text(), "");

  check->phoneTextFeild.lock()->setText("13900000002");
  tap("nextBtn");
  settle();
  // Has to come before the answer: continuing sends a third request at once, and the forced reply
  // would bring the same alert again instead of the next screen.
  marketplace->clearFaults();
  ASSERT_TRUE(ui::AlertStack::answer("继续绑定"));
  runPending();
  settle();
  const auto sent = received(kCheckMobile);
  ASSERT_EQ(sent.size(), 3u);
  // The repeated request carries the same number with the uniqueness check set to 0, and this time
  // the check leads on to the question.
  EXPECT_EQ(sent[2]["checkMobileUnique"], 0);
  EXPECT_EQ(sent[2]["mobile"], "13900000002");
  EXPECT_NE(top<LoginValQuestionController>(), nullptr);

  // Other results: an alert, an overlay, or nothing at all.
  flow()->popViewControllerAnimated(false);
  runPending();
  struct Case {
    int resultNo;
    const char* alert;
    const char* overlay;
  };
  // The alert texts are given as title and message. The last case shows that a result the screen
  // has no text for is passed over in silence.
  for (const auto& c : {Case{-500, "请注意|网络异常，请检查网络", ""},
                        Case{-503, "请注意|网络异常，请检查网络，重新刷新验证码", ""}, Case{-504, "", "手机号码错误"},
                        Case{-9, "", ""}}) {
    SCOPED_TRACE(c.resultNo);
    answer(kCheckMobile, {{"ResultNo", c.resultNo}});
    check->phoneTextFeild.lock()->setText("13312345678");
    check->nextBtn.lock()->setButtonEnable(true);
    tap("nextBtn");
    settle();
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_EQ(overlayText(), c.overlay);
    // An open alert is answered here so that it is not read again as the result of the next case.
    if (!std::string(c.alert).empty()) ui::AlertStack::answer("确定");
    dismissWarning();
  }
  EXPECT_EQ(top<LoginCheckMobileController>(), check);
}

TEST_F(Verification, ASecurityTypeOtherThanQuestionOrPayPasswordGoesNowhere) {
  // The screen is built by hand because the test sets a security type of its own instead of one
  // that comes with a login.
  auto check = ui::Storyboard::storyboardWithName("Main")->instantiate<LoginCheckMobileController>(
      "LoginCheckMobileController");
  check->SignNo = "T";
  check->SecrityType = 2;
  pushOntoLoginFlow(check);
  // The phone check itself succeeds, so it is the type that holds the user here. The number stays
  // in the field, whereas on the question road the screen is reset when the next one opens.
  answer(kCheckMobile, {{"ResultNo", 0}});
  type("phoneTextFeild", "13312345678");
  tap("nextBtn");
  settle();
  EXPECT_EQ(top<LoginCheckMobileController>(), check);
  EXPECT_EQ(check->phoneTextFeild.lock()->text(), "13312345678");
}

}  // namespace
}  // namespace vorn::test
