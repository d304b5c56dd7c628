/*
 * Checks the payment panels, first each alone and then inside the sheet that switches between
 * them. The option panel compares the price with the balance, and the SMS and password panels
 * filter six digits and hand them on encoded under the key held by PaymentCodeKey. That key must
 * be stored before a code is confirmed, or the panel warns and hands nothing on. Time is moved by
 * hand through clock().advance(), and runPending() then runs what has fallen due, so delays,
 * countdowns and fades can be checked on both sides of their limits.
 */
#include <gtest/gtest.h>

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "foundation/HandleHelp.h"
#include "payment/panels/PamentOptionView.h"
#include "payment/panels/PaymentCodeKey.h"
#include "payment/panels/PaymentNibs.h"
#include "payment/panels/PaymentSecretView.h"
#include "payment/panels/PaymentSmsView.h"
#include "payment/records/PaymentInfoModel.h"
#include "payment/sheet/PaymentView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Json.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/core/Keychain.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

// The total is text and the balance a number, as the panel receives them. A validate type of 5
// leads to the password panel and 1 to the SMS panel.
std::shared_ptr<PaymentInfoModel> info(const char* total, double avail, long long validateType = 5) {
  auto model = std::make_shared<PaymentInfoModel>();
  model->TotalPrice = total;
  model->AvailMny = avail;
  model->ValidateType = validateType;
  model->Mobile = "138****0001";
  return model;
}

class PanelsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerPaymentNibs();
  }
  // Puts the panel under home's view, where its fields can take the keyboard. The caller gets a
  // shared pointer, but the view hierarchy holds the panel too.
  template <class T>
  std::shared_ptr<T> load(const char* nib) {
    auto panel = ui::Nib::loadFirst<T>(nib);
    EXPECT_TRUE(panel) << ui::Nib::lastError();
    home->view()->addSubview(panel);
    return panel;
  }
};

TEST_F(PanelsTest, TheOptionPanelComparesTheAmountWithTheBalance) {
  auto panel = load<PamentOptionView>("PamentOptionView");
  EXPECT_FALSE(panel->accountButton.lock()->isEnabled()) << "disabled until a record is shown";
  EXPECT_EQ(panel->separaLineH1, 0.5);
  // An equal balance is enough: 100.00 against 100.00 enables, 100.01 does not. The bytes EF BF BC
  // are U+FFFC in UTF-8, the character that holds the place of an attached view in the text, so it
  // ends the line just when the balance is short. The double nearest to 0.69 lies slightly below
  // it, so cutting its exact digits would show 0.68; the last case rules that out.
  const struct {
    const char* total;
    double avail;
    bool enabled;
    const char* line;
  } cases[] = {{"100.00", 100.00, true, "账户可用余额：100.00 元   "},
               {"100.01", 100.00, false, "账户可用余额：100.00 元   \xEF\xBF\xBC"},
               {"3.00", 7.5, true, "账户可用余额：7.50 元   "},
               // The balance is compared as it is and shown cut to the fen, never raised.
               {"12.35", 12.341, false, "账户可用余额：12.34 元   \xEF\xBF\xBC"},
               {"12.34", 12.341, true, "账户可用余额：12.34 元   "},
               {"0.69", 0.69, true, "账户可用余额：0.69 元   "}};
  // One panel serves all the cases, so switching between enough and short also shows that nothing
  // of the previous record stays behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    panel->setPayInfoModel(info(c.total, c.avail));
    EXPECT_EQ(panel->TotalPriceLabel.lock()->text(), c.total);
    EXPECT_EQ(panel->accountBalanceEnable, c.enabled);
    EXPECT_EQ(panel->accountButton.lock()->isEnabled(), c.enabled);
    EXPECT_EQ(panel->AvailMnyView.lock()->text(), c.line) << "a new record replaces the line";
    // The attached view must be there exactly when the button is disabled, and be gone again once
    // a later record has enough balance.
    EXPECT_EQ(panel->AvailMnyView.lock()->find("accountBalanceLower") != nullptr, !c.enabled);
  }
}

TEST_F(PanelsTest, SpinnersDisableBothChoicesUntilTheyStop) {
  auto panel = load<PamentOptionView>("PamentOptionView");
  auto account = panel->accountButton.lock();
  auto alipay = panel->aLiPayButton.lock();
  panel->setPayInfoModel(info("1.00", 10));
  panel->activityStartOrStop(true, PamentOptionView::kAliPay);
  EXPECT_FALSE(account->isEnabled());
  EXPECT_FALSE(alipay->isEnabled());
  EXPECT_TRUE(panel->aLiPayActivity.lock()->isAnimating());
  EXPECT_FALSE(panel->aLiPayActivity.lock()->isHidden());
  panel->activityStartOrStop(false, PamentOptionView::kAliPay);
  EXPECT_TRUE(account->isEnabled());
  EXPECT_TRUE(alipay->isEnabled());
  EXPECT_TRUE(panel->aLiPayActivity.lock()->isHidden());

  // 11.00 against 10 is short. Stopping the spinner must therefore restore the account button from
  // the comparison and not simply enable it.
  panel->setPayInfoModel(info("11.00", 10));
  panel->activityStartOrStop(true, PamentOptionView::kAccountBalance);
  panel->activityStartOrStop(false, PamentOptionView::kAccountBalance);
  EXPECT_FALSE(account->isEnabled()) << "a short balance stays disabled";
  EXPECT_TRUE(alipay->isEnabled());

  // Started and not stopped, so the buttons are checked while the choice is still in progress.
  panel->activityStartOrStop(true, PamentOptionView::kWeXinPay);
  EXPECT_FALSE(alipay->isEnabled()) << "224 changes the buttons";
  EXPECT_TRUE(panel->accountActivity.lock()->isHidden());
  EXPECT_TRUE(panel->aLiPayActivity.lock()->isHidden()) << "and shows no spinner";
}

TEST_F(PanelsTest, CodeFieldsTakeSixDigitsOnly) {
  auto sms = load<PaymentSmsView>("PaymentSmsView");
  auto secret = load<PaymentSecretView>("PaymentSecretView");
  // Both fields keep the same rules and differ only in the warning for a character that is not a
  // digit.
  const struct {
    std::shared_ptr<ui::TextField> field;
    const char* warning;
  } fields[] = {{sms->smsCodeTextField.lock(), "验证码输入有误"}, {secret->textField.lock(), "请正确输入支付密码"}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.warning);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.field->typeText("12");
    f.field->insertText("a");
    EXPECT_EQ(f.field->text(), "12");
    EXPECT_EQ(warning(), f.warning);
    // Cleared here so that the empty warning checked after the seventh key means that this key
    // raised none.
    dismissWarning();
    f.field->typeText("3456");
    f.field->insertText("7");
    EXPECT_EQ(f.field->text(), "123456") << "a seventh key is refused";
    EXPECT_EQ(warning(), "") << "without a message";
    // Taking the sixth digit can end editing, so the field needs the keyboard back before a
    // deletion can reach it.
    f.field->becomeFirstResponder();
    f.field->deleteBackward();
    EXPECT_EQ(f.field->text(), "12345") << "a deletion is taken";
    f.field->setText("");
    dismissWarning();
    // Focus is taken anew for each paste, because a full field may have given it up. A true result
    // only says that the paste was delivered; the filter may still have refused its text, as with
    // "9x".
    const auto paste = [&](const char* text) {
      f.field->becomeFirstResponder();
      EXPECT_TRUE(f.field->paste(text));
    };
    // Refused as a whole: the 9 is not kept although it is a digit.
    paste("9x");
    EXPECT_EQ(f.field->text(), "") << "a paste is filtered as typing is: every character";
    EXPECT_EQ(warning(), f.warning);
    dismissWarning();
    // Seven digits are not cut down to six. The two pastes of three that follow fit exactly and
    // are taken.
    paste("1234567");
    EXPECT_EQ(f.field->text(), "") << "nor may a paste overfill the field";
    paste("123");
    paste("456");
    EXPECT_EQ(f.field->text(), "123456");
    f.field->setText("");
    f.field->resignFirstResponder();
  }
}

TEST_F(PanelsTest, TheSmsPanelChecksTheLengthAndHandsOnTheProtectedCode) {
  auto sms = load<PaymentSmsView>("PaymentSmsView");
  std::vector<std::string> handed;
  sms->verifySmsCode = [&](const std::string& code) { handed.push_back(code); };
  PaymentCodeKey::store("key-one");
  auto field = sms->smsCodeTextField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  // Five digits neither hide the keyboard nor pass the button's length check, so the tap only
  // warns.
  field->typeText("12345");
  EXPECT_TRUE(field->isFirstResponder());
  sms->find<ui::Button>("verifyButton")->tap();
  EXPECT_EQ(warning(), "请正确输入验证码");
  EXPECT_TRUE(handed.empty());
  field->typeText("6");
  EXPECT_FALSE(field->isFirstResponder()) << "the sixth digit hides the keyboard";
  EXPECT_TRUE(handed.empty()) << "nothing is submitted before confirming";
  // Two taps under one key hand the code on twice; the panel does not hold back a repeated
  // confirmation.
  sms->find<ui::Button>("verifyButton")->tap();
  sms->find<ui::Button>("verifyButton")->tap();
  // The field still holds 123456. The third text differs because the key is read at the tap, not
  // once when the panel loads.
  PaymentCodeKey::store("key-two");
  sms->find<ui::Button>("verifyButton")->tap();
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_EQ(handed[0], HandleHelp::RCEncodingWithString("123456", "key-one").value());
  EXPECT_EQ(handed[0].size(), 8u);
  EXPECT_EQ(handed[0], handed[1]) << "the same key gives the same text";
  EXPECT_NE(handed[1], handed[2]) << "a new key a different one";
}

// A disk that will not take the keychain's write (a nearly full one): the key fetched protects the
// codes of this run all the same.
TEST_F(PanelsTest, AKeyTheKeychainCannotKeepServesThisRun) {
  auto secret = load<PaymentSecretView>("PaymentSecretView");
  std::vector<std::string> handed;
  secret->verifyAccountSecret = [&](const std::string& code) { handed.push_back(code); };
  {
    // The limit ends with this block. store() returns false as the keychain write fails, yet it
    // still keeps the key in memory, which is where the encoded code below gets it from.
    FileSizeLimit full(16);
    EXPECT_FALSE(PaymentCodeKey::store("key-one"));
  }
  EXPECT_TRUE(platform::Keychain::get(PaymentCodeKey::kName).empty()) << "not kept";
  auto field = secret->textField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  field->typeText("135790");
  clock().advance(0.1);
  runPending();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], HandleHelp::RCEncodingWithString("135790", "key-one").value());
}

// Without a key there is nothing to protect a code with: neither panel hands it on, and each says
// that the payment did not go rather than stay as it is.
TEST_F(PanelsTest, WithoutAKeyTheCodePanelsSayThePaymentDidNotGo) {
  // Both panels append to this one list, so a single check at the end covers them. No key is
  // stored in this test, and it depends on that.
  std::vector<std::string> handed;
  auto sms = load<PaymentSmsView>("PaymentSmsView");
  sms->verifySmsCode = [&](const std::string& code) { handed.push_back(code); };
  auto smsField = sms->smsCodeTextField.lock();
  ASSERT_TRUE(smsField->becomeFirstResponder());
  smsField->typeText("123456");
  sms->find<ui::Button>("verifyButton")->tap();
  EXPECT_EQ(warning(), "支付失败，请重新选择余额支付");
  // Both panels use the same text, so the first warning must go before the second one can prove
  // anything.
  dismissWarning();

  auto secret = load<PaymentSecretView>("PaymentSecretView");
  secret->verifyAccountSecret = [&](const std::string& code) { handed.push_back(code); };
  auto field = secret->textField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  field->typeText("135790");
  clock().advance(0.1);
  runPending();
  EXPECT_EQ(warning(), "支付失败，请重新选择余额支付");
  EXPECT_TRUE(handed.empty());
}

TEST_F(PanelsTest, TheResendCountdownRunsSixtySecondsAndAFailedSendResetsAtOnce) {
  auto sms = load<PaymentSmsView>("PaymentSmsView");
  int sends = 0;
  sms->sendSmsClick = [&] { ++sends; };
  auto send = sms->sendSmsButton.lock();
  // A tap disables the button and starts the spinner, and it stays so until the sender reports
  // back: startCountDownOfResetSendSms() after a sent code, resetSendSmsButton() after a failure.
  ASSERT_TRUE(send->tap());
  EXPECT_EQ(sends, 1);
  EXPECT_FALSE(send->isEnabled());
  EXPECT_TRUE(sms->sendSmsActivity.lock()->isAnimating());
  sms->startCountDownOfResetSendSms();
  // The first second is counted at once, so the title runs from 59 to 0. After 59 seconds it reads
  // 0 with the button still disabled, and the sixtieth second enables it.
  EXPECT_EQ(send->titleForState(ui::ControlStates::Disabled), "(59)秒");
  EXPECT_TRUE(sms->sendSmsActivity.lock()->isHidden());
  clock().advance(59);
  runPending();
  EXPECT_EQ(send->titleForState(ui::ControlStates::Disabled), "(0)秒");
  EXPECT_FALSE(send->isEnabled());
  clock().advance(1);
  runPending();
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(send->currentTitle(), "点击重新发送");
  EXPECT_EQ(send->titleColorForState(ui::ControlStates::Normal), ui::Color::rgba(1.0, 0.4, 0.0, 1.0));

  // The failed send: no countdown is started, so the disabled title keeps the 0 of the previous
  // run. A countdown begun by mistake would have put a higher number there.
  ASSERT_TRUE(send->tap());
  sms->resetSendSmsButton();
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(send->currentTitle(), "点击重新发送");
  clock().advance(2);
  runPending();
  EXPECT_EQ(send->titleForState(ui::ControlStates::Disabled), "(0)秒") << "no countdown ran";
}

TEST_F(PanelsTest, ThePasswordPanelSubmitsATenthOfASecondAfterTheSixthDigit) {
  auto secret = load<PaymentSecretView>("PaymentSecretView");
  std::vector<std::string> handed;
  secret->verifyAccountSecret = [&](const std::string& code) { handed.push_back(code); };
  PaymentCodeKey::store("key-one");
  auto field = secret->textField.lock();
  ASSERT_TRUE(field->becomeFirstResponder());
  field->typeText("13579");
  EXPECT_EQ(field->textLength(), 5);
  field->typeText("0");
  EXPECT_EQ(field->textLength(), 6);
  // 0.09 s is just short of the delay, and the further 0.02 s brings it to 0.11 s, just past it.
  clock().advance(0.09);
  runPending();
  EXPECT_TRUE(handed.empty());
  clock().advance(0.02);
  runPending();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], HandleHelp::RCEncodingWithString("135790", "key-one").value());
  EXPECT_FALSE(field->isFirstResponder());

  ASSERT_TRUE(field->becomeFirstResponder());
  // The six digits stay in the field after a submission. Going from six to five and back to six
  // starts a new delay, so correcting a digit needs no button.
  field->deleteBackward();
  field->typeText("0");
  clock().advance(0.1);
  runPending();
  EXPECT_EQ(handed.size(), 2u) << "deleting and typing again submits again";
}

// Holds the whole sheet with a record whose balance of 20 covers the price of 10.00. The sheet is
// built in code, so awakeFromNib() is called by hand, and it comes before the record is set.
class SheetPanelsTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    sheet = std::make_shared<PaymentView>(home->view()->bounds());
    sheet->awakeFromNib();
    home->view()->addSubview(sheet);
    sheet->setPayInfoModel(info("10.00", 20));
  }
  // The last subview is drawn in front, so this is the panel the user sees, or null while the
  // sheet is empty.
  std::shared_ptr<ui::View> top() const { return sheet->subviews().empty() ? nullptr : sheet->subviews().back(); }
  std::shared_ptr<PaymentView> sheet;
};

TEST_F(SheetPanelsTest, TheOptionPanelSpringsUpAndSpringsAgainWithoutFading) {
  ui::Animations::clearLog();
  sheet->showOptionView();
  EXPECT_EQ(top(), sheet->optionView);
  // The panel is 220 high and sits on the bottom edge of a 568 high sheet, so its top is at 348.
  // The frame already has its final value before the spring has run.
  EXPECT_EQ(sheet->optionView->frame(), (ui::Rect{0, 568 - 220, 320, 220}));
  ASSERT_EQ(ui::Animations::log().size(), 1u);
  const auto spring = ui::Animations::log().front();
  EXPECT_EQ(spring.kind, "spring");
  EXPECT_EQ(spring.duration, 1.0);
  EXPECT_EQ(spring.damping, 0.5);
  EXPECT_EQ(spring.velocity, 5.0);
  runPending();
  ui::Animations::clearLog();
  // Showing the panel that is already up must not add it twice or fade it out: one log entry, the
  // spring, and still one subview.
  sheet->showOptionView();
  ASSERT_EQ(ui::Animations::log().size(), 1u) << "nothing fades";
  EXPECT_EQ(sheet->subviews().size(), 1u);
}

TEST_F(SheetPanelsTest, OnlyValidateTypesOneAndFiveOpenAPanel) {
  sheet->showOptionView();
  finishAnimations();
  // 0 is neither of the two types that have a panel, so the option panel must stay in front.
  sheet->accountBalancePayStatus(0);
  finishAnimations();
  EXPECT_EQ(top(), sheet->optionView);
  sheet->accountBalancePayStatus(5);
  // runPending() leaves the fade unfinished, so both panels are still in the sheet;
  // finishAnimations() below completes it and the old panel is removed.
  runPending();
  EXPECT_EQ(top(), sheet->secretView);
  EXPECT_EQ(sheet->subviews().size(), 2u) << "the option panel fades out over 0.25 s";
  EXPECT_FALSE(sheet->secretView->textField.lock()->isFirstResponder()) << "until it has sprung up";
  finishAnimations();
  EXPECT_EQ(sheet->subviews().size(), 1u) << "the option panel faded out and left";
  EXPECT_TRUE(sheet->secretView->textField.lock()->isFirstResponder());

  sheet->showOptionView();
  finishAnimations();
  // 1 opens the SMS panel, which is centred (320 / 2 = 160, 568 / 2 = 284) where the password
  // panel stands on the bottom edge.
  sheet->accountBalancePayStatus(1);
  finishAnimations();
  EXPECT_EQ(top(), sheet->smsView);
  EXPECT_EQ(sheet->smsView->center(), (ui::Point{160, 284})) << "centred";
  EXPECT_EQ(sheet->subviews().size(), 1u);
}

TEST_F(SheetPanelsTest, TheKeyboardLiftsThePasswordPanelOntoItsTopEdge) {
  sheet->showOptionView();
  runPending();
  sheet->accountBalancePayStatus(5);
  runPending();
  runPending();
  // Takes the keyboard's top edge and lets it reach down to 568, so 352 means a height of 216 and
  // 568 means no height at all.
  const auto post = [](const char* name, double top) {
    platform::NotificationCenter::defaultCenter().post(
        name, platform::Value(platform::Json{
                  {ui::kKeyboardFrameEndUserInfoKey, {{"x", 0}, {"y", top}, {"width", 320}, {"height", 568 - top}}}}));
  };
  post(ui::kKeyboardWillShowNotification, 352);
  // The 200 high panel rests on the keyboard: 352 - 200 = 152. Once the keyboard hides, it returns
  // to the bottom edge at 568 - 200 = 368.
  EXPECT_EQ(sheet->secretView->frame(), (ui::Rect{0, 152, 320, 200}));
  post(ui::kKeyboardWillHideNotification, 568);
  runPending();
  EXPECT_EQ(sheet->secretView->frame(), (ui::Rect{0, 368, 320, 200}));

  sheet->accountBalancePayStatus(1);
  runPending();
  runPending();
  // The SMS panel moves only when the keyboard comes too close. With the keyboard's top at 400 the
  // centre stays; at 300 the panel is lifted until its bottom edge is at 300 - 30 = 270.
  const auto centre = sheet->smsView->center();
  post(ui::kKeyboardWillShowNotification, 400);
  EXPECT_EQ(sheet->smsView->center(), centre) << "a keyboard 168 points high leaves it";
  post(ui::kKeyboardWillShowNotification, 300);
  EXPECT_EQ(sheet->smsView->frame().maxY(), 270) << "30 points above the keyboard";
}

TEST_F(SheetPanelsTest, TheWeChatChoiceSaysItCannotBeUsedAndChangesNothingElse) {
  sheet->showOptionView();
  runPending();
  ui::Animations::clearLog();
  ASSERT_TRUE(sheet->optionView->find<ui::Button>("weXinPayButton")->tap());
  runPending();
  EXPECT_EQ(warning(), "暂不支持微信支付，请选择其他支付方式");
  EXPECT_EQ(top(), sheet->optionView);
  // Starting the spinner state for this choice would disable the button, so finding it enabled
  // shows that the tap left the panel ready for another choice.
  EXPECT_TRUE(sheet->optionView->aLiPayButton.lock()->isEnabled());
}

}  // namespace
}  // namespace vorn::test
