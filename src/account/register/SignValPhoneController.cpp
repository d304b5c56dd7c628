/*
 * Takes a registration from a typed phone number to a checked SMS code. A tap on the code button
 * has the number checked by the server; the reply stores the ticket in signNo and its number in
 * signedNumber_, and sendRegisterSms then asks for the code with them. A code that was sent starts
 * the countdown, and the verify button checks the typed code with signNo before the details screen
 * is pushed. Replies can arrive after the user has moved on, so they are compared with the number
 * they were asked for before they change the ticket.
 */
#include "account/register/SignValPhoneController.h"

#include "account/common/AccountForm.h"
#include "account/register/NetRestDoSignCheckMobile.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "account/register/NetSignValSMSModel.h"
#include "account/register/SignSetUserInfoController.h"
#include "foundation/HandleHelp.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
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

constexpr const char* kValPhoneTitle = "验证手机";

void countEvent(const char* name) { platform::outside::Analytics::shared()->event(name); }

}  // namespace

// The fields are held weakly and may already be gone. One that still lives must not keep this
// screen as its delegate, and a navigation still waiting after an alert is cancelled.
SignValPhoneController::~SignValPhoneController() {
  if (alertTimer_) alertTimer_->invalidate();
  for (const auto& weak : {signPhoneNum, signPhoneValNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

void SignValPhoneController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle(kValPhoneTitle);
  // Both rows are built once and kept in rows_, so the table gets the same cells back each time
  // and the typed text stays with them. The members for the controls are weak: the view tree keeps
  // the controls alive.
  rows_[0] = accountform::makeRow("phoneRow");
  auto phone = accountform::makeField("signPhoneNum", "请输入手机号码", 15, width - 150);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  auto send = accountform::makeTextButton("getValNumBtn", "获取验证码", width - 125, 8, 110, 34);
  send->addTarget(this, &SignValPhoneController::valNumClick, ui::ControlEvent::TouchUpInside);
  rows_[0]->contentView()->addSubview(phone);
  rows_[0]->contentView()->addSubview(send);
  signPhoneNum = phone;
  getValNumBtn = send;

  rows_[1] = accountform::makeRow("codeRow");
  auto code = accountform::makeField("signPhoneValNum", "请输入短信验证码", 15, width - 30);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  rows_[1]->contentView()->addSubview(code);
  signPhoneValNum = code;

  // The button starts 20 from the top and is 44 high, so a footer of 84 leaves another 20 below
  // it.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto verify = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  verify->setName("valPhoneNumBtn");
  verify->setTitle("验证");
  verify->addTarget(this, &SignValPhoneController::signPhonebtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(verify);
  valPhoneNumBtn = verify;
  tableView()->setTableFooterView(footer);
}

void SignValPhoneController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  higherConfig();
}

// Needs the controls from loadView, which is why viewDidLoad calls it. A control that is missing
// is passed over.
void SignValPhoneController::higherConfig() {
  auto self = shared(this);
  if (auto field = signPhoneNum.lock()) {
    field->setDelegate(self);
    field->setTag(201);
  }
  if (auto field = signPhoneValNum.lock()) {
    field->setDelegate(self);
    field->setTag(202);
  }
  if (auto button = getValNumBtn.lock()) button->setTitle("获取验证码", ui::ControlStates::Normal);
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  // The back action holds the screen weakly, so it does not keep the screen alive and does nothing
  // once it is gone.
  std::weak_ptr<SignValPhoneController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
  // Verify starts disabled; typing with text in both fields, or asking for a code with a valid
  // number, enables it.
  if (auto button = valPhoneNumBtn.lock()) button->setButtonEnable(false);
  if (auto field = signPhoneNum.lock()) field->becomeFirstResponder();
}

std::shared_ptr<ui::TableViewCell> SignValPhoneController::cellForRowAtIndexPath(ui::TableView&,
                                                                                ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double SignValPhoneController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return accountform::kRowHeight; }

std::string SignValPhoneController::phoneText() const {
  auto field = signPhoneNum.lock();
  return field ? field->text() : "";
}

std::string SignValPhoneController::codeText() const {
  auto field = signPhoneValNum.lock();
  return field ? field->text() : "";
}

// With a phone number present, the first digit of the code still finds the code field empty and
// leaves the button as it is; the second digit finds one character there and enables it.
bool SignValPhoneController::shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string&) {
  // Judged on the texts before the change; typing never disables the button.
  if (!phoneText().empty() && !codeText().empty()) {
    if (auto button = valPhoneNumBtn.lock()) button->setButtonEnable(true);
  }
  return true;
}

// ---- the phone check and the code

bool SignValPhoneController::checkPhoneNum() {
  if (HandleHelp::isValidateMobile(phoneText())) return true;
  overlayError("手机格式错误，请检查", 0.8);
  overlayError("请检查手机号码格式是否正确", 0.8);
  return false;
}

void SignValPhoneController::valNumClick(ui::Control&) {
  countEvent("kUMRegisterNewAccountSeedSMSClick");
  ui::ProgressOverlay::show();
  if (!checkPhoneNum()) return;
  // Runs before the request, so a ticket, typed code and countdown of an earlier number are gone
  // before the new number gets its own. For the same number they stay, and a failed resend can
  // fall back on them.
  forgetAnotherNumber();
  if (auto field = signPhoneValNum.lock()) field->becomeFirstResponder();
  countEvent("registerAccountCheck");
  // Enabled before any code has arrived: signPhonebtnClick checks the code's length and the ticket
  // itself, so an early tap only brings a message.
  if (auto button = valPhoneNumBtn.lock()) button->setButtonEnable(true);
  auto request = NetRestDoBaseModel::create<NetRestDoSignCheckMobile>();
  // The copy goes into the request and into the reply handler, which compares it with what the
  // field holds by then.
  const std::string number = phoneText();
  startScreenRequest(
      *this, request, NetRestDoSignCheckMobile::getCheckMobilePamaInfoWith(number),
      [number](SignValPhoneController& screen, const std::shared_ptr<NetRestDoSignCheckMobile>& request) {
        if (screen.phoneText() != number) {
          // Another number was typed meanwhile: this ticket is not for it.
          ui::ProgressOverlay::dismiss();
          return;
        }
        // Stored before the result is looked at, because "继续绑定" in the alert of case 9 sends the
        // code later with this ticket and number. sentTicket_ still names the last code that was
        // sent, so signNo and sentTicket_ can differ until the send is answered.
        screen.signNo = request->SignNo.stringValue();
        screen.signedNumber_ = number;
        const auto self = shared(&screen);
        switch (accountform::resultNo(request->ResultNo)) {
          case 0:
            screen.sendRegisterSms(false);
            return;
          case 8: {
            ui::ProgressOverlay::dismiss();
            auto alert = ui::AlertView::make("非常抱歉", "您的手机号已绑定其他帐号，请登录或找回密码", self, "找回密码",
                                             {"重新登录"});
            alert->setTag(kBoundElsewhereTag);
            alert->show();
            return;
          }
          case 9: {
            ui::ProgressOverlay::dismiss();
            auto alert = ui::AlertView::make("非常抱歉", "您的手机号已绑定多个帐号，若继续，将解绑其他帐号，是否继续？",
                                             self, "换个手机号", {"继续绑定"});
            alert->setTag(kBoundToSeveralTag);
            alert->show();
            return;
          }
          case 10:
            overlayError("该手机号已被占用,请更换其他手机号", 0.8);
            return;
          default:
            overlayError(accountform::reasonOr(request->ResultDescription, "请求失败，请检查网络"), 0.8);
            return;
        }
      },
      [](SignValPhoneController&) { overlayError("请求失败，请检查网络", 0.8); });
}

// Ticket and number are captured as they are when the request starts. Say the send with ticket A
// is pending when a second tap stores ticket B in signNo: A's success sets signNo back to A, and
// if B's send then fails, keepSentTicket leaves A in place. If B's send succeeds, B takes over in
// the same way.
void SignValPhoneController::sendRegisterSms(bool afterContinue) {
  auto request = afterContinue ? NetRestDoSignSMSModel::initRegisterSMSModel()
                               : NetRestDoBaseModel::create<NetRestDoSignSMSModel>();
  request->pamaToken = signNo;
  startQuietScreenRequest(
      *this, request, NetRestDoSignSMSModel::getRegisterPamaInfoWithToken(signNo),
      [afterContinue, ticket = signNo, number = signedNumber_](SignValPhoneController& screen,
                                                               const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        if (screen.signedNumber_ != number) {
          // The number changed meanwhile: the code went to a number no longer asked for.
          ui::ProgressOverlay::dismiss();
          return;
        }
        // Only a code the server says it sent is announced and counted down; its ticket is the one
        // the code is checked with, though a second tap asked for another meanwhile.
        if (accountform::resultNo(request->ResultNo) == 0) {
          screen.signNo = ticket;
          screen.sentTicket_ = ticket;
          screen.smsSent();
          return;
        }
        screen.keepSentTicket();
        // The server's reason is shown only on the first road and only when it is not empty; after
        // "继续绑定" the fixed text is shown whatever the server said.
        const std::string reason = request->ResultDescription.stringValue();
        overlayError(afterContinue || reason.empty() ? "验证码发送失败，返回重试" : reason, 0.8);
      },
      [afterContinue, number = signedNumber_](SignValPhoneController& screen,
                                              const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        // A failure for a number no longer asked for leaves the present ticket alone; its message
        // is still shown.
        if (screen.signedNumber_ == number) screen.keepSentTicket();
        const std::string reason = request->ResultDescription.stringValue();
        overlayError(afterContinue || reason.empty() ? "发送验证码失败，请检查网络,重新发送" : reason, 0.8);
      });
}

// count must be set before countDown, which starts from it. The button is disabled first because
// the seconds are written to its disabled title, and so that no other code can be asked for while
// they run.
void SignValPhoneController::smsSent() {
  ui::ProgressOverlay::dismissWithSuccess("短信已发送，请注意查收", 0.8);
  count = kResendSeconds;
  if (auto button = getValNumBtn.lock()) button->setEnabled(false);
  countDown();
}

void SignValPhoneController::keepSentTicket() {
  if (!sentTicket_.empty()) signNo = sentTicket_;
}

// An empty signedNumber_ means that no number has been checked yet, so there is nothing to forget.
// Otherwise the texts are compared exactly.
void SignValPhoneController::forgetAnotherNumber() {
  if (!signedNumber_.empty() && phoneText() != signedNumber_) forgetNumber();
}

// Ticket, sent ticket and number are cleared together, since a ticket left behind could be used
// with another number. The running countdown had the button disabled, so it is enabled here and
// gets its first title back. The phone field is left to the caller.
void SignValPhoneController::forgetNumber() {
  signNo.clear();
  sentTicket_.clear();
  signedNumber_.clear();
  countDown_.stop();
  count = kResendSeconds;
  if (auto button = getValNumBtn.lock()) {
    button->setEnabled(true);
    button->setTitle("获取验证码", ui::ControlStates::Normal);
  }
  if (auto field = signPhoneValNum.lock()) field->setText("");
}

// Each tick writes the disabled title, for example "(42)重新发送" with 42 seconds left; the end
// enables the button, writes its normal title and resets count for the next run.
void SignValPhoneController::countDown() {
  countDown_.start(
      count,
      [this](long long left) {
        count = left;
        if (auto button = getValNumBtn.lock())
          button->setTitle("(" + std::to_string(left) + ")重新发送", ui::ControlStates::Disabled);
      },
      [this] {
        if (auto button = getValNumBtn.lock()) {
          button->setEnabled(true);
          button->setTitle("重新发送", ui::ControlStates::Normal);
        }
        count = kResendSeconds;
      });
}

// For a number bound elsewhere, button 0 leads to finding the password and button 1 back to the
// login, both half a second after the tap; the handle is kept so that the destructor can cancel
// the wait. For a number bound to several accounts, button 0 empties the form and button 1 goes on
// with the ticket already stored.
void SignValPhoneController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  std::weak_ptr<SignValPhoneController> weak = shared(this);
  if (alertView.tag() == kBoundElsewhereTag) {
    if (buttonIndex != 0 && buttonIndex != 1) return;
    alertTimer_ = platform::RunLoop::main().post_delayed(0.5, [weak, buttonIndex] {
      auto self = weak.lock();
      if (!self) return;
      if (buttonIndex == 0) {
        self->pushFindPassOfUser();
      } else {
        self->popToNavigationRootController();
      }
    });
  } else if (alertView.tag() == kBoundToSeveralTag) {
    if (buttonIndex == 0) {
      countEvent("registerAccountChangeAccount");
      if (auto field = signPhoneNum.lock()) field->setText("");
      forgetNumber();
    } else if (buttonIndex == 1) {
      countEvent("registerAccountContinueBing");
      sendRegisterSms(true);
    }
  }
}

// ---- verify

void SignValPhoneController::signPhonebtnClick(ui::Control&) {
  if (!HandleHelp::isValidateMobile(phoneText())) {
    overlayError("请检查手机格式", 2.0);
    return;
  }
  // The code must be exactly 6 characters long: "12345" is refused here without a request.
  const std::string code = codeText();
  if (platform::text::length(code) != 6) {
    overlayError("请输入正确输入6位短信验证码", 2.0);
    return;
  }
  // A code is checked only with the ticket of the number it was sent to; without one there is
  // nothing the server could check.
  forgetAnotherNumber();
  // Also empty when forgetAnotherNumber has just dropped the ticket because the phone field now
  // holds a different number.
  if (signNo.empty()) {
    overlayError("请先获取短信验证码", 2.0);
    return;
  }
  auto request = NetRestDoBaseModel::create<NetSignValSMSModel>();
  request->pamaToken = signNo;
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "验证中...");
  // Disabled while the check runs, so a second tap cannot start another. Both outcomes call ended
  // first, which enables the button and puts the title back before any message or push.
  if (auto button = valPhoneNumBtn.lock()) button->setButtonEnable(false);
  auto ended = [](SignValPhoneController& screen) {
    if (auto button = screen.valPhoneNumBtn.lock()) button->setButtonEnable(true);
    UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kValPhoneTitle);
  };
  startQuietScreenRequest(
      *this, request, NetSignValSMSModel::getPamaInfoWithToken(signNo, code),
      [ended](SignValPhoneController& screen, const std::shared_ptr<NetSignValSMSModel>& request) {
        ended(screen);
        const long long result = accountform::resultNo(request->ResultNo);
        if (result == 0) {
          // Results -510 and -507 are reported as a wrong code; other results except 0 get the
          // general text.
          screen.performSegueToSetSignUserInfo();
        } else if (result == -510 || result == -507) {
          overlayError("验证码错误，请重新获取", 0.8);
        } else {
          overlayError("注册异常", 0.8);
        }
      },
      [ended](SignValPhoneController& screen) {
        ended(screen);
        overlayError("请求失败，请检查网络", 0.8);
      });
}

// The ticket, code and number are filled in before the push, so the next screen has them when it
// appears. If the scene does not yield the expected controller, nothing is pushed.
void SignValPhoneController::performSegueToSetSignUserInfo() {
  auto screen = UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("SignSetUserInfoController");
  auto details = handOverTo<SignSetUserInfoController>(screen);
  if (!details) return;
  details->SignNo = signNo;
  details->Code = codeText();
  // The number the ticket and the code were issued for: the field cannot hold another by now.
  details->MobileNum = signedNumber_;
  if (auto nav = navigationController()) nav->pushViewController(details, true);
}

// ---- leaving

void SignValPhoneController::pushFindPassOfUser() {
  auto screen =
      UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("MeFindPassWordCheckUserNameController");
  if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void SignValPhoneController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void SignValPhoneController::popToNavigationRootController() { backtoRootController(); }

}  // namespace vorn
