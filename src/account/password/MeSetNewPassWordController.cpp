/*
 * Builds a form of three fields and a button, checks what was typed and sends the old and the new
 * password, both encoded, in one request. loadView makes the rows and the button and fills the
 * weak members; viewDidLoad then finds the fields through them, so it needs loadView to have run.
 * Edits pass through shouldChangeCharactersInRange, and a tap goes to changePwdClick, which shows
 * a refusal or starts the request. A reply of 0 ends the login.
 */
#include "account/password/MeSetNewPassWordController.h"

#include "account/common/AccountForm.h"
#include "account/common/AccountSecret.h"
#include "account/password/NetSetNewPwdModel.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

using accountform::warn;

// A field that is gone reads as empty, so changePwdClick ends in a refusal instead of following a
// null pointer.
std::string text(const std::weak_ptr<ui::TextField>& field) {
  auto locked = field.lock();
  return locked ? locked->text() : "";
}

}  // namespace

MeSetNewPassWordController::~MeSetNewPassWordController() {
  // A field that outlives the screen is left without a delegate.
  for (const auto& weak : {oldPwd, nowPwd, nowPwdAgain})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
  // Runs however the screen goes, after a change or without one; an opener that set no callback is
  // skipped.
  if (reloadTable) reloadTable();
}

void MeSetNewPassWordController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("修改登录密码");
  // Each call is handed the member through which viewDidLoad, the checks and the destructor later
  // reach the field.
  auto oldRow = accountform::makeFieldRow("oldPwdRow", "oldPwd", "请输入旧密码", true, oldPwd);
  auto newRow = accountform::makeFieldRow("nowPwdRow", "nowPwd", "请输入6-20位新密码", true, nowPwd);
  auto againRow = accountform::makeFieldRow("nowPwdAgainRow", "nowPwdAgain", "请再次输入新密码", true, nowPwdAgain);
  setStaticSections({{{}, {}, ui::kTableViewAutomaticDimension, ui::kTableViewAutomaticDimension, {oldRow}},
                     {{}, {}, ui::kTableViewAutomaticDimension, ui::kTableViewAutomaticDimension, {newRow, againRow}}});
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  // On a screen 320 wide the button is 290 wide with 15 at each side; it ends at 20 + 44 = 64,
  // which leaves 20 of the footer below it.
  auto change = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  change->setName("changeBtn");
  change->setTitle("确认修改");
  change->addTarget(this, &MeSetNewPassWordController::changePwdClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(change);
  changeBtn = change;
  tableView()->setTableFooterView(footer);
}

void MeSetNewPassWordController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  if (auto field = oldPwd.lock()) field->becomeFirstResponder();
  // Nothing has been typed yet: the first accepted edit enables the button.
  if (auto button = changeBtn.lock()) button->setButtonEnable(false);
  auto self = shared(this);
  // shouldChangeCharactersInRange knows the old password's field by tag 101, so the two places
  // must change together.
  const std::pair<std::weak_ptr<ui::TextField>, long> kTags[] = {{oldPwd, 101}, {nowPwd, 102}, {nowPwdAgain, 103}};
  for (const auto& [weak, tag] : kTags) {
    if (auto field = weak.lock()) {
      field->setDelegate(self);
      field->setTag(tag);
    }
  }
}

bool MeSetNewPassWordController::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                                               const std::string& replacementString) {
  // The old password is enciphered and sent as typed: no longer than any login password.
  if (textField.tag() == 101) {
    // The field still holds the text before the edit, so the result is worked out first. With 20
    // characters in the field, one more gives 21 and is refused, while replacing one selected
    // character stays at 20 and passes.
    const std::string changed = platform::text::replaceRange(textField.text(), range, replacementString);
    if (platform::text::length(changed) > kMaxPasswordLength) return false;
  }
  // Deletions count as edits too; whether the fields are filled in properly is decided only in
  // changePwdClick.
  if (auto button = changeBtn.lock()) button->setButtonEnable(true);
  return true;
}

void MeSetNewPassWordController::changePwdClick(ui::Control&) {
  for (const auto& weak : {oldPwd, nowPwd, nowPwdAgain})
    if (auto field = weak.lock()) field->resignFirstResponder();
  const std::string old = text(oldPwd);
  const std::string now = text(nowPwd);
  const std::size_t length = platform::text::length(now);
  // The first rule that fails gives the message, so an empty new password is named as such and not
  // as too short. A new password of 5 characters is refused; 6 and 20 pass.
  const char* refusal = old.empty()                     ? "请输入旧密码"
                        : now.empty()                   ? "新密码不能为空"
                        : length < 6 || length > 20     ? "新密码格式不正确，请输入6-20位字符作为密码"
                        : text(nowPwdAgain) != now      ? "两次输入密码不同,请重新输入"
                                                        : nullptr;
  if (refusal) {
    warn(refusal);
    return;
  }
  const auto oldSent = AccountSecret::encode(old);
  const auto nowSent = AccountSecret::encode(now);
  // Both values are dereferenced below, so one failed encoding stops the change before a request
  // exists.
  if (!oldSent || !nowSent) {
    warn("修改失败");
    return;
  }
  auto request = NetRestDoBaseModel::create<NetSetNewPwdModel>();
  request->view = view();
  auto user = NetCenter::defaultCenter()->loginUser();
  // With no logged-in user the request carries an empty token.
  request->pamaToken = user ? user->Token : std::string();
  startScreenRequest(*this, request, NetSetNewPwdModel::getPamaInfoWithOldPwd(*oldSent, *nowSent),
                     [](MeSetNewPassWordController& screen, const std::shared_ptr<NetSetNewPwdModel>& request) {
                       const long long result = accountform::resultNo(request->ResultNo);
                       if (result == 0) {
                         NetCenter::defaultCenter()->LoginOut();
                         // The coordinator closes this flow and shows the login screen; told after,
                         // since the screens' going takes the warning bar down with them.
                         GlobalCoordinator::sharedInstance()->loginEnded();
                         warn("修改成功,请重新登录");
                       } else if (result == -1) {
                         warn("修改失败" + request->ResultDescription.stringValue());
                       }
                     });
}

}  // namespace vorn
