/*
 * Builds and runs the form that registers a new account for an outside login. loadView creates the
 * rows and the finish button, and viewDidLoad then wires delegates and tags, creates the parameter
 * table and shows the masked number. The caller therefore sets bondPhoneNum before the view loads,
 * and Token before the first tap that sends a request. Asking for a code starts the resend
 * countdown; finishing checks the form, encodes the password, sends the registration and records
 * the login from its reply. The views are held weakly, since the view tree owns them.
 */
#include "account/register/SetThirdLoginUserInfoViewController.h"

#include "account/common/AccountForm.h"
#include "account/common/AccountSecret.h"
#include "account/common/LoginCompletion.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "account/register/NetSignUserInfoModel.h"
#include "account/register/PartnerForm.h"
#include "account/register/commitTable.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::warn;

// Also the title put back when the "设置中..." activity ends.
constexpr const char* kTitle = "设置密码";

// "^[\d]{5,20}$" and "^[a-zA-Z\d_]{5,20}$" as whole-text matches.
bool onlyDigits(const std::string& name) {
  // A run of digits outside 5 to 20 gives false here, so "1234" is not caught by this check;
  // letterDigitUnderscore refuses it for its length.
  if (name.size() < 5 || name.size() > 20) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

// The size is in bytes, but a name with any character outside ASCII fails the loop, so for an
// accepted name bytes and characters are the same number.
bool letterDigitUnderscore(const std::string& name) {
  if (name.size() < 5 || name.size() > 20) return false;
  for (char c : name) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// "^\S{6,20}$": 6 to 20 characters, none of them white space.
bool sixToTwentyWithoutSpace(const std::string& password) {
  // Counted in UTF-16 units so that a surrogate pair can be taken as one character: six emoji of
  // two units each make 12 units but count as 6, which is enough.
  const std::u16string units = platform::text::toUtf16(password);
  std::size_t characters = 0;
  for (char16_t unit : units) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;  // the second half of a pair
    ++characters;
    if (unit >= 0xD800 && unit <= 0xDBFF) continue;  // no space lies outside the basic plane
    // A single unit that trims away to nothing is white space, and one such unit refuses the whole
    // password.
    if (platform::text::trimWhitespaceAndNewlines(platform::text::fromUtf16(std::u16string(1, unit))).empty())
      return false;
  }
  return characters >= 6 && characters <= 20;
}

}  // namespace

// A field can be kept alive by another owner after the screen is gone, so none of the four may
// keep it as delegate.
SetThirdLoginUserInfoViewController::~SetThirdLoginUserInfoViewController() {
  for (const auto& weak : {userName, passWord, passWordAgain, setPhoneValNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

void SetThirdLoginUserInfoViewController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle(kTitle);
  auto phoneRow = accountform::makeRow("phoneRow");
  auto phone = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 30, 30});
  phone->setName("phoneNumLable");
  phoneRow->contentView()->addSubview(phone);
  phoneNumLable = phone;
  auto nameRow = accountform::makeFieldRow("userNameRow", "userName", "5-20位字母、数字或下划线", false, userName);
  auto pwdRow = accountform::makeFieldRow("passWordRow", "passWord", "请输入6-20位密码", true, passWord);
  auto againRow = accountform::makeFieldRow("passWordAgainRow", "passWordAgain", "请再次输入密码", true, passWordAgain);
  auto codeRow = accountform::makeRow("codeRow");
  // Built by hand instead of with makeFieldRow, because this row also holds the send button.
  auto code = accountform::makeField("setPhoneValNum", "请输入短信验证码", 15, width - 150);
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  code->addTarget(this, &SetThirdLoginUserInfoViewController::setPhoneValNumFieldChanged,
                  ui::ControlEvent::EditingChanged);
  auto send = accountform::makeTextButton("getValNumBtn", "获取验证码", width - 125, 8, 110, 34);
  send->addTarget(this, &SetThirdLoginUserInfoViewController::valNumClick, ui::ControlEvent::TouchUpInside);
  codeRow->contentView()->addSubview(code);
  codeRow->contentView()->addSubview(send);
  setPhoneValNum = code;
  getValNumBtn = send;
  // The order of this list is the order on the screen: phone, user name, password, repeated
  // password, code.
  setStaticSections({{{}, {}, ui::kTableViewAutomaticDimension, ui::kTableViewAutomaticDimension,
                      {phoneRow, nameRow, pwdRow, againRow, codeRow}}});

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto finish = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  finish->setName("finishBtn");
  finish->setTitle("完成注册");
  finish->addTarget(this, &SetThirdLoginUserInfoViewController::finishBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(finish);
  // The member is weak: the button lives on because the footer holds it, and the footer because
  // the table view does.
  finishBtn = finish;
  tableView()->setTableFooterView(footer);
}

void SetThirdLoginUserInfoViewController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  uiConfig();
}

void SetThirdLoginUserInfoViewController::uiConfig() {
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  auto self = shared(this);
  // The back action captures the screen weakly, so that the screen's own back item does not keep
  // it alive.
  std::weak_ptr<SetThirdLoginUserInfoViewController> weak = self;
  accountform::setBackItem(*this, [weak] {
    if (auto screen = weak.lock()) screen->backtoRootController();
  });
  // The form starts empty, so finishing is off until shouldChangeCharactersInRange finds all four
  // fields filled.
  setFinishEnabled(false);
  // textFieldShouldReturn tells the fields apart by these tags; the two untagged fields fall into
  // its last branch.
  if (auto field = passWord.lock()) field->setTag(501);
  if (auto field = userName.lock()) field->setTag(502);
  for (const auto& field : {passWord, userName, passWordAgain, setPhoneValNum})
    if (auto locked = field.lock()) locked->setDelegate(self);
  // finishBtnClick uses the table without a null check, so it has to exist before the button can
  // be tapped.
  table = std::make_shared<commitTable>();
  if (auto label = phoneNumLable.lock()) label->setText(getPhoneNubText(bondPhoneNum));
}

// Meant for 11 digits: "13812345678" becomes "138****5678", the four stars standing for indexes 3
// to 6.
std::string SetThirdLoginUserInfoViewController::getPhoneNubText(const std::string& phone) {
  return platform::text::substringToIndex(phone, 3) + "****" + platform::text::substringFromIndex(phone, 7);
}

// A field that is gone reads as empty, so the checks treat it like one left blank and refuse the
// form.
std::string SetThirdLoginUserInfoViewController::text(const std::weak_ptr<ui::TextField>& field) const {
  auto locked = field.lock();
  return locked ? locked->text() : "";
}

void SetThirdLoginUserInfoViewController::setFinishEnabled(bool enabled) {
  if (auto button = finishBtn.lock()) button->setButtonEnable(enabled);
}

// Accepts every edit and uses the call only to turn the finish button on once no field is empty.
// Formats are not looked at here; checkTable judges them on the tap.
bool SetThirdLoginUserInfoViewController::shouldChangeCharactersInRange(ui::TextField&, ui::Range,
                                                                        const std::string&) {
  if (!text(userName).empty() && !text(passWord).empty() && !text(passWordAgain).empty() &&
      !text(setPhoneValNum).empty())
    setFinishEnabled(true);
  return true;
}

bool SetThirdLoginUserInfoViewController::textFieldShouldReturn(ui::TextField& textField) {
  // Return in the password moves to the user name, return in the user name closes the keyboard,
  // and the other two fields just give up the focus.
  if (textField.tag() == 501) {
    if (auto field = userName.lock()) field->becomeFirstResponder();
  } else if (textField.tag() == 502) {
    for (const auto& weak : {userName, passWord})
      if (auto field = weak.lock()) field->resignFirstResponder();
  } else {
    textField.resignFirstResponder();
  }
  return true;
}

void SetThirdLoginUserInfoViewController::setPhoneValNumFieldChanged(ui::Control&) {
  // The sixth character completes the code, so the keyboard closes by itself. The length is
  // compared for equality: a longer text leaves the focus where it is.
  if (auto field = setPhoneValNum.lock(); field && platform::text::length(field->text()) == 6)
    field->resignFirstResponder();
}

// ---- the code

void SetThirdLoginUserInfoViewController::valNumClick(ui::Control&) {
  auto request = NetRestDoBaseModel::create<NetRestDoSignSMSModel>();
  request->pamaToken = Token;
  // The button is disabled only after result 0, so a refused or failed sending can be tried again
  // at once.
  startQuietScreenRequest(
      *this, request, partnerform::codeParams(Token),
      [](SetThirdLoginUserInfoViewController& screen, const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        if (!partnerform::codeSent(*request)) return;
        // Set before countDown, which takes its starting value from currentSec.
        screen.currentSec = partnerform::kResendSeconds;
        if (auto button = screen.getValNumBtn.lock()) button->setEnabled(false);
        screen.countDown();
      },
      [](SetThirdLoginUserInfoViewController&, const std::shared_ptr<NetRestDoSignSMSModel>& request) {
        partnerform::codeFailed(*request);
      });
}

// currentSec is passed by reference and is declared before countDown_, so it is destroyed after
// it.
void SetThirdLoginUserInfoViewController::countDown() { partnerform::countDown(countDown_, currentSec, getValNumBtn); }

// ---- finishing

bool SetThirdLoginUserInfoViewController::checkTable() {
  const std::string name = text(userName);
  const std::string password = text(passWord);
  const char* refusal = onlyDigits(name) || !letterDigitUnderscore(name) ? "请检查用户名格式"
                        : !sixToTwentyWithoutSpace(password)            ? "请检查密码格式"
                        : text(passWordAgain) != password               ? "两次输入密码不同,请重新输入"
                        : platform::text::length(text(setPhoneValNum)) != 6 ? "请输入正确输入6位短信验证码"
                                                                        : nullptr;
  if (!refusal) return true;
  warn(refusal);
  return false;
}

void SetThirdLoginUserInfoViewController::finishBtnClick(ui::Control&) {
  if (!checkTable()) return;
  // Encoding can fail. It is done before the title and the button change, so this early return has
  // nothing to restore.
  const auto password = AccountSecret::encodeForURL(text(passWord));
  if (!password) {
    warn("注册失败，请检查网络");
    return;
  }
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "设置中...");
  // One registration at a time: a second tap while it runs would register twice.
  setFinishEnabled(false);
  auto request = NetRestDoBaseModel::create<NetSignUserInfoModel>();
  request->setMethodVers();
  request->pamaToken = Token;
  request->view = view();
  // The third argument is nullopt because this form asks no security question. The repeated
  // password is not sent either; checkTable has already compared it with the first.
  startScreenRequest(
      *this, request, table->getPamaInfoWithToken(Token, text(setPhoneValNum), std::nullopt, text(userName), *password),
      [](SetThirdLoginUserInfoViewController& screen, const std::shared_ptr<NetSignUserInfoModel>& request) {
        // Runs for every reply, before the result is read, so a refusal also gets the normal title
        // back.
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
        const long long result = accountform::resultNo(request->ResultNo);
        if (result == 0) {
          platform::outside::Analytics::shared()->event("registerAccountSuccess");
          // Result 0 alone is not enough: the login from the reply must be recorded too. If that
          // fails, the user stays on the form with the general failure text.
          if (LoginCompletion::recordLogin(request->Token.stringValue(), request->UserName.stringValue(),
                                           request->UserID.stringValue())) {
            UIKitHelper::showTopToastWithTitle("注册成功", "", nullptr, nullptr);
            screen.dismissViewControllerAnimated(true);
            return;
          }
          warn("注册失败，请检查网络");
        } else {
          warn(partnerform::registrationRefusal(result, request->ResultDescription.stringValue()));
        }
        // The next edit of a filled form enables it again.
        screen.setFinishEnabled(false);
      },
      [](SetThirdLoginUserInfoViewController& screen) {
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
        // The fields are still filled, so the user can send the same form again without editing
        // it.
        screen.setFinishEnabled(true);
        warn("注册失败，请检查网络");
      });
}

void SetThirdLoginUserInfoViewController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
