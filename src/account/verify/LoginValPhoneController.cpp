/*
 * Confirms a login with a six-character SMS code and lets the user ask for a new one once a
 * countdown has run out. loadView creates the controls, and viewDidLoad then sets up the request
 * models, shows the number and starts the first wait, so SignNo and phoneNum have to be set before
 * that. getValBtnClick requests another code and restarts the wait on success. valBtnClick checks
 * the length and leaves the rest of the login to sendFinalCheck.
 */
#include "account/verify/LoginValPhoneController.h"

#include "account/common/AccountForm.h"
#include "account/verify/FinalCheck.h"
#include "account/verify/NetRestDoLoginReSendSMSModel.h"
#include "account/verify/NetRestDoValDeviceModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// Keeps the code field from calling a screen that is gone, should something else still hold the
// field.
LoginValPhoneController::~LoginValPhoneController() {
  if (auto field = valNum.lock()) field->setDelegate(nullptr);
}

void LoginValPhoneController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("验证手机");
  rows_[0] = accountform::makeRow("phoneRow");
  // Label and button share the row. At a width of 320 the label runs from 15 to 185 and the button
  // from 195 to 305, which leaves a gap of 10 between them and a margin of 15 on the right.
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 150, 30});
  label->setName("phoneNumLabel");
  rows_[0]->contentView()->addSubview(label);
  phoneNumLabel = label;
  auto resend = accountform::makeTextButton("getValNumBtn", "获取验证码", width - 125, 8, 110, 34);
  resend->addTarget(this, &LoginValPhoneController::getValBtnClick, ui::ControlEvent::TouchUpInside);
  rows_[0]->contentView()->addSubview(resend);
  getValNumBtn = resend;

  rows_[1] = accountform::makeRow("codeRow");
  auto field = accountform::makeField("valNum", "请输入短信验证码", 15, width - 30);
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  // shared(this) needs a screen that is already owned by a shared_ptr, so this cannot move into a
  // constructor.
  field->setDelegate(shared(this));
  rows_[1]->contentView()->addSubview(field);
  valNum = field;

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto verify = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  verify->setName("valBtn");
  verify->setTitle("验证");
  verify->addTarget(this, &LoginValPhoneController::valBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(verify);
  valBtn = verify;
  tableView()->setTableFooterView(footer);
}

void LoginValPhoneController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  higherConfig();
  showPhoneNum();
  countDown();
  // The countdown titles belong to the Disabled state, so without this the user would not see the
  // seconds and could ask for a code during the wait.
  if (auto button = getValNumBtn.lock()) button->setEnabled(false);
}

// Needs the controls from loadView and the ticket in SignNo. The verify button starts disabled
// because no code has been typed yet; shouldChangeCharactersInRange enables it.
void LoginValPhoneController::higherConfig() {
  deviceRequestModel = NetRestDoBaseModel::create<NetRestDoValDeviceModel>();
  deviceRequestModel->pamaToken = SignNo;
  smsModel = NetRestDoBaseModel::create<NetRestDoLoginReSendSMSModel>();
  smsModel->pamaToken = SignNo;
  if (auto button = valBtn.lock()) button->setButtonEnable(false);
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  std::weak_ptr<LoginValPhoneController> weak = shared(this);
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

// The number is shown exactly as handed over; any masking has to be done before it reaches
// phoneNum.
void LoginValPhoneController::showPhoneNum() {
  if (auto label = phoneNumLabel.lock()) label->setText(phoneNum);
}

// Only writes titles and enables the button at the end. Disabling it is left to the callers,
// viewDidLoad and the success branch of getValBtnClick.
void LoginValPhoneController::countDown() {
  resend_.start(
      kCountDownSeconds,
      [this](long long left) {
        if (auto button = getValNumBtn.lock())
          button->setTitle("(" + std::to_string(left) + ")重新发送", ui::ControlStates::Disabled);
      },
      [this] {
        if (auto button = getValNumBtn.lock()) {
          button->setEnabled(true);
          button->setTitle("重新发送", ui::ControlStates::Normal);
        }
      });
}

void LoginValPhoneController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

long LoginValPhoneController::numberOfRowsInSection(ui::TableView&, long) { return 2; }

std::shared_ptr<ui::TableViewCell> LoginValPhoneController::cellForRowAtIndexPath(ui::TableView&,
                                                                                 ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double LoginValPhoneController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

// The new characters are tested as if added at the end of the present text. If the result is
// refused, the edit is dropped and the old text stays, so the button follows the old text: with
// "123456" in the field and a seventh digit refused, the length is still 6 and the button stays
// on.
bool LoginValPhoneController::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                            const std::string& replacementString) {
  auto button = valBtn.lock();
  if (HandleHelp::checkInputSmsCode(textField.text() + replacementString)) {
    if (button) button->setButtonEnable(true);
    return true;
  }
  if (button) button->setButtonEnable(platform::text::length(textField.text()) == 6);
  return false;
}

void LoginValPhoneController::getValBtnClick(ui::Control&) {
  auto request = smsModel;
  startScreenRequest(
      *this, smsModel, platform::Json{{"token", SignNo}},
      [](LoginValPhoneController& self, const auto& request) {
        auto button = self.getValNumBtn.lock();
        // Only a code that was really sent starts a new wait. After any other result the button is
        // enabled at once under the title "重新获取".
        if (request->ResultNo.intValue() == 0) {
          if (button) button->setEnabled(false);
          self.countDown();
          ui::ProgressOverlay::dismissWithSuccess("验证码已发送，十五分钟内有效", 1.5);
          return;
        }
        const std::string description = request->ResultDescription.stringValue();
        // The server's text is shown only if it is a non-empty string, so a missing description
        // does not bring up a blank alert.
        if (request->ResultDescription.isString() && !description.empty())
          ui::AlertView::make("请注意", description, nullptr, "确定")->show();
        if (button) {
          button->setTitle("重新获取", ui::ControlStates::Normal);
          button->setEnabled(true);
        }
      },
      [](LoginValPhoneController&) { accountform::overlayError("请求失败，请检查网络", 2.0); });
}

// Tests the code itself instead of relying on the button's state. Empty input is tested first to
// get its own message; five characters, for example, get the message asking for six.
void LoginValPhoneController::valBtnClick(ui::Control&) {
  const std::string code = valNum.lock() ? valNum.lock()->text() : "";
  if (code.empty()) {
    accountform::overlayError("请输入验证码", 1.5);
    return;
  }
  if (platform::text::length(code) != 6) {
    accountform::overlayError("请输入6位验证码", 1.5);
    return;
  }
  // Set again so that the model carries the SignNo of this moment, even if it changed after
  // higherConfig.
  deviceRequestModel->pamaToken = SignNo;
  sendFinalCheck(*this, deviceRequestModel, SignNo, code, "正在请求", [](long long result) {
    // Only results other than 0 come here. -501 points to the code and -500 to the login data,
    // which sends the user back to log in again; the rest share one general text.
    const char* text = result == -501   ? "验证码错误,请重新获取"
                       : result == -500 ? "登录信息验证错误,请返回重新登录"
                                        : "验证失败,请重新获取验证码验证";
    return std::pair<std::string, double>{text, 0.8};
  });
}

}  // namespace vorn
