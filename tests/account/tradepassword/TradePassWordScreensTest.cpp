/*
 * Plays a user through the trade-password screens: the six-digit entry, the SMS check that leads
 * to it and the menu that opens either. Keystrokes go in through the real fields, settle() lets
 * the simulated server answer, and the tests then read the prompt, the overlay text, the requests
 * received and whether the flow is still open. Waiting is done by moving the test clock and
 * calling runPending(), since a timed change shows after both. An entry of type 0 asks for the old
 * password first, while type 1 starts with a token already in hand.
 */
#include <memory>
#include <string>

#include "account/SecurityTest.h"
#include "account/security/SecurityScenes.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/tradepassword/TradePassWordManagerController.h"
#include "account/tradepassword/TradePassWordValPhoneNumController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "sim/methods/SecurityMethods.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

// Both the SMS code and the old password are judged by this one method, so an answer canned for it
// reaches either screen.
constexpr const char* kCheck = "zamet.security.checkpasswordforapp.post";
constexpr const char* kLockTime = "zamet.security.locktime.get";
constexpr const char* kSend = "zamet.security.paypasswordsend.post";

class TradePassWordScreensTest : public SecurityTest {
 protected:
  void SetUp() override {
    SecurityTest::SetUp();
    registerSecurityScenes();
    registerStandInScenes();  // the login the coordinator presents once the login ends
  }

  // The entry screen in a flow of its own, as the user centre or the menu shows it.
  std::shared_ptr<SetTradePassWordControllerViewController> openEntry(long long type, const std::string& token = "") {
    auto entry = std::dynamic_pointer_cast<SetTradePassWordControllerViewController>(
        ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier(
            "SetTradePassWordControllerViewController"));
    // Type and token are set before the screen is presented, because the first prompt already
    // depends on the type; settle() then lets the requests made on opening finish.
    entry->type = type;
    entry->valToken = token;
    present(entry);
    settle();
    return entry;
  }
  // Types six digits into the entry (each keystroke through the field's owner) and lets the
  // server answer.
  void enter(SetTradePassWordControllerViewController& entry, const std::string& digits) {
    // A fatal assertion here ends only this helper, and the calling test goes on with its next
    // line.
    ASSERT_TRUE(entry.inputTextFeild->isFirstResponder()) << "the entry takes no keys now";
    ASSERT_TRUE(entry.inputTextFeild->typeText(digits));
    settle();
  }
  static void tapNext(TradePassWordValPhoneNumController& check) {
    auto next = check.view()->find<ui::Button>("nextBtn");
    ASSERT_TRUE(next);
    std::string error;
    ASSERT_TRUE(next->tap(&error)) << error;
  }
  std::string message(SetTradePassWordControllerViewController& entry) { return entry.messageLabel->text(); }
  // Whether the server now takes this trade password.
  bool serverTakes(const std::string& password) {
    // A refusal counts as a miss at the server, where the fifth one locks the password. An empty
    // ResultNo is ruled out separately, since it could otherwise pass for the accepting 0.
    auto check = NetRestDoBaseModel::create<NetTradePassWordValSMSModel>();
    check->pamaToken = token();
    run(check, NetTradePassWordValSMSModel::getPamaDictWithValType(1, password));
    return check->ResultNo.intValue() == 0 && !check->ResultNo.isNil();
  }
};

TEST_F(TradePassWordScreensTest, ChangingTakesTheOldPasswordThenTheNewOneTwice) {
  logIn("10001");
  auto entry = openEntry(0);
  EXPECT_EQ(message(*entry), "请输入原支付密码");
  EXPECT_EQ(entry->inputTextFeild->converView->center().x, entry->view()->bounds().size.width / 2);

  // The marketplace already knows 135790 as the password of 10001. Accepting it fills valToken and
  // empties the field, which holds six digits at most, for the next round.
  enter(*entry, "135790");
  EXPECT_EQ(message(*entry), "请输入新的支付密码");
  EXPECT_EQ(entry->oldTradePassWord, "135790");
  EXPECT_FALSE(entry->valToken.empty());
  EXPECT_EQ(entry->inputTextFeild->text(), "");
  EXPECT_EQ(entry->inputTextFeild->textLength(), 0);

  enter(*entry, "246810");
  EXPECT_EQ(message(*entry), "请再次输入");
  enter(*entry, "246810");
  EXPECT_EQ(message(*entry), "设置成功！");
  EXPECT_EQ(entry->messageLabel->textColor(), ui::Color::greenColor());
  // Closing hangs on the end of the pulse animation and not on pending work, so runPending() alone
  // leaves the flow open.
  runPending();
  EXPECT_TRUE(flow()) << "the message pulses first";
  finishAnimations();
  EXPECT_FALSE(flow()) << "success closes the whole flow";
  EXPECT_EQ(events().back(), "TradePassWordResetSuccess");
  EXPECT_TRUE(serverTakes("246810"));
}

TEST_F(TradePassWordScreensTest, AMismatchedRepeatStartsOverFromWhereEachModeBegins) {
  logIn("10001");
  auto change = openEntry(0);
  enter(*change, "135790");
  enter(*change, "111111");
  enter(*change, "222222");
  EXPECT_EQ(message(*change), "两次输入不一致，请重新输入原密码进行设置");
  EXPECT_EQ(change->messageLabel->textColor(), ui::Color::redColor());
  EXPECT_TRUE(animated("shake"));
  EXPECT_TRUE(change->oldTradePassWord.empty());
  EXPECT_TRUE(change->currentPassWord.empty());
  // The message stays for a second and a half: 1.4 seconds is still too early, and 0.2 more makes
  // 1.6.
  clock().advance(1.4);
  runPending();
  EXPECT_EQ(message(*change), "两次输入不一致，请重新输入原密码进行设置");
  clock().advance(0.2);
  runPending();
  EXPECT_EQ(message(*change), "请输入原支付密码");
  enter(*change, "135790");
  EXPECT_EQ(message(*change), "请输入新的支付密码") << "the old password is asked for again";
  change->dismissViewControllerAnimated(false);
  runPending();

  auto first = openEntry(1, "some-token");
  EXPECT_EQ(message(*first), "请输入新的支付密码");
  enter(*first, "111111");
  enter(*first, "222222");
  EXPECT_EQ(message(*first), "两次输入不一致");
  clock().advance(1.5);
  runPending();
  EXPECT_EQ(message(*first), "请输入支付密码");
  EXPECT_TRUE(first->currentPassWord.empty());
  // A log with entries shows that requests were recorded, so the empty list below means the
  // unequal pair was not sent.
  EXPECT_TRUE(marketplace->requestLog().size() > 0);
  EXPECT_TRUE(received("zamet.security.setpasswordforapp.post").empty());
}

TEST_F(TradePassWordScreensTest, TheEntryTakesDigitsOnlyAndAtMostSix) {
  logIn("10001");
  auto entry = openEntry(1, "some-token");
  auto field = entry->inputTextFeild;
  ASSERT_TRUE(field->typeText("a12x３"));  // a full-width digit is no digit
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(field->textLength(), 2);
  ASSERT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->textLength(), 1);
  // A paste that does not fit is refused whole, not cut: one digit plus seven would make eight.
  // One plus five gives six and completes the entry.
  ASSERT_TRUE(field->paste("1234567"));
  EXPECT_EQ(field->text(), "1");
  ASSERT_TRUE(field->paste("23456"));
  EXPECT_EQ(entry->currentPassWord, "123456") << "six digits however they came";
}

TEST_F(TradePassWordScreensTest, ALockCountsDownOneSecondAtATimeThenAsksForTheOldPassword) {
  logIn("10001");
  // The lock time is fetched as the screen opens, so the answer has to be canned before.
  answer(kLockTime, 30);
  auto entry = openEntry(0);
  EXPECT_FALSE(entry->inputTextFeild->isUserInteractionEnabled());
  EXPECT_FALSE(entry->inputTextFeild->isFirstResponder());
  // The first second is taken off at once, so 30 shows as 29. One second later it is 28, after 28
  // more it is 0, and the next tick, 30 seconds in, unlocks the field.
  EXPECT_EQ(message(*entry), "错误次数过多,请29s后再试");
  clock().advance(1);
  runPending();
  EXPECT_EQ(message(*entry), "错误次数过多,请28s后再试");
  clock().advance(28);
  runPending();
  EXPECT_EQ(message(*entry), "错误次数过多,请0s后再试");
  EXPECT_FALSE(entry->inputTextFeild->isUserInteractionEnabled());
  clock().advance(1);
  runPending();
  EXPECT_EQ(message(*entry), "请输入原支付密码");
  EXPECT_TRUE(entry->inputTextFeild->isUserInteractionEnabled());
  EXPECT_TRUE(entry->inputTextFeild->isFirstResponder());
}

TEST_F(TradePassWordScreensTest, ARefusedOldPasswordLocksWithANumberOrShowsTheReason) {
  logIn("10001");
  auto entry = openEntry(0);
  // A bare number as the description means a lock of that many seconds, shown as 119 straight
  // away. A sentence, as in the next answer, goes to the overlay and lets the user try again after
  // 1.5 seconds.
  answer(kCheck, {{"ResultNo", 3}, {"ResultDescription", "120"}});
  enter(*entry, "000000");
  EXPECT_EQ(message(*entry), "错误次数过多,请119s后再试");
  EXPECT_EQ(entry->inputTextFeild->text(), "");
  EXPECT_FALSE(entry->inputTextFeild->isUserInteractionEnabled());
  EXPECT_FALSE(entry->inputTextFeild->isFirstResponder());
  clock().advance(120);
  runPending();
  EXPECT_EQ(message(*entry), "请输入原支付密码");

  answer(kCheck, {{"ResultNo", 1}, {"ResultDescription", "支付密码错误，您还可以输入4次"}});
  enter(*entry, "000000");
  EXPECT_EQ(overlayText(), "支付密码错误，您还可以输入4次");
  EXPECT_EQ(message(*entry), "原密码不正确");
  EXPECT_EQ(entry->inputTextFeild->text(), "");
  clock().advance(1.5);
  runPending();
  EXPECT_EQ(overlayText(), "");
  EXPECT_EQ(message(*entry), "请输入原支付密码");

  marketplace->clearFaults();
  // A 500 is no verdict on the password, so the screen gives up instead of asking again.
  sim::Fault down;
  down.httpStatus = 500;
  marketplace->setFault(kCheck, down);
  enter(*entry, "000000");
  EXPECT_EQ(overlayText(), "网络连接失败，请查看网络");
  runPending();
  EXPECT_FALSE(flow()) << "a failed check closes the flow";
}

TEST_F(TradePassWordScreensTest, AFailedLockTimeRequestOrALostLoginClosesTheFlow) {
  logIn("10001");
  answer(kLockTime, nullptr, 3);
  openEntry(0);
  EXPECT_EQ(overlayText(), "网络连接失败，请检查网络");
  EXPECT_FALSE(flow());

  marketplace->clearFaults();
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  home->dismissViewControllerAnimated(false);  // the login the logout brought
  runPending();
  openEntry(1, "t");
  EXPECT_FALSE(flow()) << "nobody is logged in";
}

TEST_F(TradePassWordScreensTest, TheSmsCheckLeadsToAFirstPasswordWithTheServersToken) {
  logIn("10002");
  auto check = std::dynamic_pointer_cast<TradePassWordValPhoneNumController>(
      ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier(
          "TradePassWordValPhoneNumController"));
  present(check);
  EXPECT_TRUE(check->smsCodeTextField->isFirstResponder());
  EXPECT_TRUE(received(kSend).empty()) << "no SMS before it is asked for";
  ASSERT_TRUE(check->smsCodeTextField->typeText("a"));
  EXPECT_EQ(check->smsCodeTextField->text(), "");

  // An empty code is stopped on the screen itself, without a request.
  tapNext(*check);
  EXPECT_EQ(overlayText(), "短信验证码不能为空");
  EXPECT_TRUE(received(kCheck).empty());

  ASSERT_TRUE(check->valBtn->tap());
  EXPECT_FALSE(check->valBtn->isEnabled());
  settle();
  EXPECT_EQ(overlayText(), "短信已发送请注意查收，十五分钟内有效");
  EXPECT_EQ(check->valBtn->currentTitle(), "60秒");
  // Stopping at half seconds keeps clear of the ticks: 59 have passed at 59.5, leaving 1, and at
  // 60.5 the sixtieth has freed the button.
  clock().advance(59.5);
  runPending();
  EXPECT_EQ(check->valBtn->currentTitle(), "1秒");
  EXPECT_FALSE(check->valBtn->isEnabled());
  clock().advance(1);
  runPending();
  EXPECT_TRUE(check->valBtn->isEnabled());
  EXPECT_EQ(check->valBtn->currentTitle(), "重新获取");

  const std::string code = sim::lastTradePasswordSmsCode(*marketplace, "10002");
  ASSERT_TRUE(check->smsCodeTextField->typeText("1234"));
  tapNext(*check);
  settle();
  EXPECT_EQ(received(kCheck).size(), 1u) << "a short code still goes to the server";
  EXPECT_EQ(overlayText(), "短信验证码错误或已过期");
  EXPECT_EQ(top(), check);

  // Typing appends, so the rejected 1234 is cleared first.
  check->smsCodeTextField->setText("");
  ASSERT_TRUE(check->smsCodeTextField->typeText(code));
  tapNext(*check);
  settle();
  // The top screen is now an entry that the check screen opened itself, handing over type 1 and
  // the token from the reply.
  auto entry = std::dynamic_pointer_cast<SetTradePassWordControllerViewController>(top());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type, 1);
  EXPECT_FALSE(entry->valToken.empty());
  enter(*entry, "975310");
  enter(*entry, "975310");
  finishAnimations();
  EXPECT_FALSE(flow());
  EXPECT_TRUE(serverTakes("975310"));
}

TEST_F(TradePassWordScreensTest, ARefusedOrFailedSmsSendEnablesTheButtonAgainAtOnce) {
  logIn("10002");
  auto check = std::make_shared<TradePassWordValPhoneNumController>();
  present(check);
  // Neither a refusal nor a lost connection leaves the button in its 60-second wait; the refusal
  // shows the server's own words and the lost connection a fixed text.
  answer(kSend, {{"ResultNo", 2}, {"ResultDescription", "发送过于频繁"}});
  ASSERT_TRUE(check->valBtn->tap());
  settle();
  EXPECT_TRUE(check->valBtn->isEnabled());
  EXPECT_EQ(overlayText(), "发送过于频繁");

  sim::Fault down;
  down.dropConnection = true;
  marketplace->setFault(kSend, down);
  ASSERT_TRUE(check->valBtn->tap());
  settle();
  EXPECT_TRUE(check->valBtn->isEnabled());
  EXPECT_EQ(overlayText(), "网络异常，请检查网络");
}

TEST_F(TradePassWordScreensTest, TheMenuChangesOrReplacesAForgottenPassword) {
  logIn("10001");
  auto menu = std::make_shared<TradePassWordManagerController>();
  present(menu);
  ASSERT_TRUE(menu->tableView()->tapRow({0, 0}));
  runPending();
  auto entry = std::dynamic_pointer_cast<SetTradePassWordControllerViewController>(top());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type, 0);
  EXPECT_EQ(events().back(), "TradePassWordReset");
  // The entry's opening requests finish before it is popped back to the menu.
  settle();
  flow()->popViewControllerAnimated(false);
  ASSERT_TRUE(menu->tableView()->tapRow({1, 0}));
  runPending();
  EXPECT_TRUE(std::dynamic_pointer_cast<TradePassWordValPhoneNumController>(top()));
  EXPECT_EQ(events().back(), "TradePassWordForgetSet");
}

}  // namespace
}  // namespace vorn::test
