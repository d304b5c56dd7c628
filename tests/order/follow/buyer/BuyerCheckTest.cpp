/*
 * Drives the check of a buyer's identity, presented over a home screen. Replies about the trade
 * password decide whether a password panel or an SMS panel comes up; a full password is sent for
 * checking once its panel has slid out, and a success reaches the delegate after the check has
 * closed. Answers must be set before the check is opened, as it starts asking shortly after
 * loading. Time is simulated, so the order of advancing the clock, settling and finishing the
 * animations decides what has already happened at each expectation.
 */
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "order/follow/OrderFollowTest.h"
#include "order/follow/buyer/OrderCheckBuyerInfoController.h"
#include "order/follow/buyer/OrderCheckBuyerSecretView.h"
#include "order/follow/buyer/OrderCheckBuyerSmsView.h"
#include "order/follow/buyer/OrderCheckBuyerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"

namespace vorn::test {
namespace {

using platform::Json;

constexpr const char* kSetting = "zamet.security.issetpasswordforappbasic.get";
constexpr const char* kLockTime = "zamet.security.locktime.get";
constexpr const char* kVerify = "zamet.security.checkpasswordforapp.post";
constexpr const char* kSendSms = "zamet.security.paypasswordsend.post";

class BuyerCheckTest : public OrderFollowTest {
 protected:
  // Stands in for the screen that asked for the check. Besides counting the calls, it notes
  // whether the home screen had already lost its presented screen when the call came; a home
  // screen that no longer exists counts as not dismissed.
  struct Told : OrderCheckBuyerInfoDelegate {
    int times = 0;
    bool dismissedFirst = false;
    std::weak_ptr<ui::ViewController> home;
    void validateIdentitySuccess() override {
      ++times;
      auto root = home.lock();
      dismissedFirst = root && !root->presentedViewController();
    }
  };

  // The delegate and its home screen are set before the check is presented, so that even an early
  // result would be recorded. On return the panel, if one came, is fully up.
  std::shared_ptr<OrderCheckBuyerInfoController> open() {
    auto check = ui::Storyboard::storyboardWithName("Order")->instantiate<OrderCheckBuyerInfoController>(
        "OrderCheckBuyerInfoController");
    EXPECT_TRUE(check) << ui::Storyboard::lastError();
    told->home = home;
    check->delegate = told;
    home->presentViewController(check, false);
    runPending();
    clock().advance(0.25);  // the first question goes a moment after loading
    settle();
    // The screen dims, then the panel springs up and its field takes the keyboard.
    finishAnimations();
    settle();
    return check;
  }
  // The panel is taken to be the host's last subview. The result is null when the host has gone or
  // holds nothing, which callers assert against.
  static std::shared_ptr<ui::View> shownPanel(OrderCheckBuyerInfoController& check) {
    auto host = check.checkBuyerView.lock();
    return host && !host->subviews().empty() ? host->subviews().back() : nullptr;
  }

  // Held by the fixture, so the count runs on over all the checks that one test opens.
  std::shared_ptr<Told> told = std::make_shared<Told>();
};

TEST_F(BuyerCheckTest, ThePanelFollowsTheTradePasswordSettings) {
  logIn();
  // A false passwordPanel means the SMS panel. The lock time is asked for only when a trade
  // password exists, hence 0 requests in the first case; a lock time of 1800 rules the password
  // out and leads to the SMS panel too.
  struct Case {
    const char* name;
    Json hasPassword;
    Json lockTime;
    bool passwordPanel;
    std::size_t lockTimeAsks;
  };
  const Case cases[] = {
      {"no trade password", false, 0, false, 0},
      {"a password that may be used", true, 0, true, 1},
      {"a locked password", true, 1800, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the requests of earlier cases would be counted as well, and the last case would
    // find two lock time requests instead of one.
    marketplace->clearRequestLog();
    answer(kSetting, c.hasPassword);
    answer(kLockTime, c.lockTime);
    auto check = open();
    auto panel = shownPanel(*check);
    ASSERT_TRUE(panel);
    // Both kinds are checked, so a panel of some third kind fails as well.
    EXPECT_EQ(std::dynamic_pointer_cast<OrderCheckBuyerSecretView>(panel) != nullptr, c.passwordPanel);
    EXPECT_EQ(std::dynamic_pointer_cast<OrderCheckBuyerSmsView>(panel) != nullptr, !c.passwordPanel);
    // Up from the bottom edge with the keyboard for its field.
    auto field = c.passwordPanel ? std::static_pointer_cast<ui::View>(
                                       std::dynamic_pointer_cast<OrderCheckBuyerSecretView>(panel)->textField.lock())
                                 : std::static_pointer_cast<ui::View>(
                                       std::dynamic_pointer_cast<OrderCheckBuyerSmsView>(panel)->smsCodeTextField.lock());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_LT(panel->frame().maxY(), check->view()->bounds().height());
    EXPECT_EQ(received(kLockTime).size(), c.lockTimeAsks);
    // Closing it tells nobody.
    check->gestureClick();
    settle();
    finishAnimations();  // the panel slides down, the dimming goes
    EXPECT_FALSE(home->presentedViewController());
  }
  // Checked after the loop, so it covers all three closings.
  EXPECT_EQ(told->times, 0);
}

TEST_F(BuyerCheckTest, ARejectedCodeStartsOverAndARightOneTellsTheDelegateAfterClosing) {
  logIn();
  answer(kSetting, true);
  answer(kLockTime, 0);
  // A refusal without a description, so the warning below is the app's own text.
  answer(kVerify, {{"ResultNo", 1}, {"ResultDescription", ""}});
  auto check = open();
  auto secret = std::dynamic_pointer_cast<OrderCheckBuyerSecretView>(shownPanel(*check));
  ASSERT_TRUE(secret);
  auto field = secret->textField.lock();
  field->insertText("a");  // digits only
  EXPECT_EQ(field->text(), "");
  ASSERT_TRUE(field->typeText("123456"));
  field->insertText("7");  // full
  EXPECT_EQ(field->text(), "123456");
  clock().advance(0.1);
  settle();
  EXPECT_TRUE(received(kVerify).empty()) << "asked once the panel has slid out and the dimming gone";
  finishAnimations();
  settle();
  ASSERT_EQ(received(kVerify).size(), 1u);
  EXPECT_EQ(received(kVerify)[0]["ValidateMethod"], 1);
  EXPECT_EQ(warning(), "支付密码验证失败");
  EXPECT_EQ(received(kSetting).size(), 2u);  // the check started over
  finishAnimations();
  settle();
  // The panel is looked up again, because starting over puts up a new one with an empty field.
  auto fresh = std::dynamic_pointer_cast<OrderCheckBuyerSecretView>(shownPanel(*check));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->textField.lock()->text(), "");

  // The new answer is in place before the last digit is typed, as a full field sets the check
  // going.
  answer(kVerify, {{"ResultNo", 0}});
  fresh->textField.lock()->typeText("654321");
  clock().advance(0.1);
  settle();
  EXPECT_EQ(told->times, 0) << "the code is checked once the panel has slid out";
  // The first call ends the panel's slide and lets the request go out, settling brings its answer,
  // and the second call ends the closing of the check, after which the delegate has been told.
  finishAnimations();
  settle();
  finishAnimations();
  EXPECT_EQ(told->times, 1);
  EXPECT_TRUE(told->dismissedFirst);
}

TEST_F(BuyerCheckTest, AFailedSettingRequestClosesTheCheck) {
  logIn();
  // The refused request is the first one the check makes, so it closes by itself without showing a
  // panel and without telling the delegate.
  sim::Fault refusal;
  refusal.status = 3;
  marketplace->setFault(kSetting, refusal);
  open();
  EXPECT_FALSE(home->presentedViewController());
  EXPECT_EQ(told->times, 0);
}

TEST_F(BuyerCheckTest, TheSmsPanelSendsCountsDownAndChecksTheCodeLength) {
  logIn();
  answer(kSetting, false);
  answer(kSendSms, {{"ResultNo", 0}});
  auto check = open();
  auto sms = std::dynamic_pointer_cast<OrderCheckBuyerSmsView>(shownPanel(*check));
  ASSERT_TRUE(sms);
  auto button = sms->sendSmsButton.lock();
  button->tap();
  settle();
  EXPECT_EQ(warning(), "短信已发送请注意查收，十五分钟内有效");
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->titleForState(ui::ControlStates::Disabled), "59");
  // The count starts at 59, so 59 steps of a second bring it to 0 with the button still disabled;
  // it takes the sixtieth step to enable it again.
  for (int i = 0; i < 59; ++i) {
    clock().advance(1);
    runPending();
  }
  EXPECT_EQ(button->titleForState(ui::ControlStates::Disabled), "0");
  clock().advance(1);
  runPending();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "重新发送");

  // The earlier warning is dismissed so that the next expectation reads the new one.
  dismissWarning();
  // A failed sending starts no countdown: the button stays enabled for another try.
  answer(kSendSms, {{"ResultNo", 3}, {"ResultDescription", ""}});
  button->tap();
  settle();
  EXPECT_EQ(warning(), "短信验证码获取失败，请重新发送");
  EXPECT_TRUE(button->isEnabled());

  dismissWarning();
  auto field = sms->smsCodeTextField.lock();
  // Five digits are too few, so pressing return gives a warning and sends no request.
  field->typeText("12345");
  field->pressReturn();
  EXPECT_EQ(warning(), "请输入验证码完成验证");
  EXPECT_TRUE(received(kVerify).empty());
}

}  // namespace
}  // namespace vorn::test
