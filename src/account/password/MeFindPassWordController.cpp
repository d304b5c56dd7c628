/*
 * Sends a text message code to the account's phone and checks the code the user types, using the
 * recovery ticket that the previous step put in SignNo. The same ticket goes with the send
 * request, with the check and on to the screen that sets the new password. A successful send
 * starts a countdown during which the send button stays disabled. The check's result number
 * decides whether the user moves on, tries again here or goes back to the root. SignNo and Mobile
 * must be set before the view loads.
 */
#include "account/password/MeFindPassWordController.h"

#include "account/common/AccountForm.h"
#include "account/password/MeSetPassWordController.h"
#include "account/password/NetFindPassWordValSMSModel.h"
#include "account/password/NetFindPwdSendSms.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::overlayError;

void event(const char* name) { platform::outside::Analytics::shared()->event(name); }

}  // namespace

MeFindPassWordController::~MeFindPassWordController() {
  // Both fields have this screen as their delegate, so both are released from it, if they still
  // exist.
  for (const auto& weak : {phoneNumTextFeild, valNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

void MeFindPassWordController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("找回密码");
  rows_[0] = accountform::makeRow("phoneRow");
  auto phone = accountform::makeField("phoneNumTextFeild", "", 15, width - 30);
  // The phone field only displays the masked number, so it gets no button to clear it.
  phone->setClearButtonMode(ui::TextFieldViewMode::Never);
  rows_[0]->contentView()->addSubview(phone);
  phoneNumTextFeild = phone;
  rows_[1] = accountform::makeRow("codeRow");
  // The field and the send button share the row. On a screen 375 wide the field runs from 15 to
  // 240 and the button from 250 to 360, which leaves a gap of 10 and a right margin of 15.
  auto code = accountform::makeField("valNum", "请输入短信验证码", 15, width - 150);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  auto send = accountform::makeTextButton("valBtn", "获取验证码", width - 125, 8, 110, 34);
  send->addTarget(this, &MeFindPassWordController::valNumBtnClick, ui::ControlEvent::TouchUpInside);
  rows_[1]->contentView()->addSubview(code);
  rows_[1]->contentView()->addSubview(send);
  valNum = code;
  valBtn = send;
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &MeFindPassWordController::nextClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);
}

void MeFindPassWordController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  auto self = shared(this);
  if (auto phone = phoneNumTextFeild.lock()) {
    phone->setDelegate(self);
    // Mobile is copied into the field only here; setting it after the view has loaded does not
    // change what is shown.
    phone->setText(Mobile);
    // The tags 101 (phone) and 102 (code) are how the delegate methods below tell the two fields
    // apart, so they must change together with those checks.
    phone->setTag(101);
  }
  if (auto code = valNum.lock()) {
    code->setTag(102);
    code->setDelegate(self);
  }
  // The next button starts disabled and is enabled by the first edit that finds text already in
  // the code field.
  if (auto button = nextBtn.lock()) button->setButtonEnable(false);
  count = kResendSeconds;
  std::weak_ptr<MeFindPassWordController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
}

std::shared_ptr<ui::TableViewCell> MeFindPassWordController::cellForRowAtIndexPath(ui::TableView&,
                                                                                  ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double MeFindPassWordController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

void MeFindPassWordController::textFieldDidBeginEditing(ui::TextField& textField) {
  // The masked number is shown, never edited.
  if (textField.tag() == 101) textField.resignFirstResponder();
}

// Looks at the text as it is when the question is asked, not at the proposed change, and allows
// every change. The button is not disabled again when the field is emptied, so nextClick checks
// the code for itself.
bool MeFindPassWordController::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                             const std::string&) {
  if (textField.tag() == 102 && !textField.text().empty()) {
    if (auto button = nextBtn.lock()) button->setButtonEnable(true);
  }
  return true;
}

// ---- the code

void MeFindPassWordController::valNumBtnClick(ui::Control& sender) {
  event("kUMRetrievePasswordSeedSMSClick");
  // Disabled before the request starts, so that a second press cannot ask for another message
  // meanwhile. A failure enables it again at once, a success only when the countdown has run out.
  sender.setEnabled(false);
  auto request = NetRestDoBaseModel::create<NetFindPwdSendSms>();
  request->pamaToken = SignNo;
  event("checkAccountClick");
  // Shared by both failure paths, a refusal by the server and a request that did not get through.
  // Without it the user could not ask for a code again on this screen.
  auto enableAgain = [](MeFindPassWordController& screen) {
    if (auto button = screen.valBtn.lock()) button->setEnabled(true);
  };
  startScreenRequest(
      *this, request, platform::Json{{"Token", SignNo}},
      [enableAgain](MeFindPassWordController& screen, const std::shared_ptr<NetFindPwdSendSms>& request) {
        if (accountform::resultNo(request->ResultNo) == 0) {
          // The button stays disabled on this path; countDown takes over its title and enables it
          // at the end.
          screen.count = kResendSeconds;
          screen.countDown();
          return;
        }
        enableAgain(screen);
        overlayError(accountform::reasonOr(request->ResultDescription, "请求失败，请检查网络"), -1);
      },
      [enableAgain](MeFindPassWordController& screen) {
        enableAgain(screen);
        overlayError("请求失败，请检查网络", -1);
      });
}

void MeFindPassWordController::countDown() {
  // The title counts the seconds left before each second passes: 60 down to 1.
  countDown_.start(
      count,
      [this](long long left) {
        // The callback gets the seconds that remain after the running one, hence the + 1: left 59
        // shows 60, and left 0 shows 1.
        if (auto button = valBtn.lock()) button->setTitle("(" + std::to_string(left + 1) + ")重新发送", ui::ControlStates::Normal);
        count = left;
      },
      [this] {
        // The end of the countdown undoes what the press did: the button can be used again, now
        // titled as a resend, and count is put back so the next countdown runs its full length.
        if (auto button = valBtn.lock()) {
          button->setTitle("重新发送", ui::ControlStates::Normal);
          button->setEnabled(true);
        }
        count = kResendSeconds;
      });
}

// ---- the check

void MeFindPassWordController::nextClick(ui::Control&) {
  const std::string code = valNum.lock() ? valNum.lock()->text() : "";
  // An empty code and one of the wrong length get different texts: "12345" passes this check and
  // is stopped by the next. In both cases no request is sent.
  if (code.empty()) {
    overlayError("请输入短信验证码", 1.5);
    return;
  }
  if (platform::text::length(code) != 6) {
    overlayError("请输入6位短信验证码", 1.5);
    return;
  }
  event("getAccountSecret");
  ui::ProgressOverlay::showWithStatus("正在验证");
  // Each check uses a new model, so no result of an earlier attempt is left on it.
  auto request = NetRestDoBaseModel::create<NetFindPassWordValSMSModel>();
  request->pamaToken = SignNo;
  startScreenRequest(
      *this, request, NetFindPassWordValSMSModel::getPamaInfoWithToken(SignNo, code),
      [](MeFindPassWordController& screen, const std::shared_ptr<NetFindPassWordValSMSModel>& request) {
        // Results -1, -2, -3 and -100 leave the user here, where the code can be typed again or a
        // new one requested. The cases that open another page dismiss the overlay first; the
        // others replace it with a text.
        switch (accountform::resultNo(request->ResultNo)) {
          case 0:
            ui::ProgressOverlay::dismiss();
            screen.performSegueToSetFindPassWord();
            return;
          case -1:
            overlayError("短信验证码失效", 1.5);
            return;
          case -2:
            overlayError("输入次数过多，请重新发送", 1.5);
            return;
          case -3:
          // A wrong code can come back under either number, and the user sees the same text for
          // both.
          case -100:
            overlayError("短信验证码错误", 1.5);
            return;
          case -513: {
            ui::ProgressOverlay::dismiss();
            auto page = UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("phoneBindedShow");
            if (auto nav = screen.navigationController(); nav && page) nav->pushViewController(page, true);
            return;
          }
          case -514:
            // This screen has only the one ticket, so when the page has expired a retry here would
            // not help. The user is told why and taken to the root, to begin again with the
            // account name and get a new ticket.
            overlayError("页面已过期，请重新找回密码", 1.5);
            screen.backtoRootController();
            return;
          default:
            overlayError(accountform::reasonOr(request->ResultDescription, "请求失败，请检查网络"), -1);
            return;
        }
      },
      [](MeFindPassWordController&) { overlayError("请求失败，请检查网络", -1); });
}

void MeFindPassWordController::performSegueToSetFindPassWord() {
  auto next = handOverTo<MeSetPassWordController>(
      UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("MeSetPassWordController"));
  if (!next) return;
  // The next screen gets the same ticket and number, set before the push so that they are there
  // when its view loads.
  next->SignNo = SignNo;
  next->Mobile = Mobile;
  next->type = 0;
  next->meSetPassWordControllerTitle = "设置密码";
  if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void MeFindPassWordController::backtoRootController() {
  // Skips the account name step and goes straight to the root of the stack, both for the back item
  // and for an expired page.
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
