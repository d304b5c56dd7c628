/*
 * Asks for the pay password in a one-row table, sends it enciphered together with the sign-in
 * ticket and, on result 0, opens the phone binding with the same ticket and number. loadView
 * builds the row and the button, viewDidLoad creates the request model, and a tap on the button
 * runs the check through that model. SignNo has to be set before the view loads, because
 * viewDidLoad copies it into the model; it is read again, with phoneNum, when the request is sent
 * and answered.
 */
#include "account/verify/LoginValZhifuPwdController.h"

#include "account/common/AccountForm.h"
#include "account/verify/LoginBindPhoneController.h"
#include "account/verify/LoginValQuestionCell.h"
#include "account/verify/LoginValQuestionController.h"
#include "account/verify/NetLoginValidateQuestionModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace vorn {

void pushLoginBindPhone(ui::ViewController& from, const std::string& SignNo, const std::string& phoneNum) {
  auto screen = UIKitHelper::getLoginAndSignStoryBoard()->instantiate<LoginBindPhoneController>("loginBindPhone");
  // Without a screen from the storyboard nothing is pushed and the current screen stays.
  if (!screen) return;
  // The values go in before the push, so they are in place when the pushed screen loads its view.
  screen->SignNo = SignNo;
  screen->phoneNum = phoneNum;
  screen->isOnlyShowPhoneNum = true;
  if (auto nav = from.navigationController()) nav->pushViewController(screen, true);
}

void LoginValZhifuPwdController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::Screen::mainScreen().bounds().width();
  setTitle("验证支付密码");
  row_ = std::make_shared<LoginValZhifuPwdCell>(ui::Rect{0, 0, width, accountform::kRowHeight});
  row_->setName("zhifuPwdRow");
  row_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto field = accountform::makeField("zhifuPwdTextFeild", "请输入支付密码", 15, width - 30);
  field->setSecureTextEntry(true);
  row_->contentView()->addSubview(field);
  // The row's content view owns the field; this member only watches it and must be locked before
  // use.
  zhifuPwdTextFeild = field;
  // The height of 84 is 20 above the button, 44 for the button and 20 below. On a screen 375 wide
  // the button is 345 wide, 15 from either edge.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &LoginValZhifuPwdController::nextBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);
}

void LoginValZhifuPwdController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  valModel = NetRestDoBaseModel::create<NetLoginValidateQuestionModel>();
  valModel->pamaToken = SignNo;
  // The back handler holds the controller weakly, so a back item kept by this screen does not keep
  // the screen alive in turn.
  std::weak_ptr<LoginValZhifuPwdController> weak = shared(this);
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void LoginValZhifuPwdController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

std::shared_ptr<ui::TableViewCell> LoginValZhifuPwdController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  // The table has a single row, so the index path is ignored. Handing out the same cell each time
  // keeps the typed text through a reload.
  return row_;
}

double LoginValZhifuPwdController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

void LoginValZhifuPwdController::nextBtnClick(ui::Control&) {
  // A field that no longer exists reads as an empty password and ends in the prompt below, without
  // a request.
  const std::string password = zhifuPwdTextFeild.lock() ? zhifuPwdTextFeild.lock()->text() : "";
  if (password.empty()) {
    accountform::overlayError("请输入支付密码", 1.0);
    return;
  }
  std::weak_ptr<LoginValZhifuPwdController> weak = shared(this);
  // The reply is read from this model, so the success closure keeps its own reference instead of
  // going through the controller, which may be gone by then.
  auto request = valModel;
  valModel->modelLoadInfoWithPamaInfo(
      NetLoginValidateQuestionModel::getPamaInfoWithToken(
          SignNo, LoginValQuestionController::encodingPassWordWithPwd(password), std::nullopt, std::nullopt),
      [weak, request] {
        auto self = weak.lock();
        // A reply that arrives after the screen is gone is dropped, so it cannot push the binding.
        if (!self) return;
        const long long result = request->ResultNo.intValue();
        if (result == 0) {
          pushLoginBindPhone(*self, self->SignNo, self->phoneNum);
        } else if (result == -519) {
          accountform::overlayError("密码提示问题或答案错误", 1.5);
        }
      },
      [weak] {
        if (weak.lock()) accountform::overlayError("网络请求失败，请重试", 1.5);
      });
}

}  // namespace vorn
