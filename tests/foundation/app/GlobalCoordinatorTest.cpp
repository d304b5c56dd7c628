#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/AccessPairStore.h"
#include "platform/core/Json.h"
#include "net/NetRequestManage.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationItem.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/SessionMethods.h"
#include "store/SettingProfileManager.h"
#include "support/Settle.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

class GlobalCoordinatorTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    startMarketplace();
    registerStandInScenes();  // the scenes of the features this program does not link
    coordinator = GlobalCoordinator::sharedInstance();
    // The device has a push token, so that a logout unbinds it on the server.
    SettingProfileManager::saveDeviceTokenWithUid("", "0a1b2c3d4e5f60718293a4b5c6d7e8f9");
    platform::NotificationCenter::defaultCenter().addObserver(this, "Notification_Net_LoginOut",
                                                              [this](const platform::Notification&) { ++logouts; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    ScreensTest::TearDown();
  }

  // A seeded buyer logs in on the marketplace and in the app.
  std::string logIn() {
    std::string token, name;
    marketplace->withState([&](sim::MarketplaceState& state) {
      token = state.logIn(kUser);
      name = (*state.userById(kUser))["UserName"].get<std::string>();
    });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, kUser);
    return token;
  }
  static constexpr const char* kUser = "10001";

  // The next echo reply carries that Status (and these keys beside it); runs until it failed.
  void replyWith(int status, const std::string& topLevel = "") {
    sim::Fault fault;
    fault.status = status;
    fault.topLevel = topLevel;
    fault.times = 1;
    marketplace->setFault("zamet.test.echo", fault);
    int successes = 0, failures = 0;
    auto request = startEcho(&successes, &failures);
    ASSERT_TRUE(runUntil([&] { return successes + failures > 0; }));
    runPending();
  }

  // The login flow presented over the tab bar, or none.
  std::shared_ptr<ui::ViewController> loginScreen() {
    auto nav = std::dynamic_pointer_cast<BaseNavigationController>(tabs->presentedViewController());
    if (!nav || nav->viewControllers().empty()) return nullptr;
    auto root = nav->viewControllers().front();
    return root->className() == "MeLoginController" ? root : nullptr;
  }
  std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->title());
    return titles;
  }
  void closeLogin() {
    tabs->dismissViewControllerAnimated(false);
    runPending();
  }
  std::size_t unbindRequests() {
    std::size_t n = 0;
    for (const auto& r : marketplace->requestLog())
      if (r.method == "zamet.passport.unbind.app.post") ++n;
    return n;
  }

  std::shared_ptr<GlobalCoordinator> coordinator;
  int logouts = 0;
};

TEST_F(GlobalCoordinatorTest, ALoginNoLongerValidLogsOutAndAsksForALoginWithTheAlertOfItsReason) {
  struct Case {
    const char* topLevel;
    const char* alert;  // none: no alert
  };
  const Case cases[] = {
      {R"({"FeedBackResult": -1})", "为保障帐号安全，请重新登录"},
      {R"({"FeedBackResult": -2})", "为保障帐号安全，请重新登录"},
      {R"({"FeedBackResult": -3})", "为保障帐号安全，请重新登录"},
      {R"({"FeedBackResult": -4})", "手机被解绑，请重新登录"},
      {R"({"FeedBackResult": "-4"})", "手机被解绑，请重新登录"},
      {R"({"FeedBackResult": -5})", nullptr},
      {R"({"FeedBackResult": 0})", nullptr},
      {R"({"FeedBackResult": null})", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topLevel);
    logIn();
    const int logoutsBefore = logouts;
    const auto unbindsBefore = unbindRequests();
    ASSERT_EQ(coordinator->currentController.lock(), home);

    replyWith(50, c.topLevel);

    if (c.alert) {
      EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
      auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->message(), "");
      EXPECT_EQ(alert->numberOfButtons(), 1);
      EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "确定");
    } else {
      EXPECT_TRUE(alertTitles().empty());
    }
    EXPECT_FALSE(NetCenter::defaultCenter()->loginUser()) << "logged out";
    EXPECT_EQ(logouts, logoutsBefore + 1);
    EXPECT_TRUE(runUntil([&] { return unbindRequests() > unbindsBefore; })) << "the push token is unbound";
    auto login = loginScreen();
    ASSERT_TRUE(login) << "the login screen, in a navigation container";
    EXPECT_EQ(coordinator->currentController.lock(), login);

    if (c.alert) {
      ASSERT_TRUE(ui::AlertStack::answer("确定"));
    }
    EXPECT_FALSE(coordinator->loginFailedAlert);
    closeLogin();
  }
}

// A login the server refused is never sent again, whoever is in front; only a user who was
// logged in is told to log in again; the login screen is not shown twice.
TEST_F(GlobalCoordinatorTest, ARefusedLoginEndsTheSessionAndOnlyTheLoggedInAreToldToLogInAgain) {
  struct Case {
    const char* what;
    bool loggedIn;
    bool onLoginScreen;  // the login screen is current when the refusal arrives
    bool alert;
    bool loginPresented;  // a (new) login screen is presented by the refusal
    bool quietFirst = false;  // a quiet request met the refusal first and logged out untold
  };
  const Case kCases[] = {
      {"logged in, another screen in front", true, false, true, true},
      {"logged in, the login screen in front", true, true, false, false},
      {"nobody logged in, another screen in front", false, false, false, true},
      {"nobody logged in, the login screen in front", false, true, false, false},
      {"logged out untold by a quiet request", true, false, true, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string token = c.loggedIn ? logIn() : "";
    if (c.quietFirst) {
      sim::Fault refused;
      refused.status = 50;
      refused.times = 1;
      marketplace->setFault("zamet.test.echo", refused);
      bool ended = false;
      auto quiet = NetRestDoBaseModel::create<EchoRequest>();
      quiet->modelLoadInfoWithPamaInfo(platform::Value(), "zamet.test.echo", [&ended] { ended = true; },
                                       [&ended] { ended = true; });
      ASSERT_TRUE(runUntil([] { return !NetCenter::defaultCenter()->loginUser(); }));
      runPending();
      EXPECT_TRUE(alertTitles().empty()) << "a quiet request shows nothing";
      EXPECT_FALSE(ended) << "nor calls back";
    }
    std::shared_ptr<ui::ViewController> before;
    if (c.onLoginScreen) {
      GlobalCoordinator::presentLoginController(home, false);
      runPending();
      before = loginScreen();
      ASSERT_TRUE(before);
      ASSERT_EQ(coordinator->currentController.lock(), before);
    }
    const int logoutsBefore = logouts;
    marketplace->clearRequestLog();

    replyWith(50, R"({"FeedBackResult": -2})");

    EXPECT_EQ(alertTitles().empty(), !c.alert);
    EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
    EXPECT_EQ(logouts, logoutsBefore + (c.loggedIn && !c.quietFirst ? 1 : 0));
    auto login = loginScreen();
    EXPECT_TRUE(login);
    if (!c.loginPresented) {
      EXPECT_EQ(login, before) << "not presented again";
    }

    // The refused token goes out no more: the validation sends nothing.
    marketplace->clearRequestLog();
    NetCenter::validateLoginInfo();
    ASSERT_TRUE(settleRunLoop());
    for (const auto& r : marketplace->requestLog()) {
      EXPECT_NE(r.method, "zamet.passport.validate");
    }

    if (c.alert) {
      ASSERT_TRUE(ui::AlertStack::answer("确定"));
    }
    closeLogin();
  }
}

TEST_F(GlobalCoordinatorTest, OneReloginAlertAtATimeAndAgainOnceAnswered) {
  logIn();
  replyWith(50, R"({"FeedBackResult": -2})");
  ASSERT_EQ(alertTitles().size(), 1u);
  ASSERT_TRUE(loginScreen());
  EXPECT_TRUE(coordinator->loginFailedAlert);

  // A second reply arrives while the login screen is up: it does nothing.
  replyWith(50, R"({"FeedBackResult": -2})");
  EXPECT_EQ(alertTitles().size(), 1u);

  // The user closes the login screen, logs in again elsewhere, and the alert still shows: no
  // second alert.
  closeLogin();
  logIn();
  replyWith(50, R"({"FeedBackResult": -1})");
  EXPECT_EQ(alertTitles().size(), 1u);
  EXPECT_TRUE(loginScreen()) << "the login screen is asked for again";

  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  EXPECT_FALSE(coordinator->loginFailedAlert);
  closeLogin();
  logIn();
  replyWith(50, R"({"FeedBackResult": -4})");
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"手机被解绑，请重新登录"});
}

TEST_F(GlobalCoordinatorTest, AnInvalidAccessTokenBlanksTheStoredTokenAndShowsNothing) {
  logIn();
  AccessPairStore::store(platform::Json{{"accessTokenKey", "stale"}, {"accessSecretKey", "s"}, {"accessTimeKey", 1}});
  replyWith(63);
  // The refusal starts a new exchange at once, which may already have stored its pair.
  const platform::Value stored = AccessPairStore::stored();
  EXPECT_TRUE(stored.isNil() || (stored.isObject() && stored["accessTokenKey"].stringValue() != "stale"))
      << "the refused token is gone";
  EXPECT_TRUE(alertTitles().empty());
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_TRUE(NetCenter::defaultCenter()->loginUser());
}

TEST_F(GlobalCoordinatorTest, AScreenThatWentIsNotKeptAliveAsTheCurrentOne) {
  // A screen over the tab bar that leaves without the screen beneath appearing again (a
  // presentation of the custom style does not hide what is beneath).
  auto sheet = std::make_shared<ListeningScreen>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  ASSERT_TRUE(tabs->presentViewController(sheet, false));
  runPending();
  ASSERT_EQ(coordinator->currentController.lock(), sheet);
  auto hold = marketplace->holdNext("zamet.test.echo");
  int successes = 0, failures = 0;
  auto request = startEcho(&successes, &failures);
  sheet->addRequestManangerWithModel(request);
  const std::string owner = request->identifier;
  request.reset();
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));

  std::weak_ptr<ListeningScreen> weak = sheet;
  sheet.reset();
  tabs->dismissViewControllerAnimated(false);
  runPending();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic.count(owner), 0u) << "its request was cancelled";
  EXPECT_FALSE(coordinator->currentController.lock());
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  ASSERT_TRUE(settleRunLoop());
  EXPECT_EQ(successes + failures, 0);

  // A prompt then comes from the screen on top.
  logIn();
  replyWith(50, R"({"FeedBackResult": -3})");
  EXPECT_TRUE(loginScreen());
  EXPECT_EQ(coordinator->presentingController(), loginScreen());
}

TEST_F(GlobalCoordinatorTest, AValidationTheServerRefusesEndsTheSessionTheSameWay) {
  const std::string token = logIn();
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -4); });
  NetCenter::validateLoginInfo();
  ASSERT_TRUE(runUntil([&] { return loginScreen() != nullptr; }));
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"手机被解绑，请重新登录"});
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  EXPECT_EQ(logouts, 1);
  auto events = platform::outside::LocalAnalytics::shared()->eventIds();
  EXPECT_EQ(std::count(events.begin(), events.end(), "loginOut"), 1);
}

TEST_F(GlobalCoordinatorTest, TheGestureLockCoversEverythingUntilItRemovesItself) {
  logIn();
  auto flow = presentFlow(std::make_shared<ListeningScreen>());
  clock().advance(100);
  coordinator->presentGestureViewController();
  EXPECT_EQ(SettingProfileManager::getGesturePassWordLastDateByUid(kUser), platform::Date::now());
  auto lock = coordinator->meGustureVC;
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->className(), "MeGusturePassWordLoginController");
  auto cover = ui::Window::coverAbove(ui::kWindowLevelAlert);
  ASSERT_TRUE(cover) << "above the presented screens and the alerts";
  EXPECT_EQ(cover->rootViewController(), lock);
  EXPECT_EQ(cover->windowLevel(), ui::kWindowLevelCover) << "the highest level: no window of the app lies over it";
  EXPECT_EQ(ui::Window::keyWindow(), window) << "the app's window stays the key window";
  EXPECT_EQ(tabs->presentedViewController(), flow) << "a window over the app's, not a presentation";

  auto screen = std::dynamic_pointer_cast<GestureLockScreen>(lock);
  ASSERT_TRUE(screen && screen->RemoveGusture);
  std::weak_ptr<ui::ViewController> weak = lock;
  auto view = lock->view();
  lock.reset();
  screen->RemoveGusture();
  screen.reset();
  EXPECT_FALSE(coordinator->meGustureVC);
  EXPECT_FALSE(view->superview());
  runPending();
  EXPECT_TRUE(weak.expired());
}

// The end of a login takes down what the closing screens raised, whatever the alert's delegate:
// one with none, raised while such a screen showed, goes with it, and so does one whose screen went
// before; what no screen raised (the app's own notice, the relogin alert) and what the screens
// that stay raised stay.
TEST_F(GlobalCoordinatorTest, TheEndOfALoginTakesDownWhatTheClosingScreensRaisedWhateverTheDelegate) {
  logIn();
  ui::AlertView::make("首页的", "", nullptr, "确定")->show();
  auto pushed = std::make_shared<ListeningScreen>();
  homeNav->pushViewController(pushed, false);
  runPending();
  ui::AlertView::make("推入的", "", nullptr, "确定")->show();
  auto flow = presentFlow(std::make_shared<ListeningScreen>());
  ui::AlertView::make("该订单已过期不能支付，请重新下单", "", nullptr, "确定")->show();
  auto notice = ui::AlertView::make("手机存储空间已满", "", nullptr, "确定");
  notice->setRaisedIn(nullptr);
  notice->show();
  // A screen that went already: what it raised outlived it.
  auto gone = std::make_shared<ListeningScreen>();
  flow->pushViewController(gone, false);
  runPending();
  ui::AlertView::make("已关的", "", nullptr, "确定")->show();
  flow->popViewControllerAnimated(false);
  runPending();
  gone.reset();

  replyWith(50, R"({"FeedBackResult": -1})");
  ASSERT_TRUE(loginScreen());
  EXPECT_EQ(alertTitles(), (std::vector<std::string>{"首页的", "手机存储空间已满", "为保障帐号安全，请重新登录"}));
}

// A screen that is not presented (any more) has nothing to close: what waits for its closing runs
// all the same, and a presented one closes with what lies over it before it runs.
TEST_F(GlobalCoordinatorTest, ClosingAPresentedScreenRunsWhatWaitsForItWhetherOrNotItWasPresented) {
  int ran = 0;
  GlobalCoordinator::closePresentedScreen(home, false, [&] { ++ran; });
  EXPECT_EQ(ran, 1) << "a tab's screen is not presented";
  GlobalCoordinator::closePresentedScreen(nullptr, false, [&] { ++ran; });
  EXPECT_EQ(ran, 2);

  auto presented = std::make_shared<ListeningScreen>();
  auto flow = presentFlow(presented);
  presentFlow(std::make_shared<ListeningScreen>());
  GlobalCoordinator::closePresentedScreen(presented, false, [&] { ++ran; });
  runPending();
  EXPECT_EQ(ran, 3);
  EXPECT_FALSE(tabs->presentedViewController()) << "with the screen presented over it";
  GlobalCoordinator::closePresentedScreen(presented, false, [&] { ++ran; });
  EXPECT_EQ(ran, 4) << "closed already";
}

TEST_F(GlobalCoordinatorTest, TheLoginScreenComesInANavigationContainerAsAsked) {
  GlobalCoordinator::presentLoginController(home, false);
  EXPECT_TRUE(std::dynamic_pointer_cast<BaseNavigationController>(tabs->presentedViewController()));
  runPending();
  auto login = std::dynamic_pointer_cast<PlaceholderScreen>(loginScreen());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->storyboardName(), "Main");
  EXPECT_EQ(login->storyboardIdentifier(), "loginController");
  EXPECT_TRUE(login->navigationItem()->leftBarButtonItem()) << "the flow's close item";

  // Nothing presents from nobody.
  GlobalCoordinator::presentLoginController(nullptr);
}

}  // namespace
}  // namespace vorn::test
