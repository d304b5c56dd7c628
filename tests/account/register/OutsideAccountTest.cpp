// An outside account the marketplace does not know yet: its phone check, the binding to the
// account of that phone, the direct registration and the registration with a chosen name.
#include "account/AccountFlowTest.h"

#include "account/register/BondThirdLoginValPhoneViewController.h"
#include "account/register/SetThirdLoginUserInfoViewController.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"

namespace vorn::test {
namespace {

// The phone check is common to both roads. After it, an account to bind uses the two binding
// requests, while a new account uses the registration's message. The registration request serves
// both the direct registration and the one with a chosen name.
constexpr const char* kCheckMobile = "zamet.passport.facility.checkmobile";
constexpr const char* kRegisterSms = "zamet.passport.facility.register.sendsms";
constexpr const char* kBindSms = "zamet.passport.facility.sms";
constexpr const char* kBind = "zamet.passport.facility.binduser";
constexpr const char* kRegister = "zamet.passport.facility.register";
// Weibo accounts nobody has: one to bind (6), one the marketplace wants a new account for (-521).
constexpr const char* kUnboundWeibo = "5899999999";
constexpr const char* kNewAccountWeibo = "5800000521";

// Two values decide what the phone check screen does. With siginStatus 6 a usable number shows the
// code row and next binds the account. With -521 the check's result counts: 0 lets next open the
// registration form, 7 shows the code row and next registers directly. Tests get there through a
// Weibo sign-in, or through pushPhoneCheck when they need a certain status.
class OutsideAccount : public AccountFlowTest {
 protected:
  std::shared_ptr<BondThirdLoginValPhoneViewController> phoneCheck() { return top<BondThirdLoginValPhoneViewController>(); }
  // Types a number into the phone field (emptied first), which checks it at eleven characters.
  void typePhone(const std::string& phone) {
    // Typing appends, so a number typed after a full one would make 22 characters and no check
    // would run for it.
    phoneCheck()->bondPhoneNum.lock()->setText("");
    type("bondPhoneNum", phone);
    settle();
  }
  // One row is the phone field alone; the second is the code row.
  long rows() { return phoneCheck()->tableView()->numberOfRowsInSection(0); }
  void askForCode() {
    tap("getValNumBtn");
    settle();
  }
  // A screen made by hand with that status and ticket, pushed onto the login flow.
  std::shared_ptr<BondThirdLoginValPhoneViewController> pushPhoneCheck(long long status) {
    // The status and ticket are set before the push, so the screen has them from its first
    // appearance. The login flow must be open already: the callers run openLogin first.
    auto screen = std::make_shared<BondThirdLoginValPhoneViewController>();
    screen->authToken = "T-HAND";
    screen->siginStatus = status;
    pushOntoLoginFlow(screen);
    return screen;
  }
};

TEST_F(OutsideAccount, AnOutsideAccountIsBoundToTheAccountOfItsPhoneAndLogsIn) {
  signInWithWeibo(kUnboundWeibo);
  auto screen = phoneCheck();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->siginStatus, 6);
  // Before a number is checked there is no code row and no way on.
  EXPECT_EQ(rows(), 1);
  EXPECT_FALSE(control<BaseButton>("nextBtn")->isEnabled());

  typePhone("13900000002");
  EXPECT_EQ(warning(), "该手机号可用");
  EXPECT_EQ(rows(), 2);
  // The check carries the ticket of the outside account, and the binding below has to send the
  // same one.
  EXPECT_EQ(received(kCheckMobile).back()["Token"], screen->authToken);
  askForCode();
  EXPECT_EQ(warning(), "短信已发送，请注意查收");
  EXPECT_EQ(received(kBindSms).size(), 1u);
  EXPECT_FALSE(enabled("getValNumBtn"));
  type("setPhoneValNum", smsCodeFor("13900000002"));
  // The sixth digit completes the code and ends the editing by itself.
  EXPECT_FALSE(screen->setPhoneValNum.lock()->isEditing());
  tap("nextBtn");
  settle();

  EXPECT_TRUE(loggedInAs("seller02"));
  // A successful login closes the whole flow, not just this screen; the toast outlives it.
  EXPECT_EQ(flow(), nullptr);
  EXPECT_EQ(toastText(), "登录成功");
  ASSERT_EQ(received(kBind).size(), 1u);
  EXPECT_EQ(received(kBind)[0]["Token"], screen->authToken);

  // The account is bound: the next sign-in with it logs in at once.
  NetCenter::defaultCenter()->LoginOut();
  ui::Toast::dismissNotification(false);
  signInWithWeibo(kUnboundWeibo);
  EXPECT_TRUE(loggedInAs("seller02"));
}

TEST_F(OutsideAccount, ANewAccountIsRegisteredWithAChosenNameAndPassword) {
  signInWithWeibo(kNewAccountWeibo);
  auto screen = phoneCheck();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->siginStatus, -521);
  typePhone("13912345670");
  EXPECT_EQ(warning(), "该手机号可用");
  // A free number needs no code on this screen, so the row stays hidden and next is enabled at
  // once. The code is asked for on the registration form instead.
  EXPECT_EQ(rows(), 1);
  EXPECT_TRUE(control<BaseButton>("nextBtn")->isEnabled());
  tap("nextBtn");
  runPending();

  auto registration = top<SetThirdLoginUserInfoViewController>();
  ASSERT_TRUE(registration);
  EXPECT_EQ(registration->Token, screen->authToken);
  // The first three and last four digits of the number remain readable.
  EXPECT_EQ(registration->phoneNumLable.lock()->text(), "139****5670");
  // The helper finds the button by name, and the registration form has one of the same name, so it
  // serves both screens.
  askForCode();
  EXPECT_EQ(warning(), "短信已发送，请注意查收");
  type("userName", "weibo_fan");
  type("passWord", "Weibo#2026");
  type("passWordAgain", "Weibo#2026");
  type("setPhoneValNum", smsCodeFor("13912345670"));
  EXPECT_TRUE(control<BaseButton>("finishBtn")->isEnabled());
  tap("finishBtn");
  settle();

  EXPECT_TRUE(loggedInAs("weibo_fan"));
  EXPECT_EQ(flow(), nullptr);
  EXPECT_EQ(toastText(), "注册成功");
  const auto sent = received(kRegister);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["ConfirmPassword"], sent[0]["Password"]);
  // The form knows the phone number but leaves it out of the request.
  EXPECT_FALSE(sent[0].contains("MobileNum"));
  EXPECT_FALSE(sent[0].contains("SecurityQuestion"));
  EXPECT_EQ(marketplace->requestLog().back().version, "2.0");

  // Both ways in work afterwards: the password and the outside account.
  NetCenter::defaultCenter()->LoginOut();
  ui::Toast::dismissNotification(false);
  logInOnLoginScreen("weibo_fan", "Weibo#2026");
  EXPECT_TRUE(loggedInAs("weibo_fan"));
  NetCenter::defaultCenter()->LoginOut();
  ui::Toast::dismissNotification(false);
  signInWithWeibo(kNewAccountWeibo);
  EXPECT_TRUE(loggedInAs("weibo_fan"));
}

TEST_F(OutsideAccount, OnlyTheNumberFoundFreeGoesOnToTheRegistration) {
  signInWithWeibo(kNewAccountWeibo);
  auto screen = phoneCheck();
  ASSERT_TRUE(screen);
  auto next = control<BaseButton>("nextBtn");
  const struct {
    const char* number;
    const char* shown;  // the warning or the alert's message
  } refused[] = {{"13300000010", "该手机号已被占用,请更换其他手机号"},
                 {"13300000051", "该手机号超过发送限制被拦截,请更换其他手机号"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.number);
    // Each round starts from a free number with next enabled, so the refusal has to take that
    // permission back. Starting from an empty screen would not show this.
    typePhone("13912345670");
    ASSERT_TRUE(next->isEnabled()) << "a free number";
    typePhone(c.number);
    // One number is refused with a warning and the other may bring an alert, whose text joins
    // title and message with a bar. Either counts as long as the message is right.
    EXPECT_TRUE(warning() == c.shown || alertText() == std::string("非常抱歉|") + c.shown) << warning() << alertText();
    if (!alertText().empty()) answerAlert("确定");
    EXPECT_FALSE(next->isEnabled()) << "the refused number does not go on";
    // Calling the handler directly goes past the disabled button, which shows that the screen
    // itself also remembers the refusal.
    screen->nextBtnClick(*next);  // even if the button were tapped
    runPending();
    EXPECT_EQ(top<SetThirdLoginUserInfoViewController>(), nullptr);
  }
  // A number edited after its check does not go on either, judged when next is tapped; the free
  // number checked again does.
  typePhone("13912345670");
  // The added digit makes twelve characters, 139123456701, and no new check runs for them. The
  // number is judged when next is tapped.
  type("bondPhoneNum", "1");
  tap("nextBtn");
  runPending();
  EXPECT_EQ(warning(), "请检查手机格式");
  EXPECT_EQ(top<SetThirdLoginUserInfoViewController>(), nullptr);
  typePhone("13912345670");
  tap("nextBtn");
  runPending();
  auto registration = top<SetThirdLoginUserInfoViewController>();
  ASSERT_TRUE(registration);
  EXPECT_EQ(registration->bondPhoneNum, "13912345670");
}

TEST_F(OutsideAccount, AQuickLoginNumberIsRegisteredDirectlyWithItsCode) {
  signInWithWeibo(kNewAccountWeibo);
  auto screen = phoneCheck();
  typePhone("13600000006");
  EXPECT_EQ(warning(), "该手机号可用");
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(screen->checkModelStatus, 7);
  askForCode();
  type("setPhoneValNum", smsCodeFor("13600000006"));
  // The hold is placed before the tap so that it catches the request. Until its release the
  // registration counts as running.
  auto hold = holdNext(kRegister);
  tap("nextBtn");
  ASSERT_TRUE(held(hold));
  // One registration at a time: the button takes no second tap while it runs.
  EXPECT_FALSE(control<BaseButton>("nextBtn")->isEnabled());
  std::string error;
  // The control's own tap reports a refusal in its result, so the attempt can be expected to fail.
  EXPECT_FALSE(control<BaseButton>("nextBtn")->tap(&error));
  hold.release();
  settle();
  EXPECT_EQ(received(kRegister).size(), 1u);
  EXPECT_TRUE(loggedInAs("quick06"));
  EXPECT_EQ(toastText(), "绑定成功");
  const auto sent = received(kRegister)[0];
  // The ticket and the code are enough here: the login ends in quick06, the account this number
  // already has.
  EXPECT_FALSE(sent.contains("UserName"));
  EXPECT_FALSE(sent.contains("Password"));
  EXPECT_EQ(sent["Token"], screen->authToken);
}

TEST_F(OutsideAccount, ThePhoneIsCheckedOnceAtElevenCharacters) {
  signInWithWeibo(kUnboundWeibo);
  auto screen = phoneCheck();
  // The checks follow the length after each edit: ten characters send nothing, eleven send the
  // first check, twelve nothing. Deleting back to eleven sends the second, ten again nothing, and
  // the last digit typed anew the third.
  type("bondPhoneNum", "1390000000");
  EXPECT_TRUE(received(kCheckMobile).empty());
  type("bondPhoneNum", "2");
  settle();
  EXPECT_EQ(received(kCheckMobile).size(), 1u);
  type("bondPhoneNum", "3");
  settle();
  EXPECT_EQ(received(kCheckMobile).size(), 1u);
  // Every edit that leaves eleven characters checks again: back from twelve, or to eleven again.
  std::string error;
  auto field = screen->bondPhoneNum.lock();
  // A successful check moves the keyboard to the code field, so the phone field has to take it
  // back before a key can delete anything.
  field->becomeFirstResponder();
  ASSERT_TRUE(field->deleteBackward(&error)) << error;
  settle();
  EXPECT_EQ(received(kCheckMobile).size(), 2u);
  field->becomeFirstResponder();
  ASSERT_TRUE(field->deleteBackward(&error)) << error;
  EXPECT_EQ(received(kCheckMobile).size(), 2u);
  type("bondPhoneNum", "2");
  settle();
  EXPECT_EQ(received(kCheckMobile).size(), 3u);
  EXPECT_EQ(marketplace->requestLog().back().version, "3.0");

  // A malformed number: two warnings, the second stays; nothing is sent.
  typePhone("12000000000");
  EXPECT_EQ(warning(), "请检查手机号码格式是否正确");
  EXPECT_EQ(received(kCheckMobile).size(), 3u);
}

TEST_F(OutsideAccount, EachPhoneCheckResultIsShownAsTheUserReadsIt) {
  struct Case {
    long long status;
    int resultNo;
    const char* warning;  // "" when an alert shows instead
    const char* alert;
    long rows;
    bool nextEnabled;
  };
  // The first three cases are the ones that lead on: 0 depends on the status, and 7 asks for the
  // code under -521. Every other result leaves one row and a disabled next button. Each case
  // expects a warning or an alert and an empty text for the other, so a result shown both ways
  // would fail. The last one has no text of its own and shows the server's.
  const Case kCases[] = {
      {6, 0, "该手机号可用", "", 2, false},
      {-521, 0, "该手机号可用", "", 1, true},
      {-521, 7, "该手机号可用", "", 2, false},
      {6, 8, "", "非常抱歉|该手机号已绑定其他第三方帐号", 1, false},
      {-521, 9, "", "非常抱歉|该手机号已被绑定", 1, false},
      {6, 10, "", "非常抱歉|该手机号已被占用,请更换其他手机号", 1, false},
      {6, -534, "", "非常抱歉|该手机号已被占用,请更换其他手机号", 1, false},
      {6, -504, "", "非常抱歉|该手机号码不正确,请更换其他手机号", 1, false},
      {6, -524, "票据不合法", "", 1, false},
      {-521, -527, "", "非常抱歉|该手机号已被绑定", 1, false},
      {6, -528, "", "非常抱歉|该手机号已被绑定", 1, false},
      {6, -551, "该手机号超过发送限制被拦截,请更换其他手机号", "", 1, false},
      {6, -3, "服务器的话", "", 1, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.resultNo);
    openLogin();
    // Each round gets a new screen in a new flow, so no row, alert or check result is left over
    // from the case before.
    auto screen = pushPhoneCheck(c.status);
    answer(kCheckMobile, {{"ResultNo", c.resultNo}, {"ResultDescription", "服务器的话"}});
    typePhone("13912345678");
    EXPECT_EQ(warning(), c.warning);
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(control<BaseButton>("nextBtn")->isEnabled(), c.nextEnabled);
    while (ui::AlertStack::top()) ui::AlertStack::top()->tapButton(0);
    dismissWarning();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  // A failed check.
  openLogin();
  pushPhoneCheck(6);
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kCheckMobile, down);
  typePhone("13912345678");
  EXPECT_EQ(warning(), "请求失败，请检查网络");
}

// A checked number moves the keyboard to the code field, which takes it only where its row
// shows; without the row no field keeps the keyboard, on this screen or the registration after it.
TEST_F(OutsideAccount, TheCodeFieldTakesTheKeyboardOnlyWhereItsRowShows) {
  struct Case {
    long long status;
    int resultNo;
    long rows;
  };
  const Case kCases[] = {{6, 0, 2}, {-521, 7, 2}, {-521, 0, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.resultNo));
    openLogin();
    auto screen = pushPhoneCheck(c.status);
    answer(kCheckMobile, {{"ResultNo", c.resultNo}});
    typePhone("13912345678");
    // The table is laid out before its rows and the keyboard are looked at, because the focus
    // depends on whether the code row shows.
    ui::Window::layoutAndDisplayAll();
    ASSERT_EQ(rows(), c.rows);
    const bool codeShows = c.rows == 2;
    EXPECT_EQ(screen->setPhoneValNum.lock()->isEditing(), codeShows);
    EXPECT_EQ(ui::Keyboard::isVisible(), codeShows);
    if (!codeShows) {
      // Not just the code field: no field at all may hold the keyboard here.
      EXPECT_EQ(ui::Keyboard::firstResponder(), nullptr);
      dismissWarning();
      tap("nextBtn");
      runPending();
      ASSERT_TRUE(top<SetThirdLoginUserInfoViewController>());
      EXPECT_EQ(ui::Keyboard::firstResponder(), nullptr);
      EXPECT_FALSE(ui::Keyboard::isVisible());
    }
    dismissWarning();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(OutsideAccount, TheAlertsOfABoundNumberLeadOn) {
  openLogin();
  auto screen = pushPhoneCheck(-521);
  // Another number empties the field and hides the code row.
  answer(kCheckMobile, {{"ResultNo", -527}});
  typePhone("13912345678");
  // Choosing to unbind opens the code row, from one row to two. That also gives the other choice
  // of the same alert something to hide below.
  answerAlert("解除绑定");
  EXPECT_EQ(rows(), 2);
  typePhone("13912345678");
  answerAlert("换个手机号");
  EXPECT_EQ(screen->bondPhoneNum.lock()->text(), "");
  EXPECT_EQ(rows(), 1);
  // "解绑并注册" lets the next button open the registration.
  answer(kCheckMobile, {{"ResultNo", 9}});
  typePhone("13912345678");
  answerAlert("解绑并注册");
  EXPECT_TRUE(control<BaseButton>("nextBtn")->isEnabled());
  tap("nextBtn");
  runPending();
  EXPECT_NE(top<SetThirdLoginUserInfoViewController>(), nullptr);
  // Back to the same phone check screen, which the last alert needs as its starting point.
  flow()->popViewControllerAnimated(false);
  runPending();
  // "去登录" goes back to the login half a second later.
  answer(kCheckMobile, {{"ResultNo", -528}});
  typePhone("13912345678");
  answerAlert("去登录");
  // Looked at on both sides of the half second: at 0.4 the screen is still there, at 0.6 the login
  // shows.
  pass(0.4);
  EXPECT_EQ(phoneCheck(), screen);
  pass(0.2);
  EXPECT_NE(top<MeLoginController>(), nullptr);
}

TEST_F(OutsideAccount, TheCodeCountsDownOnTheMainRunLoopAndOnlyAfterItWasSent) {
  signInWithWeibo(kUnboundWeibo);
  auto screen = phoneCheck();
  typePhone("13900000002");
  struct Case {
    platform::Json reply;  // null: a failed request
    const char* warning;
  };
  // The four sources of a text: -507 has its own, -2 shows the server's description, 5 comes
  // without a description and gets the general text, and a request without an answer blames the
  // network. After each of them the button is usable at once, since no count has started.
  const Case kRefusals[] = {{{{"ResultNo", -507}}, "票据无效"},
                            {{{"ResultNo", -2}, {"ResultDescription", "发送过于频繁，请稍后再试"}}, "发送过于频繁，请稍后再试"},
                            {{{"ResultNo", 5}}, "发送验证码短信失败"},
                            {nullptr, "发送验证码短信失败，请检查网络"}};
  for (const auto& c : kRefusals) {
    SCOPED_TRACE(c.warning);
    // A failed request has no answer to script, so the null case sets a fault instead.
    if (c.reply.is_null()) {
      sim::Fault fault;
      fault.status = 3;
      marketplace->setFault(kBindSms, fault);
    } else {
      answer(kBindSms, c.reply);
    }
    askForCode();
    EXPECT_EQ(warning(), c.warning);
    EXPECT_TRUE(enabled("getValNumBtn"));
    dismissWarning();
  }
  // The last case's fault would otherwise meet the next request too.
  marketplace->clearFaults();

  askForCode();
  // The count starts at 59 and includes 0: after 59 seconds the title reads 0 and the button is
  // still disabled, and the sixtieth second enables it.
  EXPECT_EQ(title("getValNumBtn"), "59");
  EXPECT_EQ(screen->currentSec, 59);
  pass(1);
  EXPECT_EQ(title("getValNumBtn"), "58");
  pass(58);
  EXPECT_EQ(title("getValNumBtn"), "0");
  EXPECT_FALSE(enabled("getValNumBtn"));
  pass(1);
  EXPECT_TRUE(enabled("getValNumBtn"));
  EXPECT_EQ(title("getValNumBtn"), "重新发送");
  EXPECT_EQ(control("getValNumBtn")->backgroundColor(), ui::Color::rgb255(248, 248, 248));

  // A direct registration refused for its code ends a running count at the next second.
  openLogin();
  auto direct = pushPhoneCheck(-521);
  answer(kCheckMobile, {{"ResultNo", 7}});
  typePhone("13912345678");
  marketplace->clearFaults();
  answer(kRegisterSms, {{"ResultNo", 0}});
  askForCode();
  pass(10);
  EXPECT_EQ(title("getValNumBtn"), "49");
  // The registration's result lies one level deeper, inside ResultData, unlike those of the phone
  // check and the messages.
  answer(kRegister, {{"ResultData", {{"ResultNo", -510}}}});
  type("setPhoneValNum", "123456");
  tap("nextBtn");
  settle();
  EXPECT_EQ(warning(), "验证码错误");
  // The refusal sets the count to 0 but leaves the button to the timer, which enables it on its
  // next tick. Ten seconds in, the user thus waits one second instead of the remaining 49.
  EXPECT_EQ(direct->currentSec, 0);
  pass(1);
  EXPECT_TRUE(enabled("getValNumBtn"));
}

TEST_F(OutsideAccount, RefusedBindingsAndRegistrationsWarn) {
  openLogin();
  pushPhoneCheck(6);
  answer(kCheckMobile, {{"ResultNo", 0}});
  typePhone("13912345678");
  struct Bind {
    platform::Json reply;
    const char* warning;
  };
  const Bind kBinds[] = {{{{"ResultNo", -507}}, "票据无效"},
                         {{{"ResultNo", -510}}, "验证码错误，请重新获取"},
                         {{{"ResultNo", -3}}, "注册异常"},
                         {nullptr, "请求失败，请检查网络"}};
  // Five digits are stopped on the device. The single digit typed next completes them to 123456,
  // and that code serves all the rounds below.
  type("setPhoneValNum", "12345");
  tap("nextBtn");
  EXPECT_EQ(warning(), "请输入正确输入6位短信验证码");
  type("setPhoneValNum", "6");
  for (const auto& c : kBinds) {
    SCOPED_TRACE(c.warning);
    if (c.reply.is_null()) {
      sim::Fault fault;
      fault.status = 3;
      marketplace->setFault(kBind, fault);
    } else {
      answer(kBind, c.reply);
    }
    tap("nextBtn");
    settle();
    EXPECT_EQ(warning(), c.warning);
    // A refused binding leaves next enabled, so the same code can be sent again without an edit.
    // The registration form further down behaves differently.
    EXPECT_TRUE(control<BaseButton>("nextBtn")->isEnabled());
    dismissWarning();
  }

  const std::pair<int, const char*> kRegistrations[] = {
      {8, "该手机号已绑定其他第三方帐号"}, {-507, "票据无效"},           {-510, "验证码错误"},
      {-3002, "创建手机注册用户错误"},     {-3004, "解绑手机失败"},       {-3005, "验证用户名失败"},
      {-9, "服务器的话"}};
  openLogin();
  // The form is opened without the phone check before it, so the test sets the ticket and number
  // that the check would have handed over.
  auto registration = std::make_shared<SetThirdLoginUserInfoViewController>();
  registration->Token = "T-HAND";
  registration->bondPhoneNum = "13912345678";
  pushOntoLoginFlow(registration);
  type("userName", "weibo_fan");
  type("passWord", "Weibo#2026");
  type("passWordAgain", "Weibo#2026");
  type("setPhoneValNum", "123456");
  for (const auto& [resultNo, text] : kRegistrations) {
    SCOPED_TRACE(resultNo);
    answer(kRegister, {{"ResultData", {{"ResultNo", resultNo}, {"ResultDescription", "服务器的话"}}}});
    // The refusal of the round before left the button disabled, and no field is edited between the
    // rounds, so it is enabled by hand.
    registration->finishBtn.lock()->setButtonEnable(true);
    tap("finishBtn");
    settle();
    EXPECT_EQ(warning(), text);
    EXPECT_EQ(barTitle(), "设置密码");
    // Disabled until the next edit of the filled form.
    EXPECT_FALSE(registration->finishBtn.lock()->isEnabled());
    dismissWarning();
  }
  // The code now has seven characters and the button is enabled all the same: it follows the edit,
  // while the contents are judged later.
  type("setPhoneValNum", "7");
  EXPECT_TRUE(registration->finishBtn.lock()->isEnabled());
}

TEST_F(OutsideAccount, TheChosenNameAndPasswordAreCheckedOnTheDevice) {
  openLogin();
  auto registration = std::make_shared<SetThirdLoginUserInfoViewController>();
  registration->Token = "T-HAND";
  registration->bondPhoneNum = "13912345678";
  pushOntoLoginFlow(registration);
  struct Case {
    const char* name;
    const char* password;
    const char* again;
    const char* code;
    const char* warning;  // "" when it is sent
  };
  // The checks run in the order name, password, repetition, code, and each refused case breaks one
  // rule with the other fields valid. A name of 4 or 21 characters fails and ab_12 with 5 passes,
  // while 12345 fails at the same length for being all digits. A password may hold Chinese
  // characters but no space, and the repetition is compared with upper and lower case. The code
  // abcdef passes, so its length counts and not its digits.
  const Case kCases[] = {
      {"12345", "Weibo#2026", "Weibo#2026", "123456", "请检查用户名格式"},
      {"abcd", "Weibo#2026", "Weibo#2026", "123456", "请检查用户名格式"},
      {"a2345678901234567890x", "Weibo#2026", "Weibo#2026", "123456", "请检查用户名格式"},
      {"web-fan", "Weibo#2026", "Weibo#2026", "123456", "请检查用户名格式"},
      {"微博用户名字", "Weibo#2026", "Weibo#2026", "123456", "请检查用户名格式"},
      {"ab_12", "Weibo 2026", "Weibo 2026", "123456", "请检查密码格式"},
      {"ab_12", "Weibo", "Weibo", "123456", "请检查密码格式"},
      {"ab_12", "123456789012345678901", "123456789012345678901", "123456", "请检查密码格式"},
      {"ab_12", "Weibo#2026", "weibo#2026", "123456", "两次输入密码不同,请重新输入"},
      {"ab_12", "Weibo#2026", "Weibo#2026", "12345", "请输入正确输入6位短信验证码"},
      {"ab_12", "微博密码六个", "微博密码六个", "abcdef", ""},
      {"abcdefghijklmnopqrst", "12345678901234567890", "12345678901234567890", "123456", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.password);
    registration->userName.lock()->setText(c.name);
    registration->passWord.lock()->setText(c.password);
    registration->passWordAgain.lock()->setText(c.again);
    registration->setPhoneValNum.lock()->setText(c.code);
    marketplace->clearRequestLog();
    // Should a registration go out, this refusal keeps the form open for the next case.
    answer(kRegister, {{"ResultData", {{"ResultNo", -3}, {"ResultDescription", ""}}}});
    // The check is called directly, without the button. It shows its own warning and returns true
    // for just the cases that have none.
    EXPECT_TRUE(registration->checkTable() == (std::string(c.warning).empty()));
    if (*c.warning) {
      EXPECT_EQ(warning(), c.warning);
    }
    dismissWarning();
  }
}

TEST_F(OutsideAccount, AnotherStatusSendsNothing) {
  openLogin();
  // A status that is neither 6 nor -521, so none of the roads applies.
  auto screen = pushPhoneCheck(3);
  type("bondPhoneNum", "13912345678");
  settle();
  // The log is emptied after the typing, so the count at the end covers the two buttons and
  // nothing before them.
  marketplace->clearRequestLog();
  // The handler is called directly and next is enabled by hand, so that a disabled button cannot
  // be the reason why nothing is sent.
  screen->valNumClick(*screen->getValNumBtn.lock());
  control<BaseButton>("nextBtn")->setButtonEnable(true);
  tap("nextBtn");
  settle();
  EXPECT_EQ(marketplace->requestCount(), 0u);
}

}  // namespace
}  // namespace vorn::test
