/*
 * Runs a two-row form, phone number and SMS code, with one request that has a code sent and one
 * that completes the login through sendFinalCheck. loadView builds the views, then viewDidLoad
 * fills in the number and calls higherConfig, which creates both request models from SignNo, so
 * SignNo and phoneNum have to be set before the view loads. checkInput silently matches the bind
 * button to the fields, while numberPassesChecks tells the user what is wrong with the number. The
 * controls are held weakly, so code outside loadView locks them before use.
 */
#include "account/verify/LoginBindPhoneController.h"

#include "account/common/AccountForm.h"
#include "account/verify/FinalCheck.h"
#include "account/verify/NetRestDoLoginBindPhoneNumModel.h"
#include "account/verify/NetRestDoLoginReSendSMSModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// The fields may outlive the screen if something else still holds them, so they stop pointing at
// it as their delegate first.
LoginBindPhoneController::~LoginBindPhoneController() {
  for (const auto& weak : {phoneNo, valNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

// The two cells are kept in rows_ because cellForRowAtIndexPath hands out these same objects
// instead of making new ones.
void LoginBindPhoneController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("绑定手机");
  rows_[0] = accountform::makeRow("phoneRow");
  auto phone = accountform::makeField("phoneNo", "请输入手机号码", 15, width - 30);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  rows_[0]->contentView()->addSubview(phone);
  phoneNo = phone;
  rows_[1] = accountform::makeRow("codeRow");
  auto code = accountform::makeField("valNum", "请输入短信验证码", 15, width - 150);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  rows_[1]->contentView()->addSubview(code);
  valNum = code;
  auto get = accountform::makeTextButton("getValBtn", "获取验证码", width - 125, 8, 110, 34);
  get->addTarget(this, &LoginBindPhoneController::getValClick, ui::ControlEvent::TouchUpInside);
  rows_[1]->contentView()->addSubview(get);
  getValBtn = get;

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto bind = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  bind->setName("bingBtn");
  bind->setTitle("绑定");
  bind->addTarget(this, &LoginBindPhoneController::bingClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(bind);
  bingBtn = bind;
  tableView()->setTableFooterView(footer);
}

void LoginBindPhoneController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  // An empty phoneNum leaves the field empty, and numberPassesChecks then asks for a number on the
  // first tap.
  if (auto field = phoneNo.lock()) field->setText(phoneNum);
  higherConfig();
}

void LoginBindPhoneController::higherConfig() {
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  // The code field is still empty here, so checkInput would refuse anyway; the button starts in
  // the matching state.
  if (auto button = bingBtn.lock()) button->setButtonEnable(false);
  sendSMSModel = NetRestDoBaseModel::create<NetRestDoLoginReSendSMSModel>();
  sendSMSModel->pamaToken = SignNo;
  bingdModel = NetRestDoBaseModel::create<NetRestDoLoginBindPhoneNumModel>();
  bingdModel->pamaToken = SignNo;
  auto self = shared(this);
  if (auto field = phoneNo.lock()) {
    field->setDelegate(self);
    // Only the phone field gets this tag, which is how textFieldShouldBeginEditing tells it from
    // the code field.
    field->setTag(kPhoneFieldTag);
  }
  if (auto field = valNum.lock()) field->setDelegate(self);
  // The back action captures the screen weakly, so the screen's own back item does not keep it
  // alive.
  std::weak_ptr<LoginBindPhoneController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
}

// Going back drops the whole chain of login checks, not just this step. Without a navigation
// controller nothing happens.
void LoginBindPhoneController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

std::shared_ptr<ui::TableViewCell> LoginBindPhoneController::cellForRowAtIndexPath(ui::TableView&,
                                                                                  ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double LoginBindPhoneController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

std::shared_ptr<ui::View> LoginBindPhoneController::viewForHeaderInSection(ui::TableView&, long) {
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, ui::screenWidth(), 35});
  label->setName("bindTip");
  label->setText("为提高帐号安全性，请先绑定手机。");
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(ui::Color::rgb255(154, 154, 154));
  return label;
}

// With isOnlyShowPhoneNum set, the phone number is display only. The flag is read on each attempt
// to edit, so it may change while the screen is open; the code field stays editable either way.
bool LoginBindPhoneController::textFieldShouldBeginEditing(ui::TextField& textField) {
  if (textField.tag() == kPhoneFieldTag) return !isOnlyShowPhoneNum;
  return true;
}

// With a valid number and an empty code field, typing "12" plays out like this: at "1" the code
// still reads as empty and the button stays off, at "2" it reads as "1" and the button goes on.
bool LoginBindPhoneController::shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string&) {
  // The fields as they stand before this keystroke; the bind action checks again.
  checkInput();
  return true;
}

// The code only has to be non-empty, while the number has to pass isValidateMobile. A field that
// is gone counts as empty, so the result is false and the button goes off.
bool LoginBindPhoneController::checkInput() {
  const std::string code = valNum.lock() ? valNum.lock()->text() : "";
  const std::string number = phoneNo.lock() ? phoneNo.lock()->text() : "";
  const bool ok = !code.empty() && HandleHelp::isValidateMobile(number);
  if (auto button = bingBtn.lock()) button->setButtonEnable(ok);
  return ok;
}

bool LoginBindPhoneController::numberPassesChecks() {
  const std::string number = phoneNo.lock() ? phoneNo.lock()->text() : "";
  // Tested before the format, so that an empty field asks for a number instead of calling it
  // wrong.
  if (number.empty()) {
    accountform::overlayError("请输入手机号码", 2.0);
    return false;
  }
  if (!HandleHelp::isValidateMobile(number)) {
    accountform::overlayError("手机号码错误", 2.0);
    return false;
  }
  return true;
}

void LoginBindPhoneController::getValClick(ui::Control&) {
  // Only the number matters here; the code field is not looked at, since this tap is what asks for
  // the code.
  if (!numberPassesChecks()) return;
  sendSMSWithPamaInfo(platform::Json{{"token", SignNo}});
}

void LoginBindPhoneController::sendSMSWithPamaInfo(const platform::Value& pamaInfo) {
  auto request = sendSMSModel;
  startScreenRequest(
      *this, sendSMSModel, pamaInfo,
      [](LoginBindPhoneController& self, const auto& request) {
        auto button = self.getValBtn.lock();
        if (request->ResultNo.intValue() == 0) {
          // countDown writes its ticks as the title of the Disabled state, so the button has to be
          // disabled for the seconds to show.
          if (button) button->setEnabled(false);
          self.countDown();
          ui::ProgressOverlay::dismissWithSuccess("短信验证码已发送,有效期15分钟!", 1.0);
          return;
        }
        ui::AlertView::make("请注意", request->ResultDescription.stringValue(), nullptr, "确定")->show();
        // Any result but 0 puts the button back to its first title and enables it, so the user can
        // ask again at once without a wait.
        if (button) {
          button->setTitle("获取验证码", ui::ControlStates::Normal);
          button->setEnabled(true);
        }
      },
      [](LoginBindPhoneController&) { ui::AlertView::make("注意", "网络有问题,请检查网络,重新获取验证码", nullptr, "取消")->show(); });
}

// A tick with 42 seconds left titles the button "(42)重新发送". At the end the Normal title is set and
// the button enabled, which opens the way for another getValClick.
void LoginBindPhoneController::countDown() {
  resend_.start(
      kCountDownSeconds,
      [this](long long left) {
        if (auto button = getValBtn.lock())
          button->setTitle("(" + std::to_string(left) + ")重新发送", ui::ControlStates::Disabled);
      },
      [this] {
        if (auto bind = bingBtn.lock()) bind->setEnabled(true);
        if (auto button = getValBtn.lock()) {
          button->setTitle("重新发送", ui::ControlStates::Normal);
          button->setEnabled(true);
        }
      });
}

void LoginBindPhoneController::bingClick(ui::Control&) {
  // Checked afresh because the button's state does not prove the input is good: countDown enables
  // it when the wait ends, whatever the fields hold.
  if (!checkInput()) {
    // Called for its message only; the result is not needed, as the tap ends here in either case.
    numberPassesChecks();
    return;
  }
  const std::string code = valNum.lock() ? valNum.lock()->text() : "";
  // The function covers refusals only, since sendFinalCheck handles result 0 itself. For -501 the
  // user stays to correct the code and the text shows for 2 s; other results show the general text
  // for 0.8 s.
  sendFinalCheck(*this, bingdModel, SignNo, code, "正在加载", [](long long result) {
    return result == -501 ? std::pair<std::string, double>{"短信验证码错误", 2.0}
                          : std::pair<std::string, double>{"网络故障，请返回重新登录", 0.8};
  });
}

}  // namespace vorn
