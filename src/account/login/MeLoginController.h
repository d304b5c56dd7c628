#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/OutsideAnswerWait.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/WeChatApiManagerDelegate.h"
#include "foundation/app/WeiboApiManagerDelegate.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/Value.h"
#include "platform/outside/QQ.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetRestDoLoginModel;
class NetRestDoPassPortRequestTokenModel;
class NetRestDoUnityLoginModel;

// The password login, scene "loginController" of the storyboard "Main": where every login
// starts, presented as the root of its own navigation flow. A login takes two server steps:
// a login request token (which may ask for a captcha and salts the password digest), then the
// sign-in, whose result logs the user in, leads on to a verification screen pushed onto the same
// flow, or is refused with a warning. It also leads to registration, finding the password, the
// SMS quick login, and the sign-in with a QQ, WeChat or Weibo account
// (MeLoginControllerThirdLogin.cpp). The password itself never leaves the device, only a
// digest salted with the token's key. Main run loop only.
class MeLoginController : public BaseTableViewController,
                          public ui::TextFieldDelegate,
                          public ui::AlertViewDelegate,
                          public platform::outside::QQSessionDelegate,
                          public WeiboApiManagerDelegate,
                          public WeChatApiManagerDelegate {
 public:
  // The grey of a field's icon while it has the focus or holds text, and without.
  static constexpr int kFocusGrey = 74;
  static constexpr int kIdleGrey = 154;
  // Tags of the outside-account buttons.
  static constexpr long kWeChatTag = 1111;
  static constexpr long kQQTag = 1112;
  static constexpr long kWeiboTag = 1113;

  MeLoginController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~MeLoginController() override;

  std::weak_ptr<ui::TextField> userName;
  std::weak_ptr<ui::TextField> userPwd;
  std::weak_ptr<ui::TextField> valNum;
  std::weak_ptr<ui::ImageView> valImg;
  std::weak_ptr<ui::Label> userNameLabel;
  std::weak_ptr<ui::Label> userPwdLabel;
  std::shared_ptr<ui::TableViewCell> cell_0;
  std::shared_ptr<ui::TableViewCell> cell_1;
  std::shared_ptr<ui::TableViewCell> cell_2;
  std::vector<std::shared_ptr<ui::TableViewCell>> cellArr;
  std::uint64_t cellCount = 2;
  std::weak_ptr<BaseButton> loginButton;
  std::weak_ptr<ui::BarButtonItem> registerItem;
  std::weak_ptr<ui::Button> findPasswordButton;
  std::weak_ptr<ui::Button> mobileQuickLoginButton;
  std::weak_ptr<ui::Button> wXLoginBtn;
  std::weak_ptr<ui::View> thridLoginTitleView;
  std::weak_ptr<ui::View> bottomView;
  std::shared_ptr<NetRestDoPassPortRequestTokenModel> tokenModel;
  std::shared_ptr<NetRestDoLoginModel> loginModel;
  std::shared_ptr<NetRestDoUnityLoginModel> netUnityModel;
  std::shared_ptr<platform::outside::QQOAuth> tencentOAuth;

  void loadView() override;
  void viewDidLoad() override;

  void higherConfig();
  void uiConfig();
  // 200 points on a screen 480 high, 120 on one 568 high, 110 otherwise.
  static double getThirdLoginTitleViewHight();

  // Scene actions.
  void LoginClick(ui::Control& sender);
  void findPassWord();
  void phoneQuickLogin();
  void thirdLogin(ui::Control& sender);
  void refreshValNum();
  void registerClick();
  void backClick();

  void getLoginTokenWithFinishBlock(std::function<void()> finish, std::function<void()> failuer);
  platform::Value getLoginParamter();
  void requestLoginTokenWithParamter(const platform::Value& paramter);
  void refreshLoginView();
  void loginDisableButtons();
  void loginEnableButtons();
  void getUSerScore();
  // The digest the sign-in sends for a password: MD5 of (the 9th to 24th digits of the
  // password's MD5, then the key).
  static std::string encodingPassWordWithPwd(const std::string& pwd, const std::string& passWordKey);

  // Outside accounts.
  void sendWXAuthRequest();
  void sendQQAuthRequest();
  void sendWeiboSsoRequest();
  void thirdPartySigninWithAuthCode(const std::optional<std::string>& AuthCode, const std::optional<std::string>& OpenId,
                                    const std::optional<std::string>& AccessToken,
                                    const std::optional<std::string>& Category);
  void managerDidRecvAuthResponse(const platform::outside::WeChatAuthResponse& response) override;
  void managerDidRecvWBAuthorizeResponse(const platform::outside::WeiboAuthorizeResponse& response) override;
  void tencentDidLogin() override;
  void tencentDidNotLogin(bool cancelled) override;
  void tencentDidNotNetWork() override;

  // Table.
  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Text fields.
  void textFieldDidBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldEndEditing(ui::TextField& textField) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  // The quick-login alert of result -2.
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  std::string className() const override { return "MeLoginController"; }

 private:
  void signInFinished();
  void handleSignInResult();
  void tokenFetchFailedDuringLogin();
  void pushScene(const std::string& storyboard, const std::string& identifier);
  bool bothFieldsHoldText() const;
  void setLoginButtonEnable(bool enable);
  void showCaptchaRow(bool show);
  std::weak_ptr<MeLoginController> weakSelf();

  platform::TimerHandle quickLoginTimer_;
  // The WeChat and Weibo authorisations asked for and not yet answered.
  OutsideAnswerWait weChatAuthorisation_;
  OutsideAnswerWait weiboAuthorisation_;
};

}  // namespace vorn
