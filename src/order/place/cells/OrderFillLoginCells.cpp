/*
 * Lets a buyer without a login prove a phone number by SMS from inside the order form. One row
 * takes the number and has a code sent, the other takes the code; they do not call each other but
 * meet in the OrderConfigModel they share, where the number, the token of the send and the typed
 * code wait for the form's own login step. A press of the send button disables it, and it comes
 * back through the countdown or through forgetCode. Two notifications reach both rows: one closes
 * the keyboard, the other drops the code.
 */
#include "order/place/cells/OrderFillLoginCells.h"

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "account/requests/NetQuickLoginSendSMSModel.h"
#include "net/ScreenRequests.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf16.h"

namespace vorn {

namespace {

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

}  // namespace

OrderFillLoginMobileCell::OrderFillLoginMobileCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  // Ends 10 points before the button: 15 + (width - 140) = width - 125, and the button starts at
  // width - 115.
  auto field = std::make_shared<ui::TextField>(ui::Rect(15, 9, width - 140, 30));
  field->setName("mobileTextField");
  field->setPlaceholder("请输入手机号");
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  field->addTarget(this, &OrderFillLoginMobileCell::mobileTextFieldChanged, ui::ControlEvent::EditingChanged);
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setFrame(ui::Rect(width - 115, 9, 100, 30));
  button->setName("sendSmsButton");
  button->setTitle("获取验证码");
  button->setTitleColor(ui::Color::rgb255(255, 102, 0));
  button->addTarget(this, &OrderFillLoginMobileCell::sendSmsButtonClick, ui::ControlEvent::TouchUpInside);
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  spinner->setName("sendSmsActivity");
  // Centred on the button: width - 75 + 10 and width - 115 + 50 are both width - 65; downwards, 14
  // + 10 and 9 + 15 are both 24.
  spinner->setFrame(ui::Rect(width - 75, 14, 20, 20));
  spinner->stopAnimating();
  spinner->setHidden(true);
  contentView()->addSubview(field);
  contentView()->addSubview(button);
  contentView()->addSubview(spinner);
  mobileTextField = field;
  sendSmsButton = button;
  sendSmsActivity = spinner;
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both handlers hold a bare `this`, which is why the destructor has to unregister them.
  center.addObserver(this, kOrderFillLoginTextFieldResign, [this](const platform::Notification&) { hiddenKeyboard(); });
  // Rows of another record hear this notification too; comparing the record keeps their code.
  center.addObserver(this, kOrderFillLoginCodeDropped, [this](const platform::Notification& note) {
    if (model && note.object == model) forgetCode();
  });
}

OrderFillLoginMobileCell::~OrderFillLoginMobileCell() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void OrderFillLoginMobileCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  auto field = mobileTextField.lock();
  if (!field) return;
  // The delegate is set here and not in the constructor, where shared_from_this() does not work
  // yet.
  if (auto self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this())) field->setDelegate(self);
}

void OrderFillLoginMobileCell::mobileTextFieldChanged() {
  auto field = mobileTextField.lock();
  if (!field || !model) return;
  // The record still has the text from before this edit, which tells typing from deleting: 12
  // units stored and 13 in the field is typing, 13 stored and 12 in the field is deleting. The
  // comparison comes before orderFillPhoneTyped, which is handed the field itself.
  const std::string stored = model->loginMoblieNumber.stringValue();
  const bool typed = !field->text().empty() && ui::utf16::length(field->text()) >= ui::utf16::length(stored);
  const std::string text = orderFillPhoneTyped(*field, stored);
  model->loginMoblieNumber = text;
  // The warning waits until the number is full, and it does not come up while the user deletes.
  if (typed && ui::utf16::length(text) == 13 && !HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(text)))
    warn("手机号码格式不对");
}

// The range is not looked at: with 13 units in the field, typing over a selection is refused just
// like an added digit.
bool OrderFillLoginMobileCell::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                            const std::string& replacementString) {
  // A full number takes only deletions.
  return ui::utf16::length(textField.text()) < 13 || replacementString.empty();
}

// The length is tested before the number itself, so a half-typed number gets its own warning. No
// request starts until both tests pass.
void OrderFillLoginMobileCell::sendSmsButtonClick() {
  hiddenKeyboard();
  if (!model) return;
  const std::string text = model->loginMoblieNumber.stringValue();
  if (ui::utf16::length(text) != 13) {
    warn("请输入正确手机号码");
    return;
  }
  if (!HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(text))) {
    warn("手机号码格式不对");
    return;
  }
  if (auto button = sendSmsButton.lock()) {
    // Disabled until countDown ends or forgetCode runs, so that a second press cannot start a
    // second send. The empty title makes room for the spinner.
    button->setEnabled(false);
    button->setTitle("", ui::ControlStates::Normal);
  }
  startSendSmsActivity();
  getQuickLoginSMSCode();
}

void OrderFillLoginMobileCell::getQuickLoginSMSCode() {
  if (!model) return;
  const std::string number = OperationHelp::getMobleNumber(model->loginMoblieNumber.stringValue());
  auto request = NetRestDoBaseModel::create<NetQuickLoginSendSMSModel>();
  platform::Value params;
  // A resend needs both a token and the number the last accepted reply named. With a changed
  // number the old token is cleared before the send, so a failed send cannot leave it beside the
  // new number.
  const bool resend = !model->loginSmsToken.stringValue().empty() && model->phoneNumberTemp.stringValue() == number;
  if (resend) {
    // A resend goes by the token alone; the number is passed empty.
    params = request->getPamaDictWithMobileNum("", true, model->loginSmsToken.stringValue());
  } else {
    model->loginSmsToken = {};
    params = request->getPamaDictWithMobileNum(number, false, "");
  }
  // The code, and the token that comes with it, belong to this number.
  model->loginSmsNumber = number;
  request->ReTryCount = 2;
  // Kept so that forgetCode can cancel it.
  sendRequest_ = request;
  // The reply is written into the record the send was made for, even if the row shows another one
  // by then.
  auto record = model;
  startGuardedRequest(
      *this, request, params,
      [record](OrderFillLoginMobileCell& self, const auto& request) {
        // A later send may have taken this place, and that one must stay cancellable.
        if (self.sendRequest_ == request) self.sendRequest_.reset();
        self.stopSendSmsActivity();
        if (request->ResultNo.intValue() != 0) {
          // A refusal also voids a token used for a resend, so the next press sends the number
          // afresh.
          record->loginSmsToken = {};
          if (!request->ResultDescription.stringValue().empty()) warn(request->ResultDescription.stringValue());
          self.countDown(0);
        } else {
          // These two together turn the next press into a resend, as long as the number stays the
          // same.
          record->phoneNumberTemp = request->mobilePhone;
          record->loginSmsToken = request->Token;
          warn("短信验证码已发送,有效期15分钟!");
          self.countDown(kResendSeconds);
        }
      },
      [](OrderFillLoginMobileCell& self, const auto& request) {
        // The token is left alone here: after a failed resend, the next press with the same number
        // tries that token again.
        if (self.sendRequest_ == request) self.sendRequest_.reset();
        self.stopSendSmsActivity();
        self.countDown(0);
      });
}

// Takes the row back to its state before the first send. The button is set here by hand, with its
// first title and not the one for sending again, and it is enabled even in the middle of a count.
void OrderFillLoginMobileCell::forgetCode() {
  // Cancelled, the send calls back no more: no token of the dropped number comes back.
  if (sendRequest_) sendRequest_->cancleOperation();
  sendRequest_.reset();
  resend_.stop();
  stopSendSmsActivity();
  if (auto button = sendSmsButton.lock()) {
    button->setEnabled(true);
    button->setTitle("获取验证码", ui::ControlStates::Normal);
    button->setTitleColor(ui::Color::rgb255(255, 102, 0), ui::ControlStates::Normal);
  }
}

void OrderFillLoginMobileCell::countDown(long long seconds) {
  resend_.start(
      seconds,
      [this](long long left) {
        // Set for the disabled state, the one the button is in while the count runs.
        if (auto button = sendSmsButton.lock()) button->setTitle(std::to_string(left) + "秒", ui::ControlStates::Disabled);
      },
      [this] {
        if (auto button = sendSmsButton.lock()) {
          // Undoes the disabling in sendSmsButtonClick. A reply path that did not reach countDown
          // would leave the button dead.
          button->setEnabled(true);
          button->setTitle("点击重新发送", ui::ControlStates::Normal);
          button->setTitleColor(ui::Color::rgb255(255, 102, 0), ui::ControlStates::Normal);
        }
      });
}

void OrderFillLoginMobileCell::startSendSmsActivity() {
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
}

void OrderFillLoginMobileCell::stopSendSmsActivity() {
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
}

void OrderFillLoginMobileCell::hiddenKeyboard() {
  if (auto field = mobileTextField.lock()) field->resignFirstResponder();
}

OrderFillLoginCodeCell::OrderFillLoginCodeCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto field = std::make_shared<ui::TextField>(ui::Rect(15, 9, width - 30, 30));
  field->setName("smsCodeTextField");
  field->setPlaceholder("请输入短信验证码");
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  field->addTarget(this, &OrderFillLoginCodeCell::smsCodeTextFieldChanged, ui::ControlEvent::EditingChanged);
  contentView()->addSubview(field);
  smsCodeTextField = field;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, kOrderFillLoginTextFieldResign, [this](const platform::Notification&) { hiddenKeyboard(); });
  center.addObserver(this, kOrderFillLoginCodeDropped, [this](const platform::Notification& note) {
    if (!model || note.object != model) return;
    // The form empties the record's code before it posts this; the field keeps its own text and
    // has to be emptied here.
    if (auto field = smsCodeTextField.lock()) field->setText("");
  });
}

OrderFillLoginCodeCell::~OrderFillLoginCodeCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderFillLoginCodeCell::smsCodeTextFieldChanged() {
  auto field = smsCodeTextField.lock();
  if (!field || !model) return;
  // Stored at each edit, so the record has the code before the keyboard closes. Six units close
  // the keyboard but do not cap the length: a seventh is stored as well.
  model->loginSmsCode = field->text();
  if (ui::utf16::length(field->text()) == 6) field->resignFirstResponder();
}

void OrderFillLoginCodeCell::hiddenKeyboard() {
  if (auto field = smsCodeTextField.lock()) field->resignFirstResponder();
}

}  // namespace vorn
