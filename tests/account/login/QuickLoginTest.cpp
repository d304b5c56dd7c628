// The SMS quick login: the grouped number, the code's sends and resends with the countdown, and
// the login with the SMS token.
#include "LoginFlowTest.h"

#include "account/login/LoginQuickValPhoneController.h"
#include "account/requests/NetQuickLoginSendSMSModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

// These names are the keys with which the tests read the request log, force a reply, set a fault
// or hold a request, so they have to match what the screen sends.
constexpr const char* kSendMethod = "zamet.passport.facility.quicklogonsendsms.post";
constexpr const char* kQuickSignIn = "zamet.passport.facility.quicksignin";

class QuickLogin : public LoginFlowTest {
 protected:
  std::shared_ptr<LoginQuickValPhoneController> open() {
    auto screen = ui::Storyboard::storyboardWithName("LoginAndSign")
                      ->instantiate<LoginQuickValPhoneController>("LoginQuickValPhoneController");
    pushOntoLoginFlow(screen);
    return screen;
  }
  // Both lookups go through the top screen, so they hold while the quick login is on top of the
  // flow, not after a successful login has closed it.
  std::string phoneText() { return top<LoginQuickValPhoneController>()->userPhoneField.lock()->text(); }
  ui::Button& sendButton() { return *top<LoginQuickValPhoneController>()->sendSmsButton.lock(); }
  // The reply has been handled when this returns. A test that has to act between request and reply
  // taps the button itself instead.
  void send() {
    tap("sendSmsButton");
    settle();
  }
};

TEST_F(QuickLogin, TheNumberIsGroupedAndCheckedAsItIsTyped) {
  auto screen = open();
  type("userPhoneField", "13800000001");
  EXPECT_EQ(phoneText(), "138 0000 0001");
  EXPECT_TRUE(screen->userSmsField.lock()->isEditing()) << "a valid number moves on to the code";
  EXPECT_EQ(warning(), "");

  // The event is sent by hand after setText, so the screen handles the emptied field as it would a
  // user's edit.
  screen->userPhoneField.lock()->setText("");
  screen->userPhoneField.lock()->sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
  // Eleven digits, so the length is right, but the number is refused for its second digit. The
  // grouping is applied all the same: it does not depend on the number being valid.
  type("userPhoneField", "12000000000");
  EXPECT_EQ(phoneText(), "120 0000 0000");
  EXPECT_EQ(warning(), "手机号码格式不对");

  // Deleting the digit after a space takes the space too.
  screen->userPhoneField.lock()->setText("");
  screen->userPhoneField.lock()->sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
  type("userPhoneField", "1380");
  EXPECT_EQ(phoneText(), "138 0");
  // Without the 0 the text would be "138 " with a space at its end; the expected "138" shows that
  // the space went in the same step.
  ASSERT_TRUE(screen->userPhoneField.lock()->deleteBackward());
  runPending();
  EXPECT_EQ(phoneText(), "138");

  // Seven digits split 3 and 4 with no space at the end, eleven split 3, 4 and 4. Text that is
  // already grouped comes back unchanged, so the function can run again on its own result after
  // each edit.
  for (const auto& [typed, grouped] : std::vector<std::pair<std::string, std::string>>{
           {"1380000", "138 0000"}, {"13800000001", "138 0000 0001"}, {"138 0000 0001", "138 0000 0001"}, {"", ""}}) {
    EXPECT_EQ(LoginQuickValPhoneController::getPhoneTextNumber(typed), grouped) << typed;
  }
}

TEST_F(QuickLogin, ChecksComeBeforeAnythingIsSent) {
  open();
  // One digit short. The send button and the login button both refuse it, with different texts.
  type("userPhoneField", "1380000000");
  send();
  EXPECT_EQ(warning(), "请输入正确手机号码");
  dismissWarning();
  tap("checkOutButton");
  EXPECT_EQ(warning(), "填写正确免登录手机号");
  dismissWarning();
  // type appends: the ten digits become 13800000001, so the number passes and the login gets as
  // far as the empty code.
  type("userPhoneField", "1");
  tap("checkOutButton");
  EXPECT_EQ(warning(), "验证码不能为空");
  dismissWarning();
  // Number and code now both have the right form, and the login still stops, because no send has
  // supplied a token.
  type("userSmsField", "123456");
  tap("checkOutButton");
  EXPECT_EQ(warning(), "请获取短信验证码");
  EXPECT_TRUE(received(kSendMethod).empty());
  EXPECT_TRUE(received(kQuickSignIn).empty());
}

TEST_F(QuickLogin, ASentCodeCountsDownAndLogsIn) {
  auto screen = open();
  type("userPhoneField", "13800000001");
  send();
  EXPECT_EQ(warning(), "短信验证码已发送,有效期15分钟!");
  EXPECT_FALSE(sendButton().isEnabled());
  // The first second is already taken off when the reply has been handled, so the title starts at
  // 59 and not at 60.
  EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Disabled), "59");
  const auto first = received(kSendMethod);
  ASSERT_EQ(first.size(), 1u);
  // The field shows "138 0000 0001", but the request carries the bare digits.
  EXPECT_EQ(first[0]["Mobile"], "13800000001");
  EXPECT_EQ(first[0]["ReSend"], false);
  EXPECT_NE(first[0]["FacilityId"], NetCenter::defaultCenter()->UUID);

  // The steps stop between two ticks to keep the checks off the exact second. After 58.5 s there
  // were 58 ticks and 59 - 58 = 1 is left; at 59.5 s the title is 0 with the button still
  // disabled; the tick at 60 s, passed at 60.1 s, frees it.
  clock().advance(58.5);
  runPending();
  EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Disabled), "1");
  EXPECT_FALSE(sendButton().isEnabled());
  clock().advance(1.0);
  runPending();
  EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Disabled), "0");
  EXPECT_FALSE(sendButton().isEnabled());
  clock().advance(0.6);
  runPending();
  EXPECT_TRUE(sendButton().isEnabled());
  EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Normal), "重新发送");

  type("userSmsField", smsCodeFor("13800000001"));
  EXPECT_FALSE(screen->userSmsField.lock()->isEditing()) << "six digits close the keyboard";
  tap("checkOutButton");
  settle();
  EXPECT_TRUE(loggedInAs("buyer01"));
  EXPECT_EQ(flow(), nullptr);
  EXPECT_EQ(toastText(), "登录成功");
  EXPECT_TRUE(received("zamet.scoresystem.score.get").empty()) << "the quick login fetches no score";
  const auto logins = received(kQuickSignIn);
  ASSERT_EQ(logins.size(), 1u);
  // The login request names no number, so the account follows from the token and the code. The
  // screen itself must therefore see to it that the number in the field is the one the code was
  // sent to.
  EXPECT_FALSE(logins[0].contains("Mobile"));
}

TEST_F(QuickLogin, SendsAlternateBetweenFirstSendsAndResends) {
  open();
  type("userPhoneField", "13800000001");
  send();
  // A full countdown has to pass between sends, or the button would still be disabled at the next
  // tap.
  clock().advance(60);
  runPending();
  send();
  clock().advance(60);
  runPending();
  send();
  const auto sends = received(kSendMethod);
  ASSERT_EQ(sends.size(), 3u);
  // The reply to a first send leaves a token and a number, so the second send is a resend that
  // names the token in place of the number. Its reply brings no number, and the third send starts
  // afresh with Mobile.
  EXPECT_EQ(sends[0]["ReSend"], false);
  EXPECT_EQ(sends[1]["ReSend"], true);
  EXPECT_FALSE(sends[1].contains("Mobile"));
  EXPECT_FALSE(std::string(sends[1]["ValidationToken"]).empty());
  EXPECT_EQ(sends[2]["ReSend"], false) << "a resend's reply carries no number";
}

TEST_F(QuickLogin, ARefusedSendDropsTheTokenAndFreesTheButton) {
  auto screen = open();
  type("userPhoneField", "13800000001");
  // A refusal that comes with a description is shown in the server's own words.
  answer(kSendMethod, {{"ResultNo", -7}, {"ResultDescription", "发送太频繁"}});
  send();
  EXPECT_EQ(warning(), "发送太频繁");
  EXPECT_TRUE(sendButton().isEnabled());
  EXPECT_FALSE(screen->loginSmsToken.has_value());

  sim::Fault failed;
  failed.status = 3;
  marketplace->setFault(kSendMethod, failed);
  // The first warning has to go before the second send, otherwise the check for a non-empty
  // warning would pass on the old text.
  dismissWarning();
  send();
  EXPECT_NE(warning(), "");
  EXPECT_TRUE(sendButton().isEnabled());
}

TEST_F(QuickLogin, AWrongCodeWarnsAndKeepsTheToken) {
  auto screen = open();
  type("userPhoneField", "13800000001");
  send();
  // The notice that the code was sent is read through warning() too, so it is cleared before the
  // login.
  dismissWarning();
  type("userSmsField", "000000");
  const std::string right = smsCodeFor("13800000001");
  if (right == "000000") GTEST_SKIP() << "the random code happened to be 000000";
  tap("checkOutButton");
  settle();
  EXPECT_EQ(warning(), "验证码错误");
  // Unlike a refused send, a wrong code leaves the token in place, so the user can correct the
  // code without asking for a new one.
  EXPECT_TRUE(screen->loginSmsToken.has_value());
  EXPECT_FALSE(loggedInAs("buyer01"));
}

// A code belongs to the number it was sent to, judged when the user logs in: with another number
// in the field (typed after the send, or while the send was on its way) the code, its token and
// the countdown go and no login reaches the first number's account; a number left incomplete is
// refused as such and keeps the code for when it is typed back.
TEST_F(QuickLogin, ALoginWithAnotherNumberDropsTheCodeOfTheOldOne) {
  struct Case {
    const char* what;
    bool whileSending;                                      // the change comes before the reply
    std::function<void(LoginQuickValPhoneController&)> edit;  // what the user does to the number
    const char* loginWarning;                               // the login then refused with
    bool codeKept;
  };
  // The field is emptied first and then filled, with an event after both steps, so the screen sees
  // two edits. An empty number just clears the field.
  auto retype = [](const char* number) {
    return [number](LoginQuickValPhoneController& screen) {
      auto field = screen.userPhoneField.lock();
      field->setText("");
      field->sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
      field->setText(number);
      field->sendActionsForControlEvents(ui::ControlEvent::EditingChanged);
    };
  };
  const Case kCases[] = {
      {"another number", false, retype("13900000002"), "请获取短信验证码", false},
      {"another number, the send still on its way", true, retype("13900000002"), "请获取短信验证码", false},
      {"one digit deleted", false,
       [](LoginQuickValPhoneController& screen) {
         auto field = screen.userPhoneField.lock();
         // The complete number had moved the focus on to the code field, so it is brought back
         // before the deletion. Ten digits remain, which the login refuses as an incomplete
         // number.
         field->becomeFirstResponder();
         field->deleteBackward();
       },
       "填写正确免登录手机号", true},
      {"the field cleared", false, retype(""), "填写正确免登录手机号", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new flow and an empty request log for this case, so that neither a token nor a request of
    // the case before can decide its checks.
    home->dismissViewControllerAnimated(false);
    runPending();
    marketplace->clearRequestLog();
    openLogin();
    auto screen = open();
    type("userPhoneField", "13800000001");
    if (c.whileSending) {
      // The hold has to be in place before the tap. The number is then changed while the request
      // is out, and the reply for 13800000001 arrives with another number in the field.
      auto hold = holdNext(kSendMethod);
      tap("sendSmsButton");
      ASSERT_TRUE(held(hold));
      c.edit(*screen);
      hold.release();
      settle();
    } else {
      send();
      c.edit(*screen);
      runPending();
    }
    // Nothing is judged while the number is edited.
    ASSERT_TRUE(screen->loginSmsToken.has_value());
    EXPECT_FALSE(sendButton().isEnabled());
    dismissWarning();

    screen->userSmsField.lock()->setText(smsCodeFor("13800000001"));
    // With no code in the field the later check that it was emptied would prove nothing.
    ASSERT_NE(screen->userSmsField.lock()->text(), "");
    tap("checkOutButton");
    settle();
    EXPECT_EQ(warning(), c.loginWarning);
    EXPECT_TRUE(received(kQuickSignIn).empty());
    EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
    EXPECT_EQ(screen->loginSmsToken.has_value(), c.codeKept);
    if (!c.codeKept) {
      EXPECT_EQ(screen->userSmsField.lock()->text(), "") << "the typed code goes with its number";
      EXPECT_TRUE(sendButton().isEnabled()) << "the new number may ask for its code at once";
      EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Normal), "获取验证码");
      // 61 s is longer than a whole countdown, so a timer still running would have changed this
      // title.
      const std::string titleBefore = sendButton().titleForState(ui::ControlStates::Disabled);
      clock().advance(61);
      runPending();
      EXPECT_EQ(sendButton().titleForState(ui::ControlStates::Disabled), titleBefore) << "the old countdown has stopped";
    }
    dismissWarning();
  }

  // The new number gets a code of its own: a first send, not a resend with the old token.
  auto screen = top<LoginQuickValPhoneController>();
  clock().advance(60);
  runPending();
  retype("13900000002")(*screen);
  marketplace->clearRequestLog();
  send();
  const auto sends = received(kSendMethod);
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0]["ReSend"], false);
  EXPECT_EQ(sends[0]["Mobile"], "13900000002");
  screen->userSmsField.lock()->setText(smsCodeFor("13900000002"));
  tap("checkOutButton");
  settle();
  // The code for the second number logs in that number's account, not the first one's.
  EXPECT_TRUE(loggedInAs("seller02")) << warning();
}

}  // namespace
}  // namespace vorn::test
