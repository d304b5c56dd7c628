// Registration by phone: the phone check and its code, then the new account's details, through
// the real screens against the local marketplace.
#include "account/AccountFlowTest.h"

#include "account/register/SignSetUserInfoController.h"
#include "account/register/SignValPhoneController.h"
#include "foundation/widgets/BaseButton.h"
#include "net/records/LoginUser.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"
#include "sim/methods/AccountMethods.h"

namespace vorn::test {
namespace {

// Names the tests use to script, hold or fail the marketplace's replies and to read back what
// arrived. A registration that goes through calls them in this order: the phone check, the send,
// the code check, then the registration itself.
constexpr const char* kCheckMobileMethod = "zamet.passport.facility.checkmobile";
constexpr const char* kSendSms = "zamet.passport.facility.register.sendsms";
constexpr const char* kValidateSms = "zamet.passport.facility.register.validatesms";
constexpr const char* kRegisterMethod = "zamet.passport.facility.register";
// The phone check lets this number straight through to the send, unlike 13800000001 or
// 13300000009, which raise an alert first.
constexpr const char* kNewPhone = "13912345678";

// Steps shared by the tests. Each helper looks up the screen it works on with top, so they must be
// called in screen order: the phone step, the code, then the details. The lookup helpers return
// null when the expected screen is not on top, so callers assert on the result before using it.
class Registration : public AccountFlowTest {
 protected:
  // The phone step, opened from the login screen's register item.
  std::shared_ptr<SignValPhoneController> openPhoneStep() {
    // Opens the login only when it is not already on top, so a test can start from either state.
    if (!top<MeLoginController>()) openLogin();
    tap("registerItem");
    return top<SignValPhoneController>();
  }
  // Types the number and asks for the code.
  void askForCode(const std::string& phone) {
    // Used without a null check, so the phone step must already be on top.
    auto screen = top<SignValPhoneController>();
    // type adds to what a field holds, so a number left from an earlier call has to go first.
    screen->signPhoneNum.lock()->setText("");
    type("signPhoneNum", phone);
    tap("getValNumBtn");
    // Covers the phone check and the send that follows it, so callers can read the overlay, alert
    // or button straight away.
    settle();
  }
  // The phone step through to the details, with the code the marketplace sent.
  std::shared_ptr<SignSetUserInfoController> reachDetails(const std::string& phone = kNewPhone) {
    // A failed step on the way shows up as a null result at the end.
    openPhoneStep();
    askForCode(phone);
    // The code exists only once the marketplace has sent one to this phone, so this must follow
    // askForCode.
    type("signPhoneValNum", smsCodeFor(phone));
    tap("valPhoneNumBtn");
    settle();
    return top<SignSetUserInfoController>();
  }
  // Rows count from 0: row 1 is "您母亲的名字是？" and row 2 "您的职业是？". The details screen must be on top.
  void chooseQuestion(long row) {
    auto screen = top<SignSetUserInfoController>();
    screen->didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::indexPathForRow(0, 1));
    clock().advance(0.5);  // the chooser shows once its fade-in has ended
    // A failed ASSERT leaves only this helper, not the test that called it, so the test then goes
    // on with no question chosen.
    ASSERT_TRUE(screen->questionPickView.lock()->spinToRow(row, 0));
    tap("QaSelectButton");
    clock().advance(0.5);  // and fades out
  }
  // Replaces all four fields; an empty argument leaves its field blank. The chosen question is not
  // touched, so one picked earlier still counts.
  void fillDetails(const std::string& password, const std::string& again, const std::string& name,
                   const std::string& answer) {
    auto screen = top<SignSetUserInfoController>();
    for (const auto& field : {screen->passWord, screen->passWordAgain, screen->userName, screen->answerTextField})
      field.lock()->setText("");
    if (!password.empty()) type("passWord", password);
    if (!again.empty()) type("passWordAgain", again);
    if (!name.empty()) type("userName", name);
    if (!answer.empty()) type("answerTextField", answer);
  }
};

// Follows the phone, code and ticket from the phone step to the details and into the request, then
// checks the account the marketplace stored.
TEST_F(Registration, ANewUserRegistersByPhoneAndLogsInWithTheNewAccount) {
  auto phoneStep = openPhoneStep();
  ASSERT_TRUE(phoneStep);
  EXPECT_FALSE(control<BaseButton>("valPhoneNumBtn")->isEnabled());
  askForCode(kNewPhone);
  EXPECT_EQ(overlayText(), "短信已发送，请注意查收");
  EXPECT_FALSE(enabled("getValNumBtn"));
  // The count starts at 59, not 60, as soon as the send succeeds.
  EXPECT_EQ(title("getValNumBtn"), "(59)重新发送");
  const std::string code = smsCodeFor(kNewPhone);
  ASSERT_EQ(code.size(), 6u);
  type("signPhoneValNum", code);
  tap("valPhoneNumBtn");
  settle();

  auto details = top<SignSetUserInfoController>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->MobileNum, kNewPhone);
  EXPECT_EQ(details->Code, code);
  // The phone step is still held by the test, so its ticket can be compared after the details have
  // covered it.
  EXPECT_EQ(details->SignNo, phoneStep->signNo);
  fillDetails("Newbie#2026", "Newbie#2026", "newbie2026", "王小明");
  chooseQuestion(1);
  EXPECT_EQ(details->questionLabel.lock()->text(), "您母亲的名字是？");
  tap("finishBtn");
  settle();

  EXPECT_EQ(flow(), nullptr);
  EXPECT_TRUE(loggedInAs("newbie2026"));
  EXPECT_EQ(overlayText(), "注册成功");
  const auto sent = received(kRegisterMethod);
  ASSERT_EQ(sent.size(), 1u);
  // An exact count, so a field added to or dropped from the request fails here even if no line
  // below names it.
  EXPECT_EQ(sent[0].size(), 12u);
  EXPECT_EQ(sent[0]["ConfirmPassword"], sent[0]["Password"]);
  EXPECT_EQ(sent[0]["MobileNum"], kNewPhone);
  EXPECT_EQ(sent[0]["ValidateCode"], code);
  EXPECT_EQ(sent[0]["RegisterType"], "ios");
  // The password must not travel as typed. The confirmation above equals the same changed value,
  // not the typed text.
  EXPECT_NE(sent[0]["Password"], "Newbie#2026");
  const auto events = analyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "registerAccountSuccess"), events.end());
  // Read from the marketplace's own record: the question is stored as its text, not as the row
  // picked.
  EXPECT_EQ(user("newbie2026")["SecurityQuestion"], "您母亲的名字是？");
  EXPECT_EQ(user("newbie2026")["SecurityAnswer"], "王小明");

  // The new account logs in with its password on the login screen.
  NetCenter::defaultCenter()->LoginOut();
  dismissWarning();
  // Logging in with the typed password shows that what registration stored matches what the login
  // sends for it.
  logInOnLoginScreen("newbie2026", "Newbie#2026");
  EXPECT_TRUE(loggedInAs("newbie2026"));
  EXPECT_EQ(flow(), nullptr);
}

TEST_F(Registration, TheCodeIsAnnouncedAndCountedDownOnlyWhenTheServerSentIt) {
  openPhoneStep();
  // Refused or failed sends leave the button usable and say why.
  struct Case {
    const char* name;
    platform::Json reply;  // null: a failed request
    const char* overlay;
  };
  const Case kCases[] = {
      {"refused", {{"ResultNo", -2}, {"ResultDescription", "发送过于频繁，请稍后再试"}}, "发送过于频繁，请稍后再试"},
      {"refused without text", {{"ResultNo", 3}}, "验证码发送失败，返回重试"},
      {"failed", nullptr, "发送验证码失败，请检查网络,重新发送"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A null reply stands for a request that fails altogether, which needs a fault rather than a
    // scripted answer.
    if (c.reply.is_null()) {
      sim::Fault fault;
      fault.status = 3;
      marketplace->setFault(kSendSms, fault);
    } else {
      answer(kSendSms, c.reply);
    }
    askForCode(kNewPhone);
    EXPECT_EQ(overlayText(), c.overlay);
    EXPECT_TRUE(enabled("getValNumBtn"));
    EXPECT_EQ(title("getValNumBtn"), "获取验证码");
    // Cleared so that the next case cannot pass on this case's overlay.
    dismissWarning();
  }
  // The last case set a fault on the send, and the next request has to succeed.
  marketplace->clearFaults();

  // Sent: 59 down to 0 on the disabled button, usable again a minute after the code.
  askForCode(kNewPhone);
  EXPECT_EQ(title("getValNumBtn"), "(59)重新发送");
  // One second gives 58, and 58 more give 0 at 59 seconds. The zero is shown for a whole second
  // before the button comes back.
  pass(1);
  EXPECT_EQ(title("getValNumBtn"), "(58)重新发送");
  pass(58);
  EXPECT_EQ(title("getValNumBtn"), "(0)重新发送");
  // 59.9 seconds in, the button is still off; the next 0.2 makes 60.1. Looking on both sides of
  // the minute avoids depending on the exact tick.
  pass(0.9);
  EXPECT_FALSE(enabled("getValNumBtn"));
  pass(0.2);
  EXPECT_TRUE(enabled("getValNumBtn"));
  // After a count the title is "重新发送"; "获取验证码" is the title when no code is pending.
  EXPECT_EQ(title("getValNumBtn"), "重新发送");
}

TEST_F(Registration, OnlyTheNumberTheCodeWasSentForIsRegistered) {
  auto screen = openPhoneStep();
  askForCode(kNewPhone);
  ASSERT_FALSE(enabled("getValNumBtn"));
  // Typed before the number changes, so a valid code is in the field when the other number is
  // verified.
  type("signPhoneValNum", smsCodeFor(kNewPhone));
  // Another number typed and verified: the code, the ticket and the countdown are the first
  // one's, and go when the user goes on with the other.
  const std::string other = "13912345679";
  screen->signPhoneNum.lock()->setText("");
  type("signPhoneNum", other);
  tap("valPhoneNumBtn");
  settle();
  EXPECT_EQ(top<SignValPhoneController>(), screen) << "the first number's code does not register the other";
  EXPECT_EQ(overlayText(), "请先获取短信验证码");
  // The refusal happens on the device: the old code never reaches the marketplace with the new
  // number.
  EXPECT_TRUE(received(kValidateSms).empty());
  EXPECT_TRUE(screen->signNo.empty());
  EXPECT_EQ(screen->signPhoneValNum.lock()->text(), "");
  EXPECT_TRUE(enabled("getValNumBtn"));
  EXPECT_EQ(title("getValNumBtn"), "获取验证码");
  // Two seconds is long enough for a countdown still running to have written its title over this
  // one.
  pass(2);
  EXPECT_EQ(title("getValNumBtn"), "获取验证码") << "the countdown stopped";
  dismissWarning();

  // The other number's own code leads on with that number.
  askForCode(other);
  screen->signPhoneValNum.lock()->setText("");
  type("signPhoneValNum", smsCodeFor(other));
  tap("valPhoneNumBtn");
  settle();
  auto details = top<SignSetUserInfoController>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->MobileNum, other);
}

// A second tap on 获取验证码 while the first code is on its way asks for a second ticket and send,
// which the marketplace refuses as too soon. In whatever order the replies come back, the code
// sent counts down and is checked with the ticket its send carried.
TEST_F(Registration, ASecondTapWhileTheCodeIsOnItsWayKeepsTheTicketOfTheCodeSent) {
  struct Case {
    const char* name;
    const char* held;
    bool firstBackFirst;
  };
  const Case cases[] = {
      {"the sends held, the first back first", kSendSms, true},
      {"the sends held, the second back first", kSendSms, false},
      {"the checks held, the first back first", kCheckMobileMethod, true},
      {"the checks held, the second back first", kCheckMobileMethod, false},
  };
  auto screen = openPhoneStep();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh number for each case, 13912345600 to 13912345603, so no case meets a code sent in an
    // earlier one.
    const std::string phone = "1391234560" + std::to_string(n++);
    screen->signPhoneNum.lock()->setText("");
    type("signPhoneNum", phone);
    // Cleared for each case so that exactly two sends are counted, and so that index 0 after the
    // loop belongs to the last case.
    marketplace->clearRequestLog();
    // Holds every request, not just the next, because both taps must be caught.
    auto hold = holdNext(c.held, sim::Marketplace::kEveryRequest);
    tap("getValNumBtn");
    // The first request must have arrived before the second tap, so that place 0 is the first
    // tap's and place 1 the second's.
    ASSERT_TRUE(held(hold, 1));
    tap("getValNumBtn");
    ASSERT_TRUE(held(hold, 2));
    std::string why;
    std::size_t answered = 0;
    for (std::size_t place : c.firstBackFirst ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{1, 0}) {
      ASSERT_TRUE(hold.letGoOne(place, {}, why)) << why;
      ++answered;
      // Waits until this reply has gone out before letting the next one go, or the order under
      // test would be lost.
      ASSERT_TRUE(runUntil([&] { return hold.answered() >= answered; }));
      settle(hold);
    }
    hold.release();
    settle();
    // Listed by arrival, not by tap. With the checks held and the second let go first, the second
    // tap's send arrives first and its ticket is the one to keep.
    const auto sends = received(kSendSms);
    ASSERT_EQ(sends.size(), 2u);
    const std::string sentTicket = sends[0]["Token"].get<std::string>();  // the first to arrive was sent
    EXPECT_NE(sends[1]["Token"].get<std::string>(), sentTicket);
    EXPECT_FALSE(enabled("getValNumBtn"));
    EXPECT_EQ(title("getValNumBtn"), "(59)重新发送") << "the code sent counts down";
    // The refusal of the other send must not replace this ticket, whether it comes back before or
    // after the success.
    EXPECT_EQ(screen->signNo, sentTicket);
    dismissWarning();
    // n has already moved on, so 4 means the last case. Its countdown is left running and its code
    // is used below.
    if (n < 4) pass(60);  // the countdown ends before the next number
  }
  // The code on the phone leads on, checked with its own ticket.
  type("signPhoneValNum", smsCodeFor("13912345603"));
  tap("valPhoneNumBtn");
  settle();
  const auto checks = received(kValidateSms);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0]["Token"], received(kSendSms)[0]["Token"]);
  auto details = top<SignSetUserInfoController>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->MobileNum, "13912345603");
}

TEST_F(Registration, ThePhoneCheckAnswersEachKindOfNumber) {
  auto screen = openPhoneStep();
  // A malformed number is refused on the device.
  askForCode("12000000000");
  EXPECT_EQ(overlayText(), "请检查手机号码格式是否正确");
  EXPECT_TRUE(received(kCheckMobileMethod).empty());
  dismissWarning();

  struct Case {
    const char* phone;
    const char* overlay;
  };
  // The marketplace's answer depends on the number alone; nothing is scripted for these two.
  const Case kRefusals[] = {
      {"13300000010", "该手机号已被占用,请更换其他手机号"},
      {"13300000051", "该手机号超过发送限制被拦截"},
  };
  for (const auto& c : kRefusals) {
    SCOPED_TRACE(c.phone);
    askForCode(c.phone);
    EXPECT_EQ(overlayText(), c.overlay);
    dismissWarning();
  }
  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kCheckMobileMethod, down);
  askForCode(kNewPhone);
  EXPECT_EQ(overlayText(), "请求失败，请检查网络");
  marketplace->clearFaults();
  dismissWarning();
  // The log is not cleared in this test, so this covers each refusal and the failure above.
  EXPECT_TRUE(received(kSendSms).empty());

  // A number of several accounts: another number, or take it over.
  askForCode("13300000009");
  EXPECT_EQ(alertText(), "非常抱歉|您的手机号已绑定多个帐号，若继续，将解绑其他帐号，是否继续？");
  // Choosing another number empties the field and sends nothing, so the number has to be typed
  // again below.
  answerAlert("换个手机号");
  EXPECT_EQ(screen->signPhoneNum.lock()->text(), "");
  EXPECT_TRUE(received(kSendSms).empty());
  askForCode("13300000009");
  answerAlert("继续绑定");
  settle();
  // One send in the whole test: only going on with the binding asks for a code.
  ASSERT_EQ(received(kSendSms).size(), 1u);
  EXPECT_EQ(overlayText(), "短信已发送，请注意查收");
  EXPECT_FALSE(enabled("getValNumBtn"));
  const auto events = analyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "registerAccountContinueBing"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "registerAccountChangeAccount"), events.end());
}

TEST_F(Registration, AnUnreadableAnswerIsNoSuccess) {
  openPhoneStep();
  struct Case {
    const char* body;
    const char* overlay;
  };
  // In turn: no result, text in place of a result, a number that is text, a list, a number too
  // large for any integer type, and a body that is not JSON. The third carries a ticket, which
  // must not make it a success.
  const Case kChecks[] = {
      {R"({"Status":0,"BizResult":null})", "请求失败，请检查网络"},
      {R"({"Status":0,"BizResult":"好的"})", "请求失败，请检查网络"},
      {R"({"Status":0,"BizResult":{"ResultNo":"x","SignNo":"T-1"}})", "请求失败，请检查网络"},
      {R"({"Status":0,"BizResult":{"ResultNo":[0]}})", "请求失败，请检查网络"},
      {R"({"Status":0,"BizResult":{"ResultNo":1e300}})", "请求失败，请检查网络"},
      {"<html>busy</html>", "请求失败，请检查网络"},
  };
  for (const auto& c : kChecks) {
    SCOPED_TRACE(c.body);
    sim::Fault fault;
    fault.body = c.body;
    // Used up by one request, so after the last case the phone check works again and the send
    // below can be reached.
    fault.times = 1;
    marketplace->setFault(kCheckMobileMethod, fault);
    askForCode(kNewPhone);
    EXPECT_EQ(overlayText(), c.overlay);
    dismissWarning();
  }
  EXPECT_TRUE(received(kSendSms).empty());
  // A send whose result does not read is not announced and starts no count.
  answer(kSendSms, {{"ResultNo", "sent"}});
  askForCode(kNewPhone);
  EXPECT_EQ(overlayText(), "验证码发送失败，返回重试");
  EXPECT_TRUE(enabled("getValNumBtn"));
}

TEST_F(Registration, ANumberOfAnAccountLeadsToFindingThePasswordOrBackToTheLogin) {
  auto screen = openPhoneStep();
  askForCode("13800000001");
  EXPECT_EQ(alertText(), "非常抱歉|您的手机号已绑定其他帐号，请登录或找回密码");
  answerAlert("找回密码");
  // The next screen comes between 0.4 and 0.6 seconds after the alert is answered, so both sides
  // are checked.
  pass(0.4);
  EXPECT_EQ(top<SignValPhoneController>(), screen);
  pass(0.2);
  EXPECT_EQ(topScreen()->className(), "MeFindPassWordCheckUserNameController");

  flow()->popViewControllerAnimated(false);
  runPending();
  // Set by hand so that the second request does not depend on the state the first alert left the
  // button in.
  screen->getValNumBtn.lock()->setEnabled(true);
  askForCode("13800000001");
  answerAlert("重新登录");
  pass(0.6);
  EXPECT_NE(top<MeLoginController>(), nullptr);
}

TEST_F(Registration, TheCodeIsCheckedBeforeTheDetails) {
  auto screen = openPhoneStep();
  // The verify button: not by the first character of the code, by the second.
  type("signPhoneNum", kNewPhone);
  type("signPhoneValNum", "1");
  EXPECT_FALSE(control<BaseButton>("valPhoneNumBtn")->isEnabled());
  type("signPhoneValNum", "2");
  EXPECT_TRUE(control<BaseButton>("valPhoneNumBtn")->isEnabled());

  struct Local {
    const char* phone;
    const char* code;
    const char* overlay;
  };
  // The first row has a good code and a phone one digit short; the others have a good phone and
  // codes of five and seven digits, either side of the six required.
  const Local kLocal[] = {{"1391234567", "123456", "请检查手机格式"},
                          {kNewPhone, "12345", "请输入正确输入6位短信验证码"},
                          {kNewPhone, "1234567", "请输入正确输入6位短信验证码"}};
  for (const auto& c : kLocal) {
    SCOPED_TRACE(c.code);
    screen->signPhoneNum.lock()->setText(c.phone);
    screen->signPhoneValNum.lock()->setText(c.code);
    tap("valPhoneNumBtn");
    EXPECT_EQ(overlayText(), c.overlay);
    // The overlay is still up at 1.9 seconds; the 0.2 after it moves past two seconds before the
    // next case.
    pass(1.9);
    EXPECT_EQ(overlayText(), c.overlay);
    pass(0.2);
  }
  EXPECT_TRUE(received(kValidateSms).empty());

  struct Result {
    platform::Json reply;  // null: a failed request
    const char* overlay;
  };
  // -510 and -507 share one message, another refusal gets the general one, and a failed request is
  // told apart from both.
  const Result kResults[] = {{{{"ResultNo", -510}}, "验证码错误，请重新获取"},
                             {{{"ResultNo", -507}}, "验证码错误，请重新获取"},
                             {{{"ResultNo", 4}}, "注册异常"},
                             {nullptr, "请求失败，请检查网络"}};
  // A code must have been asked for first: without a ticket the verify button only answers
  // "请先获取短信验证码" and sends nothing.
  askForCode(kNewPhone);
  dismissWarning();
  screen->signPhoneValNum.lock()->setText("abcdef");
  for (const auto& c : kResults) {
    SCOPED_TRACE(c.overlay);
    // Held so that the title and the disabled button can be seen while the check is still on its
    // way.
    auto hold = answerHeld(kValidateSms, c.reply);
    tap("valPhoneNumBtn");
    ASSERT_TRUE(held(hold));
    EXPECT_EQ(barTitle(), "验证中...");
    EXPECT_FALSE(control<BaseButton>("valPhoneNumBtn")->isEnabled());
    hold.release();
    settle();
    EXPECT_EQ(overlayText(), c.overlay);
    EXPECT_EQ(barTitle(), "验证手机");
    EXPECT_TRUE(control<BaseButton>("valPhoneNumBtn")->isEnabled());
    EXPECT_EQ(top<SignValPhoneController>(), screen);
    dismissWarning();
  }
  // Six letters are sent as typed.
  EXPECT_EQ(received(kValidateSms).back()["Code"], "abcdef");
}

TEST_F(Registration, TheDetailsAreCheckedInOrderOnTheDevice) {
  auto details = reachDetails();
  ASSERT_TRUE(details);
  struct Case {
    const char* password;
    const char* again;
    const char* name;
    const char* answer;
    const char* overlay;
  };
  // Each row passes the checks before the one it fails. The first breaks the password, name and
  // answer rules together and must report the password. The lengths lie just outside the limits: 5
  // and 21 for the password, 4 and 21 for the name, 1 and 21 for the answer. The differing
  // passwords differ only in case. The last row is complete but for the question, so none may be
  // chosen before this loop.
  const Case kCases[] = {
      {"12345", "12345", "1234", "a", "请检查密码格式"},
      {"123456789012345678901", "123456789012345678901", "newbie", "答案", "请检查密码格式"},
      {"Newbie#2026", "newbie#2026", "newbie", "答案", "两次输入密码不同,请重新输入"},
      {"Newbie#2026", "Newbie#2026", "newb", "答案", "请检查用户名格式"},
      {"Newbie#2026", "Newbie#2026", "n23456789012345678901", "答案", "请检查用户名格式"},
      {"Newbie#2026", "Newbie#2026", "新来的用户", "答", "请正确输入密码提示问题答案"},
      {"Newbie#2026", "Newbie#2026", "新来的用户", "一二三四五六七八九十一二三四五六七八九十一", "请正确输入密码提示问题答案"},
      {"Newbie#2026", "Newbie#2026", "新来的用户", "答案", "请选择密码提示问题"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.overlay);
    fillDetails(c.password, c.again, c.name, c.answer);
    tap("finishBtn");
    EXPECT_EQ(overlayText(), c.overlay);
    pass(0.7);
    EXPECT_EQ(overlayText(), c.overlay);
    dismissWarning();
  }
  EXPECT_TRUE(received(kRegisterMethod).empty());

  // A cancelled picker keeps the question chosen before; return in the answer finishes.
  chooseQuestion(2);
  details->didSelectRowAtIndexPath(*details->tableView(), ui::IndexPath::indexPathForRow(0, 1));
  // Runs what is waiting without moving the clock, so the fade has not ended yet.
  runPending();
  EXPECT_TRUE(details->questionPickView.lock()->isHidden()) << "until its fade-in has ended";
  clock().advance(0.5);
  EXPECT_FALSE(details->questionPickView.lock()->isHidden());
  // Moves the wheel off row 2, so that keeping "您的职业是？" shows the cancel worked rather than that
  // nothing changed.
  details->questionPickView.lock()->spinToRow(0, 0);
  tap("QaCancleButton");
  runPending();
  EXPECT_FALSE(details->questionPickView.lock()->isHidden()) << "until its fade-out has ended";
  clock().advance(0.5);
  EXPECT_TRUE(details->questionPickView.lock()->isHidden());
  EXPECT_EQ(details->questionLabel.lock()->text(), "您的职业是？");
  details->answerTextField.lock()->becomeFirstResponder();
  std::string error;
  ASSERT_TRUE(details->answerTextField.lock()->pressReturn(&error)) << error;
  // The last case left valid passwords, name and answer in the form and lacked only the question,
  // now chosen, so this registration goes through.
  settle();
  EXPECT_TRUE(loggedInAs("新来的用户"));
}

TEST_F(Registration, ARefusedRegistrationKeepsTheForm) {
  auto details = reachDetails();
  ASSERT_TRUE(details);
  // "buyer01" is a name the marketplace already has, and everything else is valid, so only the
  // server can refuse it.
  fillDetails("Newbie#2026", "Newbie#2026", "buyer01", "答案");
  chooseQuestion(0);
  // Held so that the title shown during the request can be read before the refusal arrives.
  auto hold = holdNext(kRegisterMethod);
  tap("finishBtn");
  ASSERT_TRUE(held(hold));
  EXPECT_EQ(barTitle(), "设置中...");
  hold.release();
  settle();
  EXPECT_EQ(overlayText(), "该用户名已被使用");
  pass(1.4);
  EXPECT_EQ(overlayText(), "该用户名已被使用");
  EXPECT_EQ(barTitle(), "设置密码");
  EXPECT_TRUE(details->finishBtn.lock()->isEnabled());
  EXPECT_EQ(details->userName.lock()->text(), "buyer01");
  EXPECT_EQ(top<SignSetUserInfoController>(), details);
  dismissWarning();

  sim::Fault down;
  down.status = 3;
  marketplace->setFault(kRegisterMethod, down);
  // Sent again without refilling anything, which works only because the refusal kept the fields
  // and the question.
  tap("finishBtn");
  settle();
  EXPECT_EQ(overlayText(), "注册失败，请检查网络");
  // Neither the refusal nor the failed request may leave a user logged in.
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
}

}  // namespace
}  // namespace vorn::test
