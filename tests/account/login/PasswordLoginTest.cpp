// The password login screen against the local marketplace: input checks, the two server steps,
// the captcha, the results and where they lead, and the completion of a login.
#include "LoginFlowTest.h"

#include "account/login/LoginQuickValPhoneController.h"
#include "account/login/MeLoginController.h"
#include "account/login/NetRestDoPassPortRequestTokenModel.h"
#include "account/verify/LoginCheckMobileController.h"
#include "account/verify/LoginValPhoneController.h"
#include "foundation/StringMD5.h"
#include "foundation/widgets/BaseButton.h"
#include "me/requests/CreditViewModel.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/ui/TableView.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

// Types a name and password into the login screen, taps, and follows the login through its two
// requests: a token fetch, then a sign-in that carries the token and the salted digest. The token
// is held by the screen and reused on later taps, so the number of token requests in the
// marketplace's log tells whether a step kept or replaced it. Replies come from the marketplace
// itself or from faults and canned answers, which have to be set before the tap that triggers the
// request. Rounds that share a test dismiss the warning, and often the whole flow, before the next
// begins.
class PasswordLogin : public LoginFlowTest {
 protected:
  // An empty argument leaves its field as it is; it does not clear it.
  void logInWith(const std::string& name, const std::string& password) {
    if (!name.empty()) type("userName", name);
    if (!password.empty()) type("userPwd", password);
    tapLogin();
  }
  // Taps the login button as the user does once both fields hold text.
  void tapLogin() {
    auto button = top<MeLoginController>()->loginButton.lock();
    ASSERT_TRUE(button);
    // The button is disabled while a field is empty, so it is switched on by hand; otherwise the
    // cases with missing input would never reach the checks behind it.
    button->setEnabled(true);
    tap("loginButton");
    settle();
  }
  std::vector<platform::Json> signIns() const { return received(kSignInMethod); }
  // The four controls a request disables, enabled or not.
  static bool controlsEnabled(MeLoginController& screen) {
    // True only when all four are enabled, so one control left disabled after a request is enough
    // to fail. The weak references are used unchecked: the screen's views must be alive.
    return screen.loginButton.lock()->isEnabled() && screen.registerItem.lock()->isEnabled() &&
           screen.findPasswordButton.lock()->isEnabled() && screen.mobileQuickLoginButton.lock()->isEnabled();
  }
  // A sign-in reply of that result in place of the marketplace's.
  void answerSignIn(int resultNo, const std::string& description, platform::Json extra = platform::Json::object()) {
    platform::Json data = {{"ResultNo", resultNo}, {"ResultDescription", description}};
    data.update(extra);
    // The reply holds no Ticket beside ResultData, so it suits results other than 0, which needs
    // the user's token and id.
    answer(kSignInMethod, {{"ResultData", data}});
  }
};

TEST_F(PasswordLogin, InputChecksWarnAndSendNothing) {
  auto screen = openLogin();
  ASSERT_TRUE(screen);
  struct Case {
    const char* name;
    const char* password;
    const char* warning;
  };
  // The name is judged before the password, as the first two cases show. The lengths 5 and 21 lie
  // just outside the allowed 6 to 20. The last password is 5 characters but 15 bytes in UTF-8, so
  // it is refused only if characters are counted; by bytes it would pass.
  const Case kCases[] = {{"", "", "请输入用户名"},
                         {"", "Buyer#2026", "请输入用户名"},
                         {"buyer01", "", "请输入密码"},
                         {"buyer01", "12345", "请输入6-20位密码"},
                         {"buyer01", "123456789012345678901", "请输入6-20位密码"},
                         {"buyer01", "密码密码密", "请输入6-20位密码"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password);
    // Setting the text replaces what the last case left, including with nothing, which logInWith
    // could not do.
    screen->userName.lock()->setText(c.name);
    screen->userPwd.lock()->setText(c.password);
    tapLogin();
    EXPECT_EQ(warning(), c.warning);
    EXPECT_TRUE(controlsEnabled(*screen));
    dismissWarning();
  }
  // Neither step may run: the checks come before the token fetch.
  EXPECT_TRUE(received(kTokenMethod).empty());
  EXPECT_TRUE(signIns().empty());
}

TEST_F(PasswordLogin, ASuccessfulLoginRecordsTheUserAndClosesTheFlow) {
  auto screen = openLogin();
  logInWith("buyer01", "Buyer#2026");

  EXPECT_TRUE(loggedInAs("buyer01"));
  // The presented flow is gone altogether, not just popped to its root.
  EXPECT_EQ(flow(), nullptr) << "the presented login flow closes";
  EXPECT_EQ(toastText(), "登录成功");
  const auto events = analyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "loginSuccess"), events.end());
  // The score of the user just logged in is fetched and kept.
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey(CreditViewModel::kScoreKey).json(),
            platform::Json({{"10001", 320}}));

  // Only the salted digest left the device, with the token as user token and validation token.
  const auto bodies = signIns();
  ASSERT_EQ(bodies.size(), 1u);
  const std::string token = bodies[0]["validationToken"];
  // Comparing whole lists also proves that there was exactly one sign-in request, and that its
  // token parameter equals the validation token in the body.
  EXPECT_EQ(tokensSent(kSignInMethod), std::vector<std::string>{token});
  EXPECT_NE(bodies[0]["password"], "Buyer#2026");
  EXPECT_EQ(bodies[0]["persist"], true);
  EXPECT_EQ(bodies[0]["needCookie"], 0);
  EXPECT_EQ(bodies[0]["userName"], "buyer01");
  EXPECT_FALSE(std::string(bodies[0]["facilityId"]).empty());
}

TEST_F(PasswordLogin, PasswordDigestIsSaltedWithTheKey) {
  // MD5 of (digits 9 to 24 of the password's MD5, then the key).
  const std::string first = MD5Encryption("Buyer#2026");
  // MD5 gives 32 hex digits; starting at index 8 and taking 16 gives digits 9 to 24. With the
  // three-character key, the outer MD5 runs over 19 characters.
  EXPECT_EQ(MeLoginController::encodingPassWordWithPwd("Buyer#2026", "k3y"), MD5Encryption(first.substr(8, 16) + "k3y"));
  // The marketplace computes the digest with its own function, so the two must agree for a sign-in
  // to be accepted.
  EXPECT_EQ(MeLoginController::encodingPassWordWithPwd("Buyer#2026", "k3y"),
            sim::account::passwordDigest("Buyer#2026", "k3y"));
}

TEST_F(PasswordLogin, ACaptchaIsTypedAndSentWithTheSameToken) {
  // Set before the login, because the token fetch is what tells the screen that a captcha is
  // needed.
  marketplace->withState([](sim::MarketplaceState& state) { sim::account::demandCaptcha(state, true); });
  auto screen = openLogin();
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
  logInWith("buyer01", "Buyer#2026");
  EXPECT_EQ(warning(), "请输入验证码,重新登录");
  // The third row is the captcha's; it appears only after the token reply has asked for one.
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
  EXPECT_FALSE(screen->valImg.lock()->imageURL().empty());
  // The first tap stops after the token: without a typed captcha no sign-in goes out.
  EXPECT_TRUE(signIns().empty());
  dismissWarning();

  // A wrong captcha keeps the token and the picture.
  const std::string picture = screen->valImg.lock()->imageURL();
  type("valNum", "0000x");
  tapLogin();
  EXPECT_EQ(warning(), "验证码错误");
  dismissWarning();

  std::string captcha;
  const std::string token = screen->tokenModel->Token.stringValue();
  // The marketplace files each captcha under its token, so the right text can only be looked up
  // with the token the screen holds now.
  marketplace->withState([&](sim::MarketplaceState& state) { captcha = sim::account::captchaOf(state, token); });
  // Replaces the wrong captcha outright, so nothing of it stays in the field.
  screen->valNum.lock()->setText(captcha);
  tapLogin();
  EXPECT_TRUE(loggedInAs("buyer01"));
  EXPECT_EQ(received(kTokenMethod).size(), 1u) << "no second token fetch";
  const auto bodies = signIns();
  // One sign-in with the wrong captcha and one with the right one, both under the same token.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]["validationToken"], bodies[1]["validationToken"]);
  EXPECT_EQ(bodies[1]["validateValue"], captcha);
  EXPECT_EQ(screen->valImg.lock()->imageURL(), picture);
}

TEST_F(PasswordLogin, RefusedResultsShowTheirWarningsAndKeepTheToken) {
  struct Case {
    int resultNo;
    const char* warning;
  };
  // The last three results have no text of their own and show the server's description after a
  // prefix. The others ignore the description, though the same one is sent with every reply.
  const Case kCases[] = {{-200, "登录失败，请找回登录密码"},
                         {-204, "登录失败，请找回登录密码"},
                         {-201, "您的帐号有风险，请找回密码提示问题"},
                         {-202, "用户被锁定，请联系服务中心"},
                         {-203, "检测出该帐号有异常登录现象，请联系服务中心"},
                         {-402, "检测出该帐号有异常登录现象，请联系服务中心"},
                         {-400, "抱歉,系统繁忙"},
                         {-401, "页面已过期，请重新登录"},
                         {-408, "请输入验证码"},
                         {-409, "验证码错误"},
                         {-410, "帐号不存在"},
                         {3, "登录失败:服务器的话"},
                         {-405, "登录失败:服务器的话"},
                         {-1, "登录失败:服务器的话"}};
  auto screen = openLogin();
  // Typed once for all cases: a refusal has to leave both fields filled, or the next tap would
  // stop at the input checks.
  type("userName", "buyer01");
  type("userPwd", "Buyer#2026");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.resultNo);
    answerSignIn(c.resultNo, "服务器的话");
    tapLogin();
    EXPECT_EQ(warning(), c.warning);
    EXPECT_TRUE(controlsEnabled(*screen));
    EXPECT_EQ(screen->navigationItem()->title(), "登录");
    EXPECT_EQ(top<MeLoginController>(), screen);
    dismissWarning();
  }
  // Fourteen sign-ins share the first token; a refresh after any of them would raise this count.
  EXPECT_EQ(received(kTokenMethod).size(), 1u) << "the token stays held after every result";
  EXPECT_FALSE(loggedInAs("buyer01"));
}

TEST_F(PasswordLogin, BrokenSignInRepliesEndInAWarningWithoutALogin) {
  struct Case {
    const char* what;
    std::string body;
    const char* warning;
  };
  // Each body breaks at a deeper level, from no JSON at all to a Ticket whose fields have the
  // wrong types. Result 0 alone is not a login without a usable user. The last case is no
  // breakage: a result number sent as text is still read as -410.
  const Case kCases[] = {
      {"not JSON", "<html>busy</html>", "登录失败，请检查网络"},
      {"BizResult null", R"({"Status": 0, "BizResult": null})", "登录失败，请检查网络"},
      {"BizResult a text", R"({"Status": 0, "BizResult": "ok"})", "登录失败，请检查网络"},
      {"ResultData a text", R"({"Status": 0, "BizResult": {"ResultData": "0"}})", "登录失败，请检查网络"},
      {"result 0 without the user", R"({"Status": 0, "BizResult": {"ResultData": {"ResultNo": 0}}})",
       "登录失败，请检查网络"},
      {"Ticket of the wrong types",
       R"({"Status": 0, "BizResult": {"ResultData": {"ResultNo": 0}, "Ticket": {"Token": [], "UserID": null}}})",
       "登录失败，请检查网络"},
      {"result a text", R"({"Status": 0, "BizResult": {"ResultData": {"ResultNo": "-410"}}})", "帐号不存在"}};
  auto screen = openLogin();
  type("userName", "buyer01");
  type("userPwd", "Buyer#2026");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    sim::Fault fault;
    // The fault supplies the raw body, so even a text that is not JSON can be returned.
    fault.body = c.body;
    marketplace->setFault(kSignInMethod, fault);
    tapLogin();
    EXPECT_FALSE(loggedInAs("buyer01"));
    EXPECT_EQ(top<MeLoginController>(), screen);
    EXPECT_EQ(warning(), c.warning);
    EXPECT_TRUE(controlsEnabled(*screen));
    dismissWarning();
  }
}

// A server that sends the login elsewhere, to plain http: the redirect is not followed, and the
// screen says that the login failed, over whatever the request layer said of the redirect.
TEST_F(PasswordLogin, ALoginRedirectedToPlainHttpIsRefusedAndSaysSo) {
  std::unique_ptr<sim::Marketplace> plain;
  std::string plainBase;
  // A second marketplace on plain http serves as the redirect's target; its log shows whether
  // anything followed the redirect.
  ASSERT_TRUE(startPlainMarketplace(plain, AppTest::home(), plainBase));
  // Each step is redirected in turn. In the second round the token fetch works normally and only
  // the sign-in is sent elsewhere.
  for (const char* method : {kTokenMethod, kSignInMethod}) {
    SCOPED_TRACE(method);
    auto screen = openLogin();
    type("userName", "buyer01");
    type("userPwd", "Buyer#2026");
    sim::Fault redirect;
    redirect.httpStatus = 302;
    redirect.location = plain->restAddress();
    marketplace->setFault(method, redirect);
    tapLogin();
    EXPECT_EQ(warning(), "登录失败，请检查网络");
    EXPECT_FALSE(loggedInAs("buyer01"));
    EXPECT_TRUE(controlsEnabled(*screen));
    // This log is never cleared, so it covers both rounds.
    EXPECT_TRUE(plain->requestLog().empty()) << "nothing went to plain http";
    // Were the token fault still set, the second round would fail at the token and never reach the
    // sign-in.
    marketplace->clearFaults();
    dismissWarning();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(PasswordLogin, AWrongPasswordWarnsAndFetchesANewToken) {
  openLogin();
  logInWith("buyer01", "Wrong#2026");
  EXPECT_EQ(warning(), "登录失败:用户名或密码错误");
  // One fetch came before the sign-in and one after its refusal, unlike the results above that
  // keep the token.
  EXPECT_EQ(received(kTokenMethod).size(), 2u) << "result -2 refreshes the token";
  dismissWarning();
  // The wrong password is replaced, while the user name stays from the first attempt.
  top<MeLoginController>()->userPwd.lock()->setText("Buyer#2026");
  tapLogin();
  EXPECT_TRUE(loggedInAs("buyer01"));
}

TEST_F(PasswordLogin, AQuickLoginAccountIsSentToTheSmsQuickLogin) {
  openLogin();
  logInWith("quick06", "anything1");
  EXPECT_EQ(alertText(), "温馨提示|您的帐号为快捷登录帐号，请直接用手机号快捷登录");
  ASSERT_TRUE(ui::AlertStack::answer("手机号快捷登录"));
  runPending();
  // The quick login opens half a second after the answer: at 0.49 s it must not be there yet, and
  // at 0.51 s it must.
  clock().advance(0.49);
  runPending();
  EXPECT_EQ(top<LoginQuickValPhoneController>(), nullptr);
  clock().advance(0.02);
  runPending();
  EXPECT_NE(top<LoginQuickValPhoneController>(), nullptr);
  // The quick login is pushed over the login screen, which stays beneath it.
  EXPECT_EQ(flow()->viewControllers().size(), 2u);
}

TEST_F(PasswordLogin, ANewDeviceIsConfirmedWithTheCodeSentToTheBoundPhone) {
  openLogin();
  logInWith("device03", "Device#2026");
  auto check = top<LoginValPhoneController>();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->phoneNum, "137****0003");
  EXPECT_FALSE(check->SignNo.empty());
  // The screen knows only the masked number, so the code is looked up in the marketplace under the
  // full one.
  type("valNum", smsCodeFor("13700000003"));
  tap("valBtn");
  settle();
  EXPECT_TRUE(loggedInAs("device03"));
  EXPECT_EQ(flow(), nullptr);
  EXPECT_EQ(toastText(), "") << "the device check ends without the toast";

  // The device is known now: the next login completes at once.
  NetCenter::defaultCenter()->LoginOut();
  openLogin();
  logInWith("device03", "Device#2026");
  EXPECT_TRUE(loggedInAs("device03"));
}

TEST_F(PasswordLogin, AnAccountWithoutPhoneGoesToThePhoneCheck) {
  openLogin();
  logInWith("paypwd05", "Paypwd#2026");
  auto check = top<LoginCheckMobileController>();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->SecrityType, 1);
  // The phone check needs this ticket from the sign-in reply to carry the login on.
  EXPECT_FALSE(check->SignNo.empty());
}

TEST_F(PasswordLogin, ResultSevenApologisesAndOpensThePhoneBoundPage) {
  openLogin();
  type("userName", "buyer01");
  type("userPwd", "Buyer#2026");
  answerSignIn(7, "");
  tapLogin();
  EXPECT_EQ(alertText(), "|很抱歉");
  // The page is opened together with the alert, without waiting for an answer to it.
  EXPECT_EQ(top()->storyboardIdentifier(), "phoneBindedShow");
}

TEST_F(PasswordLogin, TokenFailuresWarnAndMarkTheUserLoggedOut) {
  // A user record left from before is marked logged out by a failed attempt.
  std::string token;
  // The marketplace issues the token itself, so the cached record belongs to a session it knows.
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10002"); });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, "seller02", "10002");
  settle();

  struct Case {
    const char* what;
    std::function<void()> fault;
    const char* warning;
  };
  // The reason is looked for in two places: FeedBackResult when the server status is not 0, and
  // the Validation part's description when the token itself is refused. Without either, a fixed
  // text takes its place.
  const Case kCases[] = {
      {"server status",
       [this] {
         sim::Fault refused;
         refused.status = 3;
         refused.topLevel = R"({"FeedBackResult": "令牌服务暂停"})";
         marketplace->setFault(kTokenMethod, refused);
       },
       "登录失败:令牌服务暂停"},
      {"server status without text",
       [this] {
         sim::Fault refused;
         refused.status = 3;
         marketplace->setFault(kTokenMethod, refused);
       },
       "登录失败:登录令牌获取失败"},
      {"refused token", [this] { answer(kTokenMethod, {{"Validation", {{"ResultNo", 9}}}}); },
       "登录失败:登录令牌获取失败"},
      {"refused token with a reason",
       [this] { answer(kTokenMethod, {{"Validation", {{"ResultNo", 9}, {"ResultDescription", "设备受限"}}}}); },
       "登录失败:设备受限"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto screen = openLogin();
    type("userName", "buyer01");
    type("userPwd", "Buyer#2026");
    // Set once the fields are filled and before the tap, as the tap is what fetches the token.
    c.fault();
    tapLogin();
    EXPECT_EQ(warning(), c.warning);
    EXPECT_TRUE(controlsEnabled(*screen));
    auto user = NetCenter::defaultCenter()->loginUser();
    // Passes when there is no record at all as well as when the record is marked logged out.
    EXPECT_FALSE(user && user->isLogin);
    dismissWarning();

    // The refused reply still counts as a token: the next tap signs in without a fetch.
    marketplace->clearFaults();
    // The log grows over the rounds, so the counts are taken here and only the change is compared.
    const auto fetches = received(kTokenMethod).size();
    const auto signed_ = signIns().size();
    tapLogin();
    EXPECT_EQ(received(kTokenMethod).size(), fetches);
    EXPECT_EQ(signIns().size(), signed_ + 1);
    dismissWarning();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(PasswordLogin, NoReplyToTheTokenMeansNoTokenAndANetworkWarning) {
  openLogin();
  type("userName", "buyer01");
  type("userPwd", "Buyer#2026");
  sim::Fault dropped;
  dropped.dropConnection = true;
  // Only the first fetch is dropped; the second tap gets a real reply without the fault being
  // cleared.
  dropped.times = 1;
  marketplace->setFault(kTokenMethod, dropped);
  tapLogin();
  EXPECT_EQ(warning(), "登录失败，请检查网络");
  dismissWarning();
  tapLogin();
  // The dropped request is in the log too, so two means one lost fetch and one new one. Unlike a
  // refused reply, a missing one leaves no token to reuse.
  EXPECT_EQ(received(kTokenMethod).size(), 2u) << "the next tap fetches again";
  EXPECT_TRUE(loggedInAs("buyer01"));
}

TEST_F(PasswordLogin, TheRefreshFetchesANewTokenAndWarnsOnFailure) {
  auto screen = openLogin();
  screen->refreshValNum();
  // Checked before settle, while the request is still under way: the title is blank and the login
  // button disabled until the reply arrives.
  EXPECT_EQ(screen->navigationItem()->title(), "");
  EXPECT_FALSE(screen->loginButton.lock()->isEnabled());
  settle();
  EXPECT_TRUE(controlsEnabled(*screen));
  EXPECT_EQ(screen->navigationItem()->title(), "登录");
  EXPECT_EQ(received(kTokenMethod).size(), 1u);

  sim::Fault refused;
  refused.status = 3;
  // A refused refresh has a warning of its own, without the server status or the login's prefix,
  // and still has to enable the controls again.
  marketplace->setFault(kTokenMethod, refused);
  screen->refreshValNum();
  settle();
  EXPECT_EQ(warning(), "刷新失败，请检查网络");
  EXPECT_TRUE(controlsEnabled(*screen));
}

TEST_F(PasswordLogin, TheLoginButtonFollowsTheTwoFields) {
  auto screen = openLogin();
  auto button = screen->loginButton.lock();
  EXPECT_FALSE(button->isEnabled());
  type("userName", "buyer01");
  type("userPwd", "B");
  // The check runs on the text as it was before the key went in. The first character of the
  // password is judged at position 0 and leaves the button off; the second is judged at position 1
  // and turns it on, so two characters are needed.
  EXPECT_FALSE(button->isEnabled()) << "judged before the keystroke, at position 0";
  type("userPwd", "u");
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(screen->userPwdLabel.lock()->textColor(), ui::Color::rgb255(74, 74, 74));
}

TEST_F(PasswordLogin, TheBarAndTheOutsideBlockFollowWhereAndHowTallTheScreenIs) {
  struct Case {
    double height;
    double block;
  };
  // The block gets lower as the screen gets taller: 200 at a height of 480, 120 at 568 and 110 at
  // 667.
  for (const auto& c : {Case{480, 200}, Case{568, 120}, Case{667, 110}}) {
    SCOPED_TRACE(c.height);
    ui::Screen::mainScreen().setSize({320, c.height}, 2);
    EXPECT_EQ(MeLoginController::getThirdLoginTitleViewHight(), c.block);
  }
  // The main screen is shared, so its size has to be restored before the login screen below is
  // laid out.
  ui::Screen::mainScreen().reset();

  // As the root of the presented flow: the base's close item and a white register item.
  auto root = openLogin();
  EXPECT_EQ(root->registerItem.lock()->tintColor(), ui::Color::whiteColor());
  EXPECT_EQ(root->findItem("stopItem"), nullptr);
  EXPECT_EQ(root->thridLoginTitleView.lock()->superview(), root->bottomView.lock());

  // Pushed onto a longer stack: a "stop" item that closes the flow.
  auto pushed = ui::Storyboard::storyboardWithName("Main")->instantiate<MeLoginController>("loginController");
  // pushOntoLoginFlow finds the flow already open, so this second login screen sits above the
  // root, where it gets the stop item the root lacks.
  pushOntoLoginFlow(pushed);
  ASSERT_TRUE(pushed->findItem("stopItem"));
  tap("stopItem");
  runPending();
  // The stop item closes the whole flow, not just the pushed screen.
  EXPECT_EQ(flow(), nullptr);
}

TEST_F(PasswordLogin, TheLinksOpenTheirScenesOnTheFlow) {
  const std::pair<const char*, const char*> kLinks[] = {{"findPasswordButton", "MeFindPassWordCheckUserNameController"},
                                                         {"mobileQuickLoginButton", "LoginQuickValPhoneController"},
                                                         {"registerItem", "SignValPhoneController"}};
  for (const auto& [control, scene] : kLinks) {
    SCOPED_TRACE(control);
    openLogin();
    tap(control);
    EXPECT_EQ(top()->storyboardIdentifier(), scene);
    // Each link pushes onto the login screen and does not replace it, so the user can go back.
    EXPECT_EQ(flow()->viewControllers().size(), 2u);
    // Every link starts from a new login screen; otherwise the stack would still hold the last
    // link's scene.
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(PasswordLogin, AReplyAfterTheScreenHasGoneChangesNothing) {
  std::weak_ptr<MeLoginController> weak;
  // The hold has to be placed before the tap, so that it catches the token reply.
  auto hold = holdNext(kTokenMethod);
  {
    // The inner block ends the test's own strong references to the screen and its button; with
    // them alive the weak pointer could not expire.
    auto screen = openLogin();
    weak = screen;
    type("userName", "buyer01");
    type("userPwd", "Buyer#2026");
    auto button = screen->loginButton.lock();
    button->setEnabled(true);
    tap("loginButton");
    // Makes sure the request is really waiting before the screen is closed, or there would be no
    // late reply to test.
    ASSERT_TRUE(held(hold));
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  EXPECT_TRUE(weak.expired()) << "the closed login screen is destroyed";
  hold.release();
  settle();
  EXPECT_FALSE(loggedInAs("buyer01"));
  // The late token reply must not lead on to the sign-in, which is the next step while the screen
  // lives.
  EXPECT_TRUE(received(kSignInMethod).empty());
}

}  // namespace
}  // namespace vorn::test
