/*
 * Takes a new password typed twice, encodes it and posts it with the recovery ticket held in
 * SignNo. The opener fills the public strings and type before the view loads, since viewDidLoad
 * already reads the title. finishClick checks the fields, starts the request and disables the
 * button until one of the two handlers answers. Success and the back item both leave through
 * backtoRootController; a failure keeps the user here to try again.
 */
#include "account/password/MeSetPassWordController.h"

#include "account/common/AccountDevice.h"
#include "account/common/AccountForm.h"
#include "account/common/AccountSecret.h"
#include "account/password/NetFindRestPassWordModel.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::overlayError;

}  // namespace

MeSetPassWordController::~MeSetPassWordController() {
  // Only fields still alive are touched, and they are left with no delegate.
  for (const auto& weak : {pwdTextFeild, pwdAgainTextFeild})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

void MeSetPassWordController::loadView() {
  ui::TableViewController::loadView();
  const double width = ui::screenWidth();
  // The last argument is the member by which the field is found again after this method returns.
  auto pwdRow = accountform::makeFieldRow("pwdRow", "pwdTextFeild", "请输入6-20位新密码", true, pwdTextFeild);
  auto againRow = accountform::makeFieldRow("pwdAgainRow", "pwdAgainTextFeild", "请再次输入新密码", true, pwdAgainTextFeild);
  setStaticSections({{{}, {}, 12, ui::kTableViewAutomaticDimension, {pwdRow, againRow}}});
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto finish = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  finish->setName("finishBtn");
  finish->setTitle("完成");
  finish->addTarget(this, &MeSetPassWordController::finishClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(finish);
  // The member is weak: the footer, set on the table below, is what keeps the button after the
  // local pointer goes.
  finishBtn = finish;
  tableView()->setTableFooterView(footer);
}

void MeSetPassWordController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(meSetPassWordControllerTitle);
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  auto self = shared(this);
  for (const auto& weak : {pwdTextFeild, pwdAgainTextFeild})
    if (auto field = weak.lock()) field->setDelegate(self);
  // The back item's callback holds the screen weakly, so the item does not keep alive the screen
  // it belongs to.
  std::weak_ptr<MeSetPassWordController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
}

// The return key only closes the keyboard; sending is left to the button.
bool MeSetPassWordController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

void MeSetPassWordController::finishClick(ui::Control&) {
  // Any other type makes the tap do nothing, not even show a message.
  if (type != 0) return;
  // A missing field counts as empty text, which the checks below refuse.
  const std::string password = pwdTextFeild.lock() ? pwdTextFeild.lock()->text() : "";
  const std::string again = pwdAgainTextFeild.lock() ? pwdAgainTextFeild.lock()->text() : "";
  const std::size_t length = platform::text::length(password);
  if (password.empty()) {
    overlayError("新密码不能为空", 1.5);
    return;
  }
  // Both ends are allowed: 5 characters are refused, 6 and 20 pass, 21 are refused.
  if (length < 6 || length > 20) {
    overlayError("请输入6-20位新密码", -1);
    return;
  }
  // A typo in a password typed once would lock the user out until the next recovery.
  if (again != password) {
    overlayError("两次输入密码不同,请重新输入", 1.5);
    return;
  }
  const auto encoded = AccountSecret::encode(password);
  // The encoded value is read further down, so a failed encoding must return here; the button has
  // not been disabled yet.
  if (!encoded) {
    overlayError("请求失败，请检查网络", 1.0);
    return;
  }
  auto request = NetRestDoBaseModel::create<NetFindRestPassWordModel>();
  // The ticket travels twice: as the request's token here and as "Token" among the parameters.
  request->pamaToken = SignNo;
  // Shared by both handlers, so that neither an answer nor a failed request leaves the button
  // disabled.
  auto enableAgain = [](MeSetPassWordController& screen) {
    if (auto button = screen.finishBtn.lock()) button->setButtonEnable(true);
  };
  // The screen's base cancels nothing when it goes: the reset runs to its end.
  startScreenRequest(
      *this, request, NetFindRestPassWordModel::getPamaInfoToken(SignNo, *encoded, AccountDevice::clientAddress()),
      [enableAgain](MeSetPassWordController& screen, const std::shared_ptr<NetFindRestPassWordModel>& request) {
        enableAgain(screen);
        // Only 0 counts as done. For anything else the reply's own description is handed over
        // together with a general text to fall back on.
        if (accountform::resultNo(request->ResultNo) != 0) {
          overlayError(accountform::reasonOr(request->ResultDescription, "请求失败，请检查网络"), 1.5);
          return;
        }
        platform::outside::Analytics::shared()->event("setSecretSuccess");
        ui::ProgressOverlay::dismissWithSuccess("重置密码成功");
        screen.backtoRootController();
      },
      [enableAgain](MeSetPassWordController& screen) {
        enableAgain(screen);
        overlayError("请求失败，请检查网络", 1.0);
      });
  // Keeps a second tap from sending another reset while this one is pending. The handlers must run
  // after this line, or the button would stay disabled.
  if (auto button = finishBtn.lock()) button->setButtonEnable(false);
}

// Outside a navigation controller this does nothing.
void MeSetPassWordController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
