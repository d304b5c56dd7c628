/*
 * Builds the password login's table and footer in code and carries a login through its two
 * requests. LoginClick checks the fields, then reuses the token in tokenModel or fetches one;
 * getLoginParamter turns token and fields into a fresh loginModel and its parameters,
 * requestLoginTokenWithParamter sends them, and handleSignInResult acts on the result number. The
 * title's activity text and the disabled buttons mark a running login or refresh, so each way out
 * has to undo both. Replies reach the screen through weak pointers or startScreenRequest.
 */
#include "account/login/MeLoginController.h"

#include "account/common/AccountDevice.h"
#include "account/common/AccountForm.h"
#include "account/common/LoginCompletion.h"
#include "account/login/NetRestDoLoginModel.h"
#include "account/login/NetRestDoPassPortRequestTokenModel.h"
#include "account/login/NetRestDoUnityLoginModel.h"
#include "account/verify/LoginCheckMobileController.h"
#include "account/verify/LoginValPhoneController.h"
#include "foundation/HandleHelp.h"
#include "foundation/StringMD5.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::kRowHeight;
using accountform::makeField;
using accountform::makeIcon;
using accountform::makeRow;
using accountform::warn;
constexpr double kSectionHeaderHeight = 12;

// The icon-font glyphs in front of the two fields.
const char* const kUserNameGlyph = "\uE603";
const char* const kPasswordGlyph = "\uE602";


ui::Color greyLevel(int level) { return ui::Color::rgb255(level, level, level); }

}  // namespace

// The delayed push to the quick login is called off with the screen. The fields are held weakly,
// so one that has already gone is skipped.
MeLoginController::~MeLoginController() {
  if (quickLoginTimer_) quickLoginTimer_->invalidate();
  for (const auto& weak : {userName, userPwd, valNum})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

// For callbacks that may run after the screen has gone: they lock this first and do nothing if
// that fails, so a pending reply does not keep the screen alive.
std::weak_ptr<MeLoginController> MeLoginController::weakSelf() { return shared(this); }

// ---- the scene

void MeLoginController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("登录");

  cell_0 = makeRow("cell_0");
  auto nameIcon = makeIcon("userNameLabel");
  auto nameField = makeField("userName", "用户名", 50, width - 65);
  cell_0->contentView()->addSubview(nameIcon);
  cell_0->contentView()->addSubview(nameField);
  userNameLabel = nameIcon;
  userName = nameField;

  cell_1 = makeRow("cell_1");
  auto pwdIcon = makeIcon("userPwdLabel");
  auto pwdField = makeField("userPwd", "密码", 50, width - 65);
  pwdField->setSecureTextEntry(true);
  cell_1->contentView()->addSubview(pwdIcon);
  cell_1->contentView()->addSubview(pwdField);
  userPwdLabel = pwdIcon;
  userPwd = pwdField;

  // The captcha row is built along with the others but stays out of the table until showCaptchaRow
  // raises cellCount to 3. Its field therefore exists from the start, and getLoginParamter can
  // read it whether or not the row shows.
  cell_2 = makeRow("cell_2");
  auto captchaField = makeField("valNum", "验证码", 15, width - 150);
  // The picture ends where the refresh button begins: on a 320-point screen it spans 190 to 270,
  // and the button 270 to 315.
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{width - 130, 5, 80, kRowHeight - 10});
  picture->setName("valImg");
  auto refresh = accountform::makeTextButton("refreshValNumButton", "换一张", width - 50, 5, 45, kRowHeight - 10);
  refresh->addTarget([this](ui::Control&) { refreshValNum(); }, ui::ControlEvent::TouchUpInside, this);
  cell_2->contentView()->addSubview(captchaField);
  cell_2->contentView()->addSubview(picture);
  cell_2->contentView()->addSubview(refresh);
  valNum = captchaField;
  valImg = picture;

  // As high as the view below the bar leaves the footer on a 568-point screen: the third-party
  // block ends at the foot of the screen.
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 390});
  footer->setName("loginFooter");
  auto login = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  login->setName("loginButton");
  login->setTitle("登录");
  login->addTarget(this, &MeLoginController::LoginClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(login);
  loginButton = login;
  auto find = accountform::makeTextButton("findPasswordButton", "忘记密码?", 15, 74, 100, 30);
  find->addTarget([this](ui::Control&) { findPassWord(); }, ui::ControlEvent::TouchUpInside, this);
  footer->addSubview(find);
  findPasswordButton = find;
  auto quick = accountform::makeTextButton("mobileQuickLoginButton", "手机快捷登录", width - 135, 74, 120, 30);
  quick->addTarget([this](ui::Control&) { phoneQuickLogin(); }, ui::ControlEvent::TouchUpInside, this);
  footer->addSubview(quick);
  mobileQuickLoginButton = quick;

  auto bottom = std::make_shared<ui::View>(ui::Rect{0, 120, width, 246});
  bottom->setName("bottomView");
  footer->addSubview(bottom);
  bottomView = bottom;
  auto block = std::make_shared<ui::View>();
  block->setName("thridLoginTitleView");
  auto caption = std::make_shared<ui::Label>(ui::Rect{0, 0, width, 20});
  caption->setText("使用第三方帐号登录");
  caption->setTextAlignment(ui::TextAlignment::Center);
  block->addSubview(caption);
  const struct {
    long tag;
    const char* name;
    const char* title;
  } kServices[] = {{kWeChatTag, "wXLoginBtn", "微信"}, {kQQTag, "qqLoginBtn", "QQ"}, {kWeiboTag, "weiboLoginBtn", "微博"}};
  // Centres three 60-point buttons with 30-point gaps. At a width of 320 the first starts at (320
  // - 180 - 60) / 2 = 40, the others at 130 and 220, and 40 points remain on the right. The step
  // of 90 below is one button plus one gap, so the three numbers change together.
  double x = (width - 3 * 60 - 2 * 30) / 2;
  for (const auto& service : kServices) {
    auto button = accountform::makeTextButton(service.name, service.title, x, 40, 60, 60);
    // The three buttons share the action thirdLogin, and the tag is what tells them apart there.
    button->setTag(service.tag);
    button->addTarget(this, &MeLoginController::thirdLogin, ui::ControlEvent::TouchUpInside);
    block->addSubview(button);
    if (service.tag == kWeChatTag) wXLoginBtn = button;
    x += 90;
  }
  // The scene holds the block until uiConfig puts it into bottomView.
  footer->addSubview(block);
  thridLoginTitleView = block;
  tableView()->setTableFooterView(footer);

  auto item = ui::BarButtonItem::withTitle("注册", ui::BarButtonItemStyle::Plain);
  item->setName("registerItem");
  item->setTarget(this, &MeLoginController::registerClick);
  navigationItem()->setRightBarButtonItem(item);
  registerItem = item;
}

void MeLoginController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  // Comes before uiConfig, which reloads the table and so needs the data source set here.
  higherConfig();
  uiConfig();
  auto coordinator = GlobalCoordinator::sharedInstance();
  coordinator->setWeiboDelegate(shared(this));
  coordinator->setWxDelegate(shared(this));
}

void MeLoginController::higherConfig() {
  setAutomaticallyAdjustsScrollViewInsets(false);
  setEdgesForExtendedLayout(ui::RectEdge::None);
  auto self = shared(this);
  for (const auto& weak : {userPwd, userName, valNum})
    if (auto field = weak.lock()) field->setDelegate(self);
  auto table = tableView();
  table->setDelegate(self);
  table->setDataSource(self);
  table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  table->setSectionHeaderHeight(kSectionHeaderHeight);
  if (auto label = userNameLabel.lock()) label->setText(kUserNameGlyph);
  if (auto label = userPwdLabel.lock()) label->setText(kPasswordGlyph);
}

// Puts the screen in its starting state: all three rows at hand in cellArr, the first two shown,
// and the login button off until both fields hold text.
void MeLoginController::uiConfig() {
  cellArr = {cell_0, cell_1, cell_2};
  cellCount = 2;
  if (auto button = loginButton.lock()) button->setButtonEnable(false);
  tableView()->reloadData();
  auto nav = navigationController();
  if (nav && nav->viewControllers().size() == 1) {
    if (auto item = registerItem.lock()) item->setTintColor(ui::Color::whiteColor());
  } else {
    auto stop = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Stop);
    stop->setName("stopItem");
    stop->setTarget(this, &MeLoginController::backClick);
    navigationItem()->setLeftBarButtonItem(stop);
  }
  auto bottom = bottomView.lock();
  auto block = thridLoginTitleView.lock();
  if (bottom && block) {
    bottom->addSubview(block);
    const double height = getThirdLoginTitleViewHight();
    const auto frame = bottom->bounds();
    // Sets the block's foot 24 points below bottomView's own. On a 568-point screen the block is
    // 120 high, so it starts at 246 + 24 - 120 = 150 and ends at 270; with bottomView at 120 in
    // the footer that is 390, exactly the footer's height. Changing one of these sizes means
    // changing the others.
    block->setFrame({0, frame.height() + 24 - height, frame.width(), height});
  }
}

double MeLoginController::getThirdLoginTitleViewHight() {
  const double height = ui::Screen::mainScreen().bounds().height();
  if (height == 480) return 200;
  if (height == 568) return 120;
  return 110;
}

// ---- table

long MeLoginController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

long MeLoginController::numberOfRowsInSection(ui::TableView&, long) {
  // cellArr is empty until uiConfig fills it while cellCount already starts at 2, so the smaller
  // of the two keeps the table from asking for rows that do not exist yet.
  return static_cast<long>(std::min<std::uint64_t>(cellCount, cellArr.size()));
}

std::shared_ptr<ui::TableViewCell> MeLoginController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // An index past the rows gets a blank cell instead of reading beyond the vector.
  return row < cellArr.size() ? cellArr[row] : std::make_shared<ui::TableViewCell>();
}

double MeLoginController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return kRowHeight; }

// ---- fields

void MeLoginController::textFieldDidBeginEditing(ui::TextField& textField) {
  // The captcha field shares this delegate but has no icon, so it matches neither branch. A field
  // that has gone locks to null, which cannot equal the address of textField.
  if (auto field = userName.lock(); field.get() == &textField) {
    if (auto label = userNameLabel.lock()) label->setTextColor(greyLevel(kFocusGrey));
  } else if (auto pwd = userPwd.lock(); pwd.get() == &textField) {
    if (auto label = userPwdLabel.lock()) label->setTextColor(greyLevel(kFocusGrey));
  }
}

// Does not hold the focus back; the call is used as one more moment to bring the login button in
// line with the fields.
bool MeLoginController::textFieldShouldEndEditing(ui::TextField&) {
  setLoginButtonEnable(bothFieldsHoldText());
  return true;
}

void MeLoginController::textFieldDidEndEditing(ui::TextField& textField) {
  // The icon goes back to the idle grey only when the field is left empty; a field left with text
  // keeps the focus grey.
  if (auto pwd = userPwd.lock(); pwd.get() == &textField && textField.text().empty()) {
    if (auto label = userPwdLabel.lock()) label->setTextColor(greyLevel(kIdleGrey));
  } else if (auto name = userName.lock(); name.get() == &textField && textField.text().empty()) {
    if (auto label = userNameLabel.lock()) label->setTextColor(greyLevel(kIdleGrey));
  }
  setLoginButtonEnable(bothFieldsHoldText());
}

// Lets each edit through and only sets the login button. With a user name in place, the first
// password character leaves the button off, because the password still reads as empty; the second,
// at location 1, turns it on. Deleting a field's sole character happens at location 0 and turns it
// off.
bool MeLoginController::shouldChangeCharactersInRange(ui::TextField&, ui::Range range, const std::string&) {
  // Judged on the texts before the keystroke, as the scene always did.
  setLoginButtonEnable(bothFieldsHoldText() && range.location > 0);
  return true;
}

// Return closes the keyboard whichever field has it; it does not start the login.
bool MeLoginController::textFieldShouldReturn(ui::TextField&) {
  for (const auto& weak : {userName, userPwd, valNum})
    if (auto field = weak.lock()) field->resignFirstResponder();
  return true;
}

// The captcha field is left out on purpose of the rule: an empty one does not keep the button off.
// A field that has gone counts as empty.
bool MeLoginController::bothFieldsHoldText() const {
  auto name = userName.lock();
  auto pwd = userPwd.lock();
  return name && pwd && !name->text().empty() && !pwd->text().empty();
}

void MeLoginController::setLoginButtonEnable(bool enable) {
  if (auto button = loginButton.lock()) button->setButtonEnable(enable);
}

// ---- controls

void MeLoginController::loginDisableButtons() {
  if (auto button = loginButton.lock()) button->setEnabled(false);
  if (auto item = registerItem.lock()) item->setEnabled(false);
  if (auto button = findPasswordButton.lock()) button->setEnabled(false);
  if (auto button = mobileQuickLoginButton.lock()) button->setEnabled(false);
}

// Turns the login button on whatever the fields hold, which is why LoginClick checks the texts
// itself.
void MeLoginController::loginEnableButtons() {
  if (auto button = loginButton.lock()) button->setEnabled(true);
  if (auto item = registerItem.lock()) item->setEnabled(true);
  if (auto button = findPasswordButton.lock()) button->setEnabled(true);
  if (auto button = mobileQuickLoginButton.lock()) button->setEnabled(true);
}

// ---- login

void MeLoginController::LoginClick(ui::Control& sender) {
  if (!sender.isEnabled()) return;
  const std::string name = userName.lock() ? userName.lock()->text() : "";
  const std::string pwd = userPwd.lock() ? userPwd.lock()->text() : "";
  const std::size_t pwdLength = platform::text::length(pwd);
  // The first rule that fails gives the warning, and null means that none did. Both limits are
  // allowed: lengths 6 and 20 pass, 5 and 21 are refused.
  const char* refusal = name.empty()                           ? "请输入用户名"
                        : pwd.empty()                          ? "请输入密码"
                        : pwdLength < 6 || pwdLength > 20      ? "请输入6-20位密码"
                                                               : nullptr;
  if (refusal) {
    warn(refusal);
    loginEnableButtons();
    return;
  }
  loginDisableButtons();
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "登录中...");

  // A fetched token serves again if it has a password key, its status is absent or 0, and no fetch
  // is under way that could still change it. This is also how a captcha login goes on: the first
  // tap fetches the token, shows the captcha row and stops; the next tap finds the token held and
  // sends it with the typed captcha.
  const bool tokenHeld = tokenModel && !tokenModel->PasswordKey.isNil() &&
                         (tokenModel->Status.isNilOrNull() || tokenModel->Status.intValue() == 0) &&
                         !tokenModel->isExecuting;
  if (tokenHeld) {
    requestLoginTokenWithParamter(getLoginParamter());
    return;
  }
  auto weak = weakSelf();
  getLoginTokenWithFinishBlock(
      [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The captcha row is already up by now, since showCaptchaRow runs before the finish block.
        // The user has to read the picture first, so the login ends here, with title and buttons
        // restored, and waits for another tap.
        if (!self->tokenModel->Captcha.isNilOrNull()) {
          UIKitHelper::navigationItemTitleActivityEndActionWith(self->navigationItem(), "登录");
          warn("请输入验证码,重新登录");
          self->loginEnableButtons();
          return;
        }
        // The parameters are built before the call is entered, and building them is what creates
        // the loginModel that the call then sends.
        self->requestLoginTokenWithParamter(self->getLoginParamter());
      },
      [weak] {
        if (auto self = weak.lock()) self->tokenFetchFailedDuringLogin();
      });
}

// tokenModel is set here, as getLoginTokenWithFinishBlock creates it before it can fail. The
// reason is picked in order: an OpenAPIStatus other than 0 shows FeedBackResult; a ResultNo of 0
// means that the request itself failed, because a reply leads here only with another number;
// otherwise the server's ResultDescription is shown.
void MeLoginController::tokenFetchFailedDuringLogin() {
  loginEnableButtons();
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), "登录");
  if (auto user = NetCenter::defaultCenter()->loginUser()) user->setIsLogin(false);
  const auto& token = *tokenModel;
  if (!token.OpenAPIStatus.isNil() && token.OpenAPIStatus.intValue() != 0) {
    warn("登录失败:" + token.FeedBackResult.stringValue());
  } else if (token.ResultNo.intValue() == 0) {
    warn("登录失败，请检查网络");
  } else {
    warn("登录失败:" + token.ResultDescription.stringValue());
  }
}

// Fetches a token into the one tokenModel, which is kept and sent again on later calls. A failed
// request and a reply whose ResultNo is not 0 both end in failuer, so callers have one failure
// path to handle. Either callback may be empty.
void MeLoginController::getLoginTokenWithFinishBlock(std::function<void()> finish, std::function<void()> failuer) {
  if (!tokenModel) tokenModel = NetRestDoBaseModel::create<NetRestDoPassPortRequestTokenModel>();
  auto onFailure = [failuer](MeLoginController&) {
    if (failuer) failuer();
  };
  startScreenRequest(
      *this, tokenModel, platform::Json::object(),
      [finish, onFailure](MeLoginController& self, const auto& request) {
        if (request->ResultNo.intValue() != 0) {
          onFailure(self);
          return;
        }
        // Has to come before finish, which may stop the login and leave the user looking at the
        // captcha row. A reply without a captcha takes the row away again.
        self.showCaptchaRow(!request->Captcha.isNilOrNull());
        if (finish) finish();
      },
      onFailure);
}

void MeLoginController::showCaptchaRow(bool show) {
  // Rows are counted from the front of cellArr, so 3 adds cell_2 and 2 hides it; the table shows
  // the change only after the reload.
  cellCount = show ? 3 : 2;
  if (show) {
    if (auto picture = valImg.lock()) picture->setImageWithURL(tokenModel->Captcha.stringValue());
  }
  tableView()->reloadData();
}

// Does more than read the fields: it replaces loginModel with a new one on each call. It must
// therefore run before requestLoginTokenWithParamter, and a reply to an earlier model can be
// recognised as outdated there. Without a token, both the token and the password key are sent or
// hashed as empty strings.
platform::Value MeLoginController::getLoginParamter() {
  loginModel = NetRestDoBaseModel::create<NetRestDoLoginModel>();
  const std::string token = tokenModel ? tokenModel->Token.stringValue() : "";
  loginModel->pamaToken = token;

  const std::string pwd = userPwd.lock() ? userPwd.lock()->text() : "";
  const std::string key = tokenModel ? tokenModel->PasswordKey.stringValue() : "";
  return platform::Json{{"facilityId", AccountDevice::facilityId()},
                        {"facilityName", HandleHelp::getDeviceName()},
                        {"appNo", ""},
                        {"category", ""},
                        {"userName", userName.lock() ? userName.lock()->text() : ""},
                        {"password", encodingPassWordWithPwd(pwd, key)},
                        {"persist", true},
                        {"needCookie", 0},
                        {"ClientIP", AccountDevice::clientAddress()},
                        {"validationToken", token},
                        {"validateValue", valNum.lock() ? valNum.lock()->text() : ""}};
}

// MD5 gives 32 hex digits, and substr(8, 16) keeps the middle half. For "123456" the digest is
// e10adc3949ba59abbe56e057f20f883e, the kept part 49ba59abbe56e057, and the key is appended to
// that before the second MD5. The result depends on the letter case MD5Encryption writes, so that
// is part of the format.
std::string MeLoginController::encodingPassWordWithPwd(const std::string& pwd, const std::string& passWordKey) {
  const std::string first = MD5Encryption(pwd);
  return MD5Encryption(first.substr(8, 16) + passWordKey);
}

// Sends the loginModel that getLoginParamter has just made; calling this without it would use a
// null or an already used model.
void MeLoginController::requestLoginTokenWithParamter(const platform::Value& paramter) {
  loginModel->view = view();
  startScreenRequest(
      *this, loginModel, paramter,
      [](MeLoginController& self, const auto& request) {
        // Another login may have replaced the model since. Its title and buttons belong to the
        // newer request, so the older reply is dropped whole.
        if (self.loginModel != request) return;
        self.signInFinished();
        self.handleSignInResult();
      },
      [](MeLoginController& self, const auto& request) {
        if (self.loginModel != request) return;
        self.signInFinished();
        // Over the request layer's own warning, which a transport failure (a redirect not followed,
        // say) shows once this returns: the user reads that the login failed.
        std::weak_ptr<MeLoginController> weak = self.weakSelf();
        platform::RunLoop::main().post([weak] {
          if (weak.lock()) warn("登录失败，请检查网络");
        });
      });
}

// Undoes what LoginClick set for the running login. It runs before the result is handled, so a
// result that starts a refresh can disable the buttons again.
void MeLoginController::signInFinished() {
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), "登录");
  loginEnableButtons();
}

void MeLoginController::handleSignInResult() {
  const auto& reply = *loginModel;
  const long long result = reply.ResultNo.intValue();
  // For refusals told in the server's own words; it also marks the current user as logged out. The
  // cases below with a fixed warning leave that mark as it is.
  auto refuse = [&reply] {
    if (auto user = NetCenter::defaultCenter()->loginUser()) user->setIsLogin(false);
    warn("登录失败:" + reply.ResultDescription.stringValue());
  };
  switch (result) {
    case 0:
      // The login counts only once it has been recorded. If that fails, the screen stays open with
      // a warning, and there is no toast, event, score or dismissal.
      if (!LoginCompletion::recordLogin(reply.Token.stringValue(), reply.UserName.stringValue(),
                                        reply.UserID.stringValue())) {
        warn("登录失败，请检查网络");
        return;
      }
      LoginCompletion::showSuccessToast();
      LoginCompletion::sendSuccessEvent();
      getUSerScore();
      dismissViewControllerAnimated(true);
      return;
    // The sign-in is held back for a check by SMS. The next screen needs the masked number and the
    // SignNo of this reply, so both are set before it is pushed.
    case 5: {
      auto screen = UIKitHelper::getLoginAndSignStoryBoard()->instantiate<LoginValPhoneController>("LoginSenSMS");
      if (!screen) return;
      screen->phoneNum = reply.MaskedMobile.stringValue();
      screen->SignNo = reply.SignNo.stringValue();
      if (auto nav = navigationController()) nav->pushViewController(screen, true);
      return;
    }
    // Held back as well, but checked on another screen, which gets the SecurityType along with the
    // SignNo.
    case 6: {
      auto screen = UIKitHelper::getMainStoryBoard()->instantiate<LoginCheckMobileController>("LoginCheckMobileController");
      if (!screen) return;
      screen->SignNo = reply.SignNo.stringValue();
      screen->SecrityType = reply.SecurityType.intValue();
      if (auto nav = navigationController()) nav->pushViewController(screen, true);
      return;
    }
    case 7:
      UIKitHelper::showAlertView("很抱歉");
      pushScene("LoginAndSign", "phoneBindedShow");
      return;
    case -2:
      // An account made by quick login that has no password found yet is not simply refused: the
      // alert offers the quick login, and clickedButtonAtIndex takes the answer. Other accounts
      // with this result fall through to the refusal below.
      if (reply.IsQuickSignInUser.boolValue() && !reply.HasFindPassword.boolValue()) {
        ui::AlertView::make("温馨提示", "您的帐号为快捷登录帐号，请直接用手机号快捷登录", shared(this), "取消",
                            {"手机号快捷登录"})
            ->show();
        return;
      }
      refuse();
      // After this refusal a new token is fetched for the next try, and with it a captcha if the
      // server now asks for one. It comes after refuse because it disables the buttons and changes
      // the title again.
      refreshLoginView();
      return;
    case -200:
    case -204:
      warn("登录失败，请找回登录密码");
      return;
    case -201:
      warn("您的帐号有风险，请找回密码提示问题");
      return;
    case -202:
      warn("用户被锁定，请联系服务中心");
      return;
    case -203:
    case -402:
      warn("检测出该帐号有异常登录现象，请联系服务中心");
      return;
    case -400:
      warn("抱歉,系统繁忙");
      return;
    case -401:
      warn("页面已过期，请重新登录");
      return;
    case -408:
      warn("请输入验证码");
      return;
    case -409:
      warn("验证码错误");
      return;
    case -410:
      warn("帐号不存在");
      return;
    default:
      refuse();
      return;
  }
}

void MeLoginController::getUSerScore() { LoginCompletion::fetchScore(); }

void MeLoginController::refreshValNum() { refreshLoginView(); }

// Fetches a new token without signing in, which also renews the captcha picture. The typed texts
// stay as they are.
void MeLoginController::refreshLoginView() {
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "刷新中...");
  loginDisableButtons();
  auto weak = weakSelf();
  // Shared by both outcomes. It returns whether the screen still exists, so the failure warning is
  // not shown for a login that the user has already left.
  auto ended = [weak] {
    auto self = weak.lock();
    if (!self) return false;
    self->loginEnableButtons();
    UIKitHelper::navigationItemTitleActivityEndActionWith(self->navigationItem(), "登录");
    return true;
  };
  getLoginTokenWithFinishBlock([ended] { ended(); },
                               [ended] {
                                 if (ended()) warn("刷新失败，请检查网络");
                               });
}

void MeLoginController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Index 0 is the cancel button and 1 the single other one, the quick login.
  if (buttonIndex != 1) return;
  auto weak = weakSelf();
  // The push waits half a second after the tap. The handle is kept so that the destructor can call
  // it off, and the block holds the screen weakly as well.
  quickLoginTimer_ = platform::RunLoop::main().post_delayed(0.5, [weak] {
    if (auto self = weak.lock()) self->phoneQuickLogin();
  });
}

// ---- links

void MeLoginController::pushScene(const std::string& storyboard, const std::string& identifier) {
  auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier);
  auto nav = navigationController();
  if (screen && nav) nav->pushViewController(screen, true);
}

void MeLoginController::findPassWord() { pushScene("LoginAndSign", "MeFindPassWordCheckUserNameController"); }

// The pair of names has to match the one registerLoginScenes registers for the quick login.
void MeLoginController::phoneQuickLogin() { pushScene("LoginAndSign", "LoginQuickValPhoneController"); }

void MeLoginController::registerClick() { pushScene("LoginAndSign", "SignValPhoneController"); }

void MeLoginController::backClick() { dismissViewControllerAnimated(true); }

}  // namespace vorn
