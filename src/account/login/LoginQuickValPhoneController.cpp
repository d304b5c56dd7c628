/*
 * Logs a user in with a phone number and a texted code. Sending a code stores the returned token
 * in loginSmsToken and the number it was requested for in codeNumber_; the login then sends the
 * typed code together with that token. If the number in the field has changed by then,
 * forgetCode() drops the token and a new code is needed. sendRequest_ marks the one send whose
 * answer still counts, and the send button stays disabled from the tap until the resend countdown
 * ends or forgetCode() resets it.
 */
#include "account/login/LoginQuickValPhoneController.h"

#include "account/common/AccountForm.h"
#include "account/common/LoginCompletion.h"
#include "account/requests/NetQuickLoginSendSMSModel.h"
#include "account/requests/NetQuickLoginValSMSNumModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::warn;

constexpr std::size_t kGroupedLength = 13;  // 3 + 1 + 4 + 1 + 4

// The icon-font glyphs in front of the two fields.
const char* const kPhoneGlyph = "\uE600";
const char* const kSmsGlyph = "\uE601";

ui::Color grey(int level) { return ui::Color::rgb255(level, level, level); }

}  // namespace

// Cancels a send still under way and detaches this screen from the fields, which are held weakly
// here and may be kept alive by their views.
LoginQuickValPhoneController::~LoginQuickValPhoneController() {
  if (sendRequest_) sendRequest_->cancleOperation();
  for (const auto& weak : {userPhoneField, userSmsField})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

// Builds both rows and the footer in code. The rows are owned by rows_, while the outlets to their
// contents are weak, so each view is added to its parent before the local pointer goes out of
// scope.
void LoginQuickValPhoneController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("手机快捷登录");
  auto self = shared(this);

  rows_[0] = accountform::makeRow("phoneRow");
  auto phoneIcon = accountform::makeIcon("userPhoneNumberIcon");
  // Starting at 50 and width - 65 wide, the field leaves a 15-point right margin: on a 375-point
  // screen it ends at 360.
  auto phone = accountform::makeField("userPhoneField", "请输入手机号码", 50, width - 65);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  phone->setDelegate(self);
  phone->addTarget(this, &LoginQuickValPhoneController::userMobileFieldChanged, ui::ControlEvent::EditingChanged);
  rows_[0]->contentView()->addSubview(phoneIcon);
  rows_[0]->contentView()->addSubview(phone);
  userPhoneNumberIcon = phoneIcon;
  userPhoneField = phone;

  rows_[1] = accountform::makeRow("codeRow");
  auto smsIcon = accountform::makeIcon("userSmsNumberIcon");
  // Leaves room for the send button: on a 375-point screen the field ends at 240 and the button
  // spans 250 to 360.
  auto code = accountform::makeField("userSmsField", "请输入验证码", 50, width - 185);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  code->setDelegate(self);
  code->addTarget(this, &LoginQuickValPhoneController::smsCodeFieldChanged, ui::ControlEvent::EditingChanged);
  auto send = accountform::makeTextButton("sendSmsButton", "获取验证码", width - 125, 8, 110, 34);
  send->addTarget(this, &LoginQuickValPhoneController::sendSmsClick, ui::ControlEvent::TouchUpInside);
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  // Centred on the send button: at width 375 both have their middle at x 305 and y 25, so the
  // spinner takes the place of the title that sendSmsClick() blanks.
  spinner->setFrame({width - 80, 15, 20, 20});
  spinner->setName("sendSmsActivity");
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{smsIcon, code, send, spinner})
    rows_[1]->contentView()->addSubview(view);
  userSmsNumberIcon = smsIcon;
  userSmsField = code;
  sendSmsButton = send;
  sendSmsActivity = spinner;

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto login = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  login->setName("checkOutButton");
  login->setTitle("登录");
  login->addTarget([this](ui::Control&) { checkOutSmsAndLogin(); }, ui::ControlEvent::TouchUpInside, this);
  footer->addSubview(login);
  checkOutButton = login;
  tableView()->setTableFooterView(footer);
}

void LoginQuickValPhoneController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  configUI();
}

void LoginQuickValPhoneController::configUI() {
  if (auto icon = userPhoneNumberIcon.lock()) icon->setText(kPhoneGlyph);
  if (auto icon = userSmsNumberIcon.lock()) icon->setText(kSmsGlyph);
  // Nothing is being sent yet; sendSmsClick() unhides the spinner.
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->setHidden(true);
    spinner->stopAnimating();
  }
  if (auto button = sendSmsButton.lock()) {
    button->setBorderColor(ui::Color::rgb255(221, 221, 221));
    button->setBorderWidth(0.5);
  }
}

void LoginQuickValPhoneController::viewDidAppear(bool animated) {
  BaseTableViewController::viewDidAppear(animated);
  if (auto field = userPhoneField.lock()) field->becomeFirstResponder();
}

std::shared_ptr<ui::TableViewCell> LoginQuickValPhoneController::cellForRowAtIndexPath(ui::TableView&,
                                                                                      ui::IndexPath indexPath) {
  // The two cells are built once and handed out directly instead of being dequeued, so typed text
  // and the outlets stay with them.
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double LoginQuickValPhoneController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

// ---- fields

void LoginQuickValPhoneController::textFieldDidBeginEditing(ui::TextField& textField) {
  // A field that is not the phone field is taken to be the code field.
  auto icon = &textField == userPhoneField.lock().get() ? userPhoneNumberIcon.lock() : userSmsNumberIcon.lock();
  if (icon) icon->setTextColor(grey(74));
}

void LoginQuickValPhoneController::textFieldDidEndEditing(ui::TextField& textField) {
  // The icon turns lighter again just for an empty field; a filled one keeps the darker icon as a
  // mark.
  if (!textField.text().empty()) return;
  auto icon = &textField == userPhoneField.lock().get() ? userPhoneNumberIcon.lock() : userSmsNumberIcon.lock();
  if (icon) icon->setTextColor(grey(154));
}

bool LoginQuickValPhoneController::textFieldShouldReturn(ui::TextField& textField) {
  if (&textField == userPhoneField.lock().get()) {
    if (auto code = userSmsField.lock()) code->becomeFirstResponder();
  } else {
    textField.resignFirstResponder();
  }
  return true;
}

// Groups digits as 3, 4 and 4 after removing the spaces already there, so it can be applied to its
// own result. "12345678901" becomes "123 45678901" at index 3, then "123 4567 8901" at index 8.
// Shorter input is grouped as far as it goes: "1234" gives "123 4", and "123" stays without a
// trailing space.
std::string LoginQuickValPhoneController::getPhoneTextNumber(const std::string& text) {
  std::string digits = platform::text::replaceOccurrences(text, " ", "");
  for (std::size_t i = 0; i < platform::text::length(digits); ++i) {
    // Index 8 already counts the space put in at 3. The loop measures the length anew on each pass
    // because the text grows.
    if (i == 3 || i == 8) digits = platform::text::replaceRange(digits, {i, 0}, " ");
  }
  return digits;
}

// Tells typing from deleting by comparing the length with loginPhoneNumber, the text after the
// last change. Text that is as long or longer is regrouped and, once complete, checked; shorter
// text is left as the user edited it, apart from a trailing space.
void LoginQuickValPhoneController::userMobileFieldChanged(ui::Control&) {
  auto field = userPhoneField.lock();
  if (!field) return;
  const std::string text = field->text();
  // Clearing the field resets the remembered text too, so the next digit is compared with an empty
  // string.
  if (text.empty()) loginPhoneNumber = text;
  if (platform::text::length(text) >= platform::text::length(loginPhoneNumber)) {
    const std::string grouped = getPhoneTextNumber(text);
    field->setText(grouped);
    loginPhoneNumber = grouped;
    // 13 characters are 11 digits and two spaces. A valid number moves the focus on to the code
    // field, an invalid one warns at once.
    if (platform::text::length(grouped) == kGroupedLength) {
      if (HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(grouped))) {
        if (auto code = userSmsField.lock()) code->becomeFirstResponder();
      } else {
        warn("手机号码格式不对");
      }
    }
    return;
  }
  // Deleting the 4 of "123 4" leaves "123 ", which is cut to "123" so that the next deletion
  // removes a digit and not a space.
  if (!text.empty() && text.back() == ' ') field->setText(text.substr(0, text.size() - 1));
  loginPhoneNumber = field->text();
}

// Returns the code part of the form to its initial state: request, token, numbers, countdown,
// typed code and button. It is used when the number in the field is no longer the one the code was
// requested for.
void LoginQuickValPhoneController::forgetCode() {
  if (sendRequest_) sendRequest_->cancleOperation();
  // With sendRequest_ empty, a late answer to the cancelled send fails the comparison in its
  // callback and can't bring a token back.
  sendRequest_.reset();
  codeNumber_.clear();
  loginSmsToken.reset();
  phoneNumberTemp.reset();
  resend_.stop();
  if (auto code = userSmsField.lock()) code->setText("");
  if (auto spinner = sendSmsActivity.lock()) spinner->stopAnimating();
  if (auto button = sendSmsButton.lock()) {
    button->setEnabled(true);
    button->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    button->setTitle("获取验证码", ui::ControlStates::Normal);
  }
}

void LoginQuickValPhoneController::smsCodeFieldChanged(ui::Control&) {
  auto field = userSmsField.lock();
  // A six-character code only closes the keyboard; the login still waits for its button.
  if (field && platform::text::length(field->text()) == 6) field->resignFirstResponder();
}

// The phone number as it is validated, sent and compared, taken from the grouped text in the
// field. It is empty when the field no longer exists.
std::string LoginQuickValPhoneController::bareNumber() const {
  auto field = userPhoneField.lock();
  return field ? OperationHelp::getMobleNumber(field->text()) : "";
}

// ---- sending the code

void LoginQuickValPhoneController::sendSmsClick(ui::Control&) {
  auto field = userPhoneField.lock();
  if (!field || platform::text::length(field->text()) != kGroupedLength) {
    warn("请输入正确手机号码");
    return;
  }
  if (!HandleHelp::isValidateMobile(bareNumber())) {
    warn("手机号码格式不对");
    return;
  }
  // Disabled before the request starts, so a second tap can't start another send meanwhile.
  // countDown() enables the button again when it finishes.
  if (auto button = sendSmsButton.lock()) {
    button->setEnabled(false);
    button->setTitle("", ui::ControlStates::Normal);
    button->setBackgroundColor(ui::Color::rgb255(238, 238, 238));
  }
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
  getQuickLoginSMSCode();
}

// Sends as a resend, with the previous token, just when that token is present and phoneNumberTemp
// equals the number now in the field; otherwise it drops the token and sends as a first request.
// After a code for one number, entering another therefore starts afresh.
void LoginQuickValPhoneController::getQuickLoginSMSCode() {
  auto request = NetRestDoBaseModel::create<NetQuickLoginSendSMSModel>();
  request->ReTryCount = 2;
  const std::string number = bareNumber();
  // Remembered at the time of sending, because the field can be edited before the login compares
  // it.
  codeNumber_ = number;
  sendRequest_ = request;
  platform::Value params;
  if (loginSmsToken && !loginSmsToken->empty() && phoneNumberTemp == number) {
    params = request->getPamaDictWithMobileNum(number, true, *loginSmsToken);
  } else {
    loginSmsToken.reset();
    params = request->getPamaDictWithMobileNum(number, false, "");
  }
  auto stopSpinner = [](LoginQuickValPhoneController& self) {
    if (auto spinner = self.sendSmsActivity.lock()) spinner->stopAnimating();
  };
  startGuardedRequest(
      *this, request, params,
      [stopSpinner](LoginQuickValPhoneController& self, const auto& request) {
        // An answer to a send that was dropped or replaced must not touch the token, the button or
        // the countdown.
        if (self.sendRequest_ != request) return;
        self.sendRequest_.reset();
        stopSpinner(self);
        if (request->ResultNo.intValue() == 0) {
          // A resend's object built no first-send parameters: its number is empty.
          self.phoneNumberTemp = request->mobilePhone.empty() ? std::nullopt : std::optional(request->mobilePhone);
          self.loginSmsToken = request->Token.stringValue();
          warn("短信验证码已发送,有效期15分钟!");
        } else {
          // A refused send leaves no token, so a login attempt asks for a new code instead of
          // using an older one.
          self.loginSmsToken.reset();
          const std::string description = request->ResultDescription.stringValue();
          if (!description.empty()) warn(description);
        }
        // A refusal passes 0 seconds, so the user has no resend wait after it.
        self.countDown(request->ResultNo.intValue() == 0 ? kResendSeconds : 0);
      },
      [stopSpinner](LoginQuickValPhoneController& self, const auto& request) {
        if (self.sendRequest_ != request) return;
        self.sendRequest_.reset();
        stopSpinner(self);
        // Unlike a refusal, a failed request leaves loginSmsToken alone: after a failed resend the
        // token of the earlier code is still there for the login.
        self.countDown(0);
        const auto reason = request->error ? request->error->failReason() : std::nullopt;
        warn(reason.value_or("网络超时!"));
      });
}

// The seconds are set as the title for the disabled state, which the button has during the count.
// The end enables it and gives the normal state the resend title.
void LoginQuickValPhoneController::countDown(long long seconds) {
  resend_.start(
      seconds,
      [this](long long left) {
        if (auto button = sendSmsButton.lock()) button->setTitle(std::to_string(left), ui::ControlStates::Disabled);
      },
      [this] {
        if (auto button = sendSmsButton.lock()) {
          button->setEnabled(true);
          button->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
          button->setTitle("重新发送", ui::ControlStates::Normal);
        }
      });
}

// ---- the login

void LoginQuickValPhoneController::checkOutSmsAndLogin() {
  // The checks run from the number's length to its form, then the code, then the token, and the
  // first that fails gives the one warning shown.
  auto phone = userPhoneField.lock();
  auto code = userSmsField.lock();
  if (!phone || platform::text::length(phone->text()) != kGroupedLength) {
    warn("填写正确免登录手机号");
  } else if (!HandleHelp::isValidateMobile(bareNumber())) {
    warn("登录或填写正确免登录手机号");
  } else if (!code || code->text().empty()) {
    warn("验证码不能为空");
  } else {
    // The token logs into the account of the number the code went to: with another number in
    // the field it goes, and the user asks for a code of that one.
    if (!codeNumber_.empty() && bareNumber() != codeNumber_) forgetCode();
    // Also reached right after forgetCode(), which empties the token, so a changed number ends in
    // this warning and not in a login.
    if (!loginSmsToken) {
      warn("请获取短信验证码");
    } else {
      quickLogin();
    }
  }
}

// Sends the typed code with the token. Result 0 means the code was accepted, but the user counts
// as logged in here only once recordLogin() has taken the returned token, name and id.
void LoginQuickValPhoneController::quickLogin() {
  auto request = NetRestDoBaseModel::create<NetQuickLoginValSMSNumModel>();
  request->view = view();
  const std::string code = userSmsField.lock() ? userSmsField.lock()->text() : "";
  startGuardedRequest(*this, request, NetQuickLoginValSMSNumModel::getPamaDictWithSmsCode(code, loginSmsToken.value_or("")),
                      [](LoginQuickValPhoneController& self, const auto& request) {
                        if (request->ResultNo.intValue() == 0) {
                          // When recording fails the screen stays open with a warning; the toast,
                          // the success event and the dismissal are reached only after it
                          // succeeds.
                          if (!LoginCompletion::recordLogin(request->Token.stringValue(),
                                                            request->UserName.stringValue(),
                                                            request->UserID.stringValue())) {
                            warn("登录失败，请检查网络");
                            return;
                          }
                          LoginCompletion::showSuccessToast();
                          LoginCompletion::sendSuccessEvent();
                          self.dismissViewControllerAnimated(false);
                          return;
                        }
                        // A refusal keeps the token and the screen, so the user can correct the
                        // code and try again.
                        const std::string description = request->ResultDescription.stringValue();
                        if (!description.empty()) warn(description);
                      });
}

}  // namespace vorn
