/*
 * Walks an outside account through naming a phone number and then either binds it to that number's
 * account or gives it a new one. Typing an eleventh character starts the phone check, whose answer
 * opens the code row, enables next or raises an alert. The path forks on siginStatus: 6 ends in
 * bind(), while -521 ends in registerDirectly() or on the pushed registration screen.
 * checkedNumber_, freeNumber_ and checkModelStatus carry the check's verdict to nextBtnClick,
 * which compares it with the number typed at the tap. authToken must be set before the first
 * check, since the check, code, bind and register requests are all built with it.
 */
#include "account/register/BondThirdLoginValPhoneViewController.h"

#include "account/common/AccountForm.h"
#include "account/common/LoginCompletion.h"
#include "account/register/NetBindUserModel.h"
#include "account/register/NetRestDoSignCheckMobile.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "account/register/NetSignUserInfoModel.h"
#include "account/register/PartnerForm.h"
#include "account/register/SetThirdLoginUserInfoViewController.h"
#include "account/register/commitTable.h"
#include "foundation/HandleHelp.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::warn;

constexpr long long kBindStatus = 6;
constexpr long long kNewAccountStatus = -521;
// This is an answer of the phone check, kept in checkModelStatus, and not a sign-in status like
// the two values above.
constexpr std::int64_t kFreeForDirectRegistration = 7;

void event(const char* name) { platform::outside::Analytics::shared()->event(name); }

}  // namespace

// The text fields are held weakly, so either may already be gone; one that is still alive must not
// keep this screen as its delegate. The timer is stopped so that a pending return to the root
// screen ends with this screen.
BondThirdLoginValPhoneViewController::~BondThirdLoginValPhoneViewController() {
  if (alertTimer_) alertTimer_->invalidate();
  for (const auto& weak : {bondPhoneNum, setPhoneValNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

// Builds both rows once and keeps them in rows_; the table later shows one or both. The public
// field and button members are weak, so each control lives only through the parent view it is
// added to here.
void BondThirdLoginValPhoneViewController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("验证手机");
  rows_[0] = accountform::makeRow("phoneRow");
  auto phone = accountform::makeField("bondPhoneNum", "请输入手机号码", 15, width - 30);
  phone->setKeyboardType(ui::KeyboardType::NumberPad);
  phone->addTarget(this, &BondThirdLoginValPhoneViewController::bondPhoneNumFieldChanged,
                   ui::ControlEvent::EditingChanged);
  rows_[0]->contentView()->addSubview(phone);
  bondPhoneNum = phone;

  rows_[1] = accountform::makeRow("codeRow");
  auto code = accountform::makeField("setPhoneValNum", "请输入短信验证码", 15, width - 150);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  code->addTarget(this, &BondThirdLoginValPhoneViewController::setPhoneValNumFieldChanged,
                  ui::ControlEvent::EditingChanged);
  // The button starts at width - 125 and is 110 wide, which leaves 15 at the right edge: on a
  // screen 375 wide it runs from 250 to 360.
  auto send = accountform::makeTextButton("getValNumBtn", "获取验证码", width - 125, 8, 110, 34);
  send->addTarget(this, &BondThirdLoginValPhoneViewController::valNumClick, ui::ControlEvent::TouchUpInside);
  rows_[1]->contentView()->addSubview(code);
  rows_[1]->contentView()->addSubview(send);
  setPhoneValNum = code;
  getValNumBtn = send;

  // The height of 84 is the button's 44 with 20 above and 20 below it.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &BondThirdLoginValPhoneViewController::nextBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);
}

void BondThirdLoginValPhoneViewController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  uiConfig();
}

// Needs the controls made by loadView, and puts the screen into its first state: code row hidden,
// next disabled, cursor in the phone field.
void BondThirdLoginValPhoneViewController::uiConfig() {
  auto self = shared(this);
  for (const auto& weak : {bondPhoneNum, setPhoneValNum})
    if (auto field = weak.lock()) field->setDelegate(self);
  if (auto button = getValNumBtn.lock()) button->setTitle("获取验证码", ui::ControlStates::Normal);
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  // The back item's handler holds the screen weakly, so it neither keeps the screen alive nor
  // calls into one that is gone.
  std::weak_ptr<BondThirdLoginValPhoneViewController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
  setNextEnabled(false);
  cellCount = 1;
  tableView()->reloadData();
  if (auto field = bondPhoneNum.lock()) field->becomeFirstResponder();
}

// Any cellCount other than 2 shows the phone row alone.
long BondThirdLoginValPhoneViewController::numberOfRowsInSection(ui::TableView&, long) {
  return static_cast<long>(cellCount == 2 ? 2 : 1);
}

// Hands back the stored rows instead of building new ones, so a code already typed survives while
// its row is hidden and is still there when the row returns.
std::shared_ptr<ui::TableViewCell> BondThirdLoginValPhoneViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                              ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double BondThirdLoginValPhoneViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

std::string BondThirdLoginValPhoneViewController::phoneText() const {
  auto field = bondPhoneNum.lock();
  return field ? field->text() : "";
}

std::string BondThirdLoginValPhoneViewController::codeText() const {
  auto field = setPhoneValNum.lock();
  return field ? field->text() : "";
}

void BondThirdLoginValPhoneViewController::setNextEnabled(bool enabled) {
  if (auto button = nextBtn.lock()) button->setButtonEnable(enabled);
}

// Never refuses an edit; the delegate call serves only as a moment to enable next. Under status 6,
// or under -521 after answer 7, a non-empty phone and code are enough. Under -521 otherwise, the
// phone must also equal freeNumber_.
bool BondThirdLoginValPhoneViewController::shouldChangeCharactersInRange(ui::TextField&, ui::Range,
                                                                        const std::string&) {
  // A new account without a code goes on only with the number its check found free.
  if (siginStatus == kNewAccountStatus && checkModelStatus != kFreeForDirectRegistration &&
      (freeNumber_.empty() || phoneText() != freeNumber_))
    return true;
  // This only turns the button on. A field emptied later does not turn it off, which is why
  // nextBtnClick and bind look at the number again on the tap.
  if (!phoneText().empty() && !codeText().empty()) setNextEnabled(true);
  return true;
}

void BondThirdLoginValPhoneViewController::setPhoneValNumFieldChanged(ui::Control&) {
  // Six is also the code length that bind() insists on, so the keyboard leaves once the code is
  // complete.
  if (auto field = setPhoneValNum.lock(); field && platform::text::length(field->text()) == 6)
    field->resignFirstResponder();
}

// ---- the phone check

bool BondThirdLoginValPhoneViewController::checkPhoneNum() {
  if (HandleHelp::isValidateMobile(phoneText())) return true;
  warn("手机格式错误，请检查");
  warn("请检查手机号码格式是否正确");
  return false;
}

// Runs a check whenever an edit leaves exactly eleven characters. At ten or twelve it returns at
// once and leaves the last verdict as it was, so that verdict can belong to a number no longer in
// the field.
void BondThirdLoginValPhoneViewController::bondPhoneNumFieldChanged(ui::Control&) {
  if (platform::text::length(phoneText()) != 11) return;
  if (auto field = bondPhoneNum.lock()) field->resignFirstResponder();
  // Cleared before the format test, so that a 7 earned by an earlier number cannot send this one
  // down the direct registration path.
  checkModelStatus = 0;
  event("registerAccountCheck");
  if (!checkPhoneNum()) return;
  if (auto field = setPhoneValNum.lock()) field->becomeFirstResponder();
  event("registerAccountCheck");
  checkPhone();
}

// Asks the server about the typed number and turns each answer into a row count, a button state, a
// warning or an alert. The status picks the request's version: "2.0" under -521 and "3.0" under 6.
void BondThirdLoginValPhoneViewController::checkPhone() {
  auto request = NetRestDoBaseModel::create<NetRestDoSignCheckMobile>();
  if (siginStatus == kNewAccountStatus) request->configVers("2.0");
  if (siginStatus == kBindStatus) request->configVers("3.0");
  request->view = view();
  // Copied now because the field can change before the answer comes; the copy is what the answer
  // is compared with.
  const std::string number = phoneText();
  checkedNumber_ = number;
  // Until this check answers, no number may go on to the registration screen, so next is also
  // disabled under -521.
  freeNumber_.clear();
  if (siginStatus == kNewAccountStatus) setNextEnabled(false);
  startScreenRequest(
      *this, request, NetRestDoSignCheckMobile::getCheckMobilePamaInfoWith(number, authToken),
      [number](BondThirdLoginValPhoneViewController& screen, const std::shared_ptr<NetRestDoSignCheckMobile>& request) {
        auto* self = &screen;
        // If the user adds a twelfth digit before the answer, the texts differ and the answer is
        // dropped. freeNumber_ then stays empty until a later check or alert choice fills it.
        if (self->phoneText() != number) return;  // another number was typed meanwhile
        auto reload = [self](std::int64_t rows) {
          self->cellCount = rows;
          self->tableView()->reloadData();
        };
        switch (accountform::resultNo(request->ResultNo)) {
          case 0:
            warn("该手机号可用");
            if (self->siginStatus == kBindStatus) {
              // Binding needs an SMS code, so a free number opens the code row; next waits for the
              // code to be typed.
              reload(2);
            } else if (self->siginStatus == kNewAccountStatus) {
              // No code is asked for here: the number is remembered as free and next is enabled at
              // once, leading to the registration screen.
              reload(1);
              self->freeNumber_ = number;
              self->setNextEnabled(true);
            }
            return;
          // The one answer that lets a new account register on this screen with a code.
          // freeNumber_ stays empty, because the direct path compares the field with
          // checkedNumber_ instead.
          case kFreeForDirectRegistration:
            warn("该手机号可用");
            self->cellCount = 2;
            self->checkModelStatus = kFreeForDirectRegistration;
            self->tableView()->reloadData();
            // As typing would leave it: a code already typed (the number checked again) goes on.
            if (!self->phoneText().empty() && !self->codeText().empty()) self->setNextEnabled(true);
            return;
          // Offers no second button, so the only way on from this alert is changeNumber().
          case 8:
            self->showAlert(kOtherNumberTag, "该手机号已绑定其他第三方帐号", "换个手机号", {});
            return;
          case 9:
            self->showAlert(kUnbindAndRegisterTag, "该手机号已被绑定", "换个手机号", {"解绑并注册"});
            reload(1);
            return;
          // Tag 0 marks an alert that only informs: its button changes nothing on this screen and
          // the number stays in the field.
          case 10:
          case -534:
            self->showAlert(0, "该手机号已被占用,请更换其他手机号", "确定", {});
            return;
          case -504:
            self->showAlert(0, "该手机号码不正确,请更换其他手机号", "确定", {});
            return;
          case -524:
            warn("票据不合法");
            return;
          case -527:
            self->showAlert(kUnbindTag, "该手机号已被绑定", "换个手机号", {"解除绑定"});
            return;
          case -528:
            self->showAlert(kOtherNumberTag, "该手机号已被绑定", "换个手机号", {"去登录"});
            return;
          case -551:
            warn("该手机号超过发送限制被拦截,请更换其他手机号");
            return;
          default:
            warn(accountform::reasonOr(request->ResultDescription, "请求失败，请检查网络"));
            return;
        }
      },
      [](BondThirdLoginValPhoneViewController&) { warn("请求失败，请检查网络"); });
}

void BondThirdLoginValPhoneViewController::showAlert(long tag, const std::string& message, const std::string& cancel,
                                                     const std::vector<std::string>& others) {
  // Only a tagged alert gets this screen as its delegate, so an alert with tag 0 never reaches
  // clickedButtonAtIndex.
  auto alert = ui::AlertView::make("非常抱歉", message, tag != 0 ? shared(this) : nullptr, cancel, others);
  alert->setTag(tag);
  alert->show();
}

// Empties the phone field and hides the code row. Under status 6 the remembered verdict may stay,
// since bind() reads neither checkedNumber_ nor freeNumber_.
void BondThirdLoginValPhoneViewController::changeNumber() {
  event("registerAccountChangeAccount");
  if (auto field = bondPhoneNum.lock()) field->setText("");
  if (siginStatus == kNewAccountStatus) forgetCheckedNumber();
  cellCount = 1;
  tableView()->reloadData();
}

void BondThirdLoginValPhoneViewController::forgetCheckedNumber() {
  checkedNumber_.clear();
  freeNumber_.clear();
  checkModelStatus = 0;
  setNextEnabled(false);
}

// Index 0 is the cancel button, which in each tagged alert means choosing another number; index 1
// is the first entry of `others`.
void BondThirdLoginValPhoneViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  const long tag = alertView.tag();
  if (tag != kUnbindTag && tag != kUnbindAndRegisterTag && tag != kOtherNumberTag) return;
  if (buttonIndex == 0) {
    changeNumber();
    return;
  }
  if (buttonIndex != 1) return;
  if (tag == kUnbindTag) {
    // The user takes the number from its accounts: it may go on.
    freeNumber_ = checkedNumber_;
    // Next is not enabled here. Under -521 typing the code does that, because
    // shouldChangeCharactersInRange now finds the phone equal to freeNumber_.
    cellCount = 2;
    tableView()->reloadData();
  } else if (tag == kUnbindAndRegisterTag) {
    // Unlike the unbind alert, this one goes on without a code: under -521 next then hands the
    // number to the registration screen. No request is sent at this point.
    freeNumber_ = checkedNumber_;
    setNextEnabled(true);
  } else {
    // Reached only from answer -528, since the alert for answer 8 shares the tag but has no button
    // 1. The return to the root screen comes half a second later, and the weak pointer turns it
    // into nothing if the screen has gone by then.
    std::weak_ptr<BondThirdLoginValPhoneViewController> weak = shared(this);
    alertTimer_ = platform::RunLoop::main().post_delayed(0.5, [weak] {
      if (auto self = weak.lock()) self->popToNavigationRootController();
    });
  }
}

// ---- the code

void BondThirdLoginValPhoneViewController::valNumClick(ui::Control&) {
  event("kUMRegisterNewAccountSeedSMSClick");
  // The two statuses send their codes through different server methods: the plain object for a new
  // account, the binding one for status 6. Any other status sends nothing.
  std::shared_ptr<NetRestDoSignSMSModel> request;
  if (siginStatus == kNewAccountStatus) {
    request = NetRestDoBaseModel::create<NetRestDoSignSMSModel>();
  } else if (siginStatus == kBindStatus) {
    request = NetRestDoSignSMSModel::initThirdLoginBindSMSModel();
  } else {
    return;
  }
  startQuietScreenRequest(
      *this, request, partnerform::codeParams(authToken),
      [](BondThirdLoginValPhoneViewController& screen, const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        if (!partnerform::codeSent(*request)) return;
        // Set before countDown(), which is handed this value to count from. The button is disabled
        // only once the code was sent, so a refused request can be repeated.
        screen.currentSec = partnerform::kResendSeconds;
        if (auto button = screen.getValNumBtn.lock()) button->setEnabled(false);
        screen.countDown();
      },
      [](BondThirdLoginValPhoneViewController&, const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        partnerform::codeFailed(*request);
      });
}

void BondThirdLoginValPhoneViewController::countDown() { partnerform::countDown(countDown_, currentSec, getValNumBtn); }

// ---- next

void BondThirdLoginValPhoneViewController::nextBtnClick(ui::Control&) {
  // The order matters: answer 7 must be tested before the general -521 case, which would otherwise
  // demand a freeNumber_ that answer 7 never sets.
  if (siginStatus == kBindStatus) {
    bind();
  } else if (siginStatus == kNewAccountStatus && checkModelStatus == kFreeForDirectRegistration) {
    // The check's answer holds for the number it checked: an edit since leaves none checked.
    if (phoneText() != checkedNumber_) {
      warn("请检查手机格式");
      return;
    }
    registerDirectly();
  } else if (siginStatus == kNewAccountStatus) {
    if (!HandleHelp::isValidateMobile(phoneText())) {
      warn("请检查手机格式");
      return;
    }
    // Stops silently when the number was edited after its check, for example when its last digit
    // was replaced and the new check has not answered yet.
    if (freeNumber_.empty() || phoneText() != freeNumber_) return;
    // Null when no registration screen comes back from the storyboard; nothing is pushed then.
    auto registration = handOverTo<SetThirdLoginUserInfoViewController>(
        UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("SetThirdLoginUserInfoViewController"));
    if (!registration) return;
    registration->Token = authToken;
    registration->bondPhoneNum = freeNumber_;
    if (auto nav = navigationController()) nav->pushViewController(registration, true);
  }
}

// Both tests run before any request. The phone number itself is not sent: the server gets only the
// ticket and the code.
void BondThirdLoginValPhoneViewController::bind() {
  if (!HandleHelp::isValidateMobile(phoneText())) {
    warn("请检查手机格式");
    return;
  }
  if (platform::text::length(codeText()) != 6) {
    warn("请输入正确输入6位短信验证码");
    return;
  }
  // Next stays off while the request runs, so a second tap cannot bind twice. Both callbacks turn
  // it on again first, so the user can retry after any refusal.
  setNextEnabled(false);
  auto request = NetRestDoBaseModel::create<NetBindUserModel>();
  startQuietScreenRequest(
      *this, request, NetBindUserModel::getPamaInfoWithToken(authToken, codeText()),
      [](BondThirdLoginValPhoneViewController& screen, const std::shared_ptr<NetBindUserModel>& request) {
        screen.setNextEnabled(true);
        switch (accountform::resultNo(request->ResultNo)) {
          case -507:
            warn("票据无效");
            return;
          case -510:
            warn("验证码错误，请重新获取");
            return;
          case 0: {
            const platform::Value ticket = request->Ticket;
            // The login counts only when it could be recorded; otherwise the screen stays open
            // with a warning, and neither the toast, the event nor the score request follows.
            if (!LoginCompletion::recordLogin(ticket["Token"].stringValue(), ticket["UserName"].stringValue(),
                                              ticket["UserID"].stringValue())) {
              warn("注册异常");
              return;
            }
            LoginCompletion::showSuccessToast();
            LoginCompletion::sendSuccessEvent();
            screen.getUSerScore();
            screen.dismissViewControllerAnimated(true);
            return;
          }
          default:
            warn("注册异常");
            return;
        }
      },
      [](BondThirdLoginValPhoneViewController& screen) {
        screen.setNextEnabled(true);
        warn("请求失败，请检查网络");
      });
}

// Registers with the ticket and code alone; the three empty arguments are details this path does
// not ask the user for.
void BondThirdLoginValPhoneViewController::registerDirectly() {
  auto request = NetRestDoBaseModel::create<NetSignUserInfoModel>();
  request->setMethodVers();
  request->pamaToken = authToken;
  request->view = view();
  // Kept in a member, so the table lives on after this method returns; each registration attempt
  // replaces it.
  table = std::make_shared<commitTable>();
  // One registration at a time: a second tap while it runs would register twice.
  setNextEnabled(false);
  startScreenRequest(
      *this, request, table->getPamaInfoWithToken(authToken, codeText(), std::nullopt, std::nullopt, std::nullopt),
      [](BondThirdLoginValPhoneViewController& screen, const std::shared_ptr<NetSignUserInfoModel>& request) {
        // Enabled before the result is judged, so every refusal below leaves the user able to try
        // again.
        screen.setNextEnabled(true);
        const long long result = accountform::resultNo(request->ResultNo);
        if (result != 0) {
          // These two let the user ask for a code again at once.
          if (result == -510 || result == -3005) screen.countDown_.finish();
          warn(partnerform::registrationRefusal(result, request->ResultDescription.stringValue()));
          return;
        }
        event("registerAccountSuccess");
        // Here the login values sit on the request itself, whereas bind() takes them out of
        // Ticket.
        if (!LoginCompletion::recordLogin(request->Token.stringValue(), request->UserName.stringValue(),
                                          request->UserID.stringValue())) {
          warn("注册失败，请检查网络");
          return;
        }
        UIKitHelper::showTopToastWithTitle("绑定成功", "", nullptr, nullptr);
        screen.dismissViewControllerAnimated(true);
      },
      [](BondThirdLoginValPhoneViewController& screen) {
        screen.setNextEnabled(true);
        warn("注册失败，请检查网络");
      });
}

void BondThirdLoginValPhoneViewController::getUSerScore() { LoginCompletion::fetchScore(); }

void BondThirdLoginValPhoneViewController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void BondThirdLoginValPhoneViewController::popToNavigationRootController() { backtoRootController(); }

}  // namespace vorn
