/*
 * Drives the session centre against a marketplace simulated on loopback, through logging in,
 * restarting, expiring, validating, logging out and binding device tokens. Each test acts through
 * the centre, lets the run loop settle, then compares the centre's own state with the requests the
 * marketplace logged and the notifications that were counted. Days and validation periods pass by
 * moving the fixture's clock. A test that counts requests settles before it clears the log, since
 * a transfer still under way would otherwise be counted with the later ones.
 */
#include "SessionFixture.h"
#include "net/NetRestDoBaseModel.h"
#include "platform/core/Application.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reachability.h"
#include "platform/outside/Push.h"
#include "sim/methods/SessionMethods.h"
#include "store/DBManger.h"
#include "store/LoginUserSource.h"
#include "store/SettingProfileManager.h"
#include "support/DamagedDatabase.h"

namespace vorn::test {
namespace {

const char* const kValidate = "zamet.passport.validate";
const char* const kBind = "zamet.passport.bind.post";
const char* const kUnbind = "zamet.passport.unbind.app.post";
// The 32 digits spell the sixteen raw bytes that a later test delivers through the application, so
// the two must be changed together.
const char* const kDeviceToken = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";

class NetCenterTest : public SessionTest {
 protected:
  // Looked up on each call, because relaunch() drops the singletons and a pointer kept across it
  // would still show the earlier launch's centre.
  std::shared_ptr<NetCenter> center() { return NetCenter::defaultCenter(); }
  // A device token handed over earlier, as the application delegate stores it.
  void storeDeviceToken() { SettingProfileManager::saveDeviceTokenWithUid("", kDeviceToken); }
  // Asks the marketplace's state, not its request log, so it shows that a bind or unbind took
  // effect and not merely that it was sent. Empty when the token has no binding.
  std::optional<std::string> boundUser() {
    std::optional<std::string> user;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* binding = sim::session::bindingOf(state, kDeviceToken)) user = (*binding)["UserID"].get<std::string>();
    });
    return user;
  }
};

TEST_F(NetCenterTest, ALoginIsHeldAnnouncedStoredAndOpensThePersonalWindow) {
  // Has to exist before the login: the announcement is posted during logIn(), with no turn of the
  // loop between, and an observer added later would miss it.
  SessionNotifications notes;
  const std::string token = logIn("10001");

  auto user = center()->loginUser();
  ASSERT_TRUE(user);
  EXPECT_TRUE(user->isLogin);
  EXPECT_EQ(user->UserID, "10001");
  EXPECT_EQ(user->UserName, "buyer01");
  EXPECT_EQ(user->Token, token);
  EXPECT_EQ(user->loginDate, at(0));

  ASSERT_EQ(notes.loginIn, 1);
  const auto announced = notes.lastLoginIn[NetCenter::kLoginInKey];
  EXPECT_EQ(announced["UserID"].stringValue(), "10001");
  EXPECT_EQ(announced["UserName"].stringValue(), "buyer01");
  EXPECT_TRUE(announced["isLogin"].boolValue());
  EXPECT_TRUE(announced["Token"].isNil());  // the token is not handed around

  auto stored = DBManger::shareDBManager()->loadLoginUser();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Token, token);
  // The key is the user's ID followed by a fixed ending, so each user has a begin time of their
  // own.
  EXPECT_EQ(platform::UserDefaults::standard()->dateForKey("10001MessageBeginTime"), at(0));
  EXPECT_EQ(LoginUserSource::currentUserId(), "10001");
}

TEST_F(NetCenterTest, ARestartRestoresTheLoginAndAnnouncesItOnce) {
  const std::string token = logIn("10001");
  clock().advance(3600);
  // The hour's own validations end before the restart, so that only the restart's are counted.
  ASSERT_TRUE(settle());
  marketplace->clearRequestLog();
  relaunch();

  // Placed after relaunch() and before the first center() call. Building the centre posts the
  // announcement, so counting from any later point would give 0.
  SessionNotifications notes;
  auto restored = center()->loginUser();  // making the centre restores
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->Token, token);
  // The date is still that of the login an hour earlier: a restart does not begin the seven days
  // anew.
  EXPECT_EQ(restored->loginDate, at(0));
  EXPECT_EQ(notes.loginIn, 1);

  // Start-up restores again: the login held already is not announced a second time.
  center()->initializeNetWork();
  EXPECT_EQ(notes.loginIn, 1);
  ASSERT_TRUE(waitFor(kValidate, 1));  // and the login is validated at once
  auto validations = received(kValidate);
  ASSERT_EQ(validations.size(), 1u);
  EXPECT_EQ(field(validations[0], "token"), token);
  EXPECT_EQ(field(validations[0], "paraInfo"), "{}");
  EXPECT_EQ(validations[0].status, 0);
  EXPECT_TRUE(center()->loginUser());
}

// A start that finds the database damaged and its login unreadable leaves the user logged out;
// that is to be told once, unless the user has logged in again before it was. A start that ends
// before it was shown leaves it to the next one.
TEST_F(NetCenterTest, ALoginLostWithADamagedDatabaseIsToldOnceUnlessALoginFollows) {
  for (bool loginFollows : {false, true}) {
    SCOPED_TRACE(loginFollows ? "a login follows" : "told");
    logIn("10001");
    relaunch();
    // The page is overwritten after the singletons are dropped and before the next centre is made,
    // so that the restore itself is what meets the damage.
    overwriteFirstPageOf(platform::Home::documents() / "VornDB.db", "app_userinfo");

    EXPECT_FALSE(center()->loginUser());  // making the centre restores
    center()->initializeNetWork();        // and start-up restores again
    EXPECT_EQ(platform::takeLoggedErrors().size(), 1u) << "the damaged file is named in the log";
    if (loginFollows) logIn("10001");
    // Taking the flag empties it for this launch only. With no login following, the two calls give
    // true and then false; with one following, both give false.
    EXPECT_EQ(center()->takeUntoldLostLogin(), !loginFollows);
    EXPECT_FALSE(center()->takeUntoldLostLogin()) << "once";
    // Having been taken does not count as having been shown, so the next launch offers it again.
    // Only lostLoginTold() ends it for the launches after.
    relaunch();
    EXPECT_EQ(center()->takeUntoldLostLogin(), !loginFollows) << "not shown yet";
    center()->lostLoginTold();
    relaunch();
    EXPECT_FALSE(center()->takeUntoldLostLogin()) << "not at the next start";
    // Leaves the next pass of the loop a launch in which no centre has been made yet.
    relaunch();
  }
}

TEST_F(NetCenterTest, AStoredLoginIsRestoredForSevenDaysAndNotASecondLonger) {
  struct Case {
    double age;
    bool restored;
  };
  // Seven days are 7 * 24 * 3600 = 604800 seconds, and the cases lie one second to either side.
  // The limit itself still counts as valid, as the next test shows on a login that is held.
  const Case cases[] = {{604800 - 1, true}, {604800 + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    relaunch();
    logIn("10001");
    // The age is counted from this login's own moment, not from the start of the test, so it is
    // right in the second case too, wherever the clock then stands.
    const platform::Date loggedIn = platform::Date::now();
    relaunch();
    // The clock is moved before anything asks for the centre, because the age is judged when the
    // centre is made and restores.
    clock().set(loggedIn.addingTimeInterval(c.age).seconds);
    SessionNotifications notes;
    EXPECT_EQ(center()->loginUser() != nullptr, c.restored);
    EXPECT_EQ(notes.loginIn, c.restored ? 1 : 0);
  }
}

TEST_F(NetCenterTest, ALoginOlderThanSevenDaysEndsOnceAtTheNextRead) {
  storeDeviceToken();
  const std::string token = logIn("10001");
  center()->resetTimer();  // no validations meanwhile
  settle();
  marketplace->clearRequestLog();
  SessionNotifications notes;

  // At exactly 604800 seconds the login is still held; one second more and the read itself ends
  // it. No timer takes part, as it was stopped above.
  clock().advance(604800);
  EXPECT_TRUE(center()->loginUser());
  clock().advance(1);
  EXPECT_FALSE(center()->loginUser());
  // The second read finds nobody logged in and so ends nothing, which is why a single logout is
  // counted below.
  EXPECT_FALSE(center()->loginUser());
  EXPECT_EQ(notes.loginOut, 1);
  ASSERT_TRUE(waitFor(kUnbind, 1));
  auto unbinds = received(kUnbind);
  ASSERT_EQ(unbinds.size(), 1u);
  // The unbind still carries the token of the login that has just expired, since the server needs
  // it to know whose binding to drop.
  EXPECT_EQ(field(unbinds[0], "token"), token);
  EXPECT_EQ(paraInfo(unbinds[0])["DeviceToken"], kDeviceToken);
  // An expiry keeps the stored record: the database refuses it by its age.
  EXPECT_EQ(LoginUserSource::currentUserId(), std::nullopt);
}

TEST_F(NetCenterTest, TheLoginIsValidatedEvery180SecondsAndARefusalLogsOut) {
  storeDeviceToken();
  const std::string token = logIn("10001");
  ASSERT_TRUE(settle());
  marketplace->clearRequestLog();

  // 179.9 seconds fall just short of the first tick and the further 0.2 reach 180.1, just past it,
  // so the period is pinned from both sides.
  clock().advance(179.9);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(received(kValidate).empty());
  clock().advance(0.2);
  ASSERT_TRUE(waitFor(kValidate, 1));
  ASSERT_EQ(received(kValidate).size(), 1u);
  EXPECT_EQ(field(received(kValidate)[0], "token"), token);
  EXPECT_TRUE(center()->loginUser());

  // The server throws the user out: the next tick is refused and the session ends.
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -4); });
  SessionNotifications notes;
  // The clock goes from 180.1 to 360.1 seconds after the login, which takes in the second tick,
  // due at 360, and no other.
  clock().advance(180);
  ASSERT_TRUE(waitFor(kValidate, 2));
  ASSERT_TRUE(waitFor(kUnbind, 1));
  // The coordinator keeps every reply it is given, successful ones included, so the refusal is
  // searched for by its Status and not taken from a fixed place.
  auto refusal = std::find_if(coordinator->replies.begin(), coordinator->replies.end(),
                              [](const platform::Value& reply) { return reply["Status"].intValue() == 50; });
  ASSERT_NE(refusal, coordinator->replies.end());
  EXPECT_EQ((*refusal)["FeedBackResult"].intValue(), -4);
  EXPECT_EQ(coordinator->loginPresented, 1);
  EXPECT_FALSE(center()->loginUser());
  EXPECT_EQ(notes.loginOut, 1);
  // Unlike an expiry, a refused login has its stored record deleted, so a restart could not bring
  // it back.
  EXPECT_FALSE(DBManger::shareDBManager()->loadLoginUser());

  // The timer keeps running; with nobody logged in its ticks send nothing.
  clock().advance(180);
  ASSERT_TRUE(settle());
  EXPECT_EQ(received(kValidate).size(), 2u);
}

TEST_F(NetCenterTest, EachLoginStartsTheValidationPeriodAnew) {
  logIn("10001");
  clock().advance(100);
  logIn("10002");
  ASSERT_TRUE(settle());
  marketplace->clearRequestLog();
  // The first login's tick would fall 180 seconds after it, that is 80 after the second login. The
  // clock now stands at 100 + 179.9 = 279.9, beyond that tick but short of the second login's own
  // at 280.
  clock().advance(179.9);  // past the tick the first login's period would have had
  ASSERT_TRUE(settle());
  EXPECT_TRUE(received(kValidate).empty());
  clock().advance(0.2);
  ASSERT_TRUE(waitFor(kValidate, 1));
  EXPECT_EQ(received(kValidate).size(), 1u);
}

TEST_F(NetCenterTest, LoggingOutUnbindsDropsTheUserLogsOffChatDeletesTheRecordAndAnnounces) {
  storeDeviceToken();
  const std::string token = logIn("10001");
  // The bind must have arrived before the logout, or there would be no binding whose removal could
  // be seen at the end.
  ASSERT_TRUE(waitFor(kBind, 1));
  EXPECT_EQ(boundUser(), "10001");

  std::vector<std::string> order;
  // The text records whether the centre still holds the user at the moment chat is logged off, so
  // one comparison checks both the order and the state.
  ChatLoginOutHook::install([&] { order.push_back(center()->loginUser() ? "chat, user still held" : "chat"); });
  SessionNotifications notes;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, NetCenter::kLoginOutNotification, [&](const platform::Notification&) {
        order.push_back(DBManger::shareDBManager()->loadLoginUser() ? "announced, record kept" : "announced");
      });
  center()->LoginOut();
  // The observer writes to a local vector by reference, so it is removed before that vector goes
  // out of scope.
  platform::NotificationCenter::defaultCenter().removeObserver(this);

  // The plain texts mean that the user was already dropped when chat was logged off, and that the
  // record was already deleted when the logout was announced.
  EXPECT_EQ(order, (std::vector<std::string>{"chat", "announced"}));
  EXPECT_EQ(notes.loginOut, 1);
  EXPECT_FALSE(center()->loginUser());
  EXPECT_EQ(LoginUserSource::currentUserId(), std::nullopt);
  ASSERT_TRUE(waitFor(kUnbind, 1));
  auto unbind = received(kUnbind).at(0);
  EXPECT_EQ(field(unbind, "token"), token);  // sent while the user was still held
  EXPECT_EQ(paraInfo(unbind),
            (platform::Json{
                {"DeviceToken", kDeviceToken}, {"DeviceType", 0}, {"AppName", "buyerVorn"}, {"AppVersion", "0"}}));
  EXPECT_EQ(boundUser(), std::nullopt);

  // Nobody is logged in now: a second logout posts nothing and sends nothing.
  marketplace->clearRequestLog();
  center()->LoginOut();
  ASSERT_TRUE(settle());
  EXPECT_EQ(notes.loginOut, 1);
  EXPECT_EQ(marketplace->requestCount(), 0u);
}

TEST_F(NetCenterTest, ALoginWithoutADeviceTokenRegistersAndBindsTheTokenWhenItArrives) {
  auto application = platform::Application::shared();
  // Set to something other than zero, so that the 0 expected after the login proves it was
  // cleared.
  application->setApplicationIconBadgeNumber(4);
  // The application delegate's part: the token, as bare hex, reaches the centre 2 s later.
  application->setRemoteNotificationCallbacks([](const std::string& bytes) {
    std::string hex;
    for (char c : platform::dataDescription(bytes))
      if (c != '<' && c != '>' && c != ' ') hex.push_back(c);
    // The digits are captured by value, because the call runs two seconds later, when the local
    // string is gone.
    platform::RunLoop::main().post_delayed(2.0, [hex] { NetCenter::defaultCenter()->saveAndBindDeviceToken(hex); });
  });

  const std::string token = logIn("10001");
  EXPECT_EQ(application->registrationCount(), 1);
  EXPECT_EQ(application->registeredNotificationTypes(), 7);
  EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
  auto push = platform::outside::LocalPushService::installed();
  ASSERT_TRUE(push);
  EXPECT_EQ(push->registeredTypes(), 7);
  EXPECT_FALSE(push->logEnabled()) << "the service would log tokens and payloads";
  ASSERT_TRUE(settle());
  EXPECT_TRUE(received(kBind).empty());

  application->deliverDeviceToken(std::string("\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71\x82\x93\xa4\xb5\xc6\xd7\xe8\xf9", 16));
  // The loop is turned before the clock moves, so that the callback has queued its delayed call by
  // then. Queued after the advance, it would still have two seconds to wait.
  runPending();
  clock().advance(2.0);
  ASSERT_TRUE(waitFor(kBind, 1));
  EXPECT_EQ(SettingProfileManager::getDeviceTokenWithUid("10001"), kDeviceToken);
  auto bind = received(kBind).at(0);
  EXPECT_EQ(field(bind, "token"), token);
  EXPECT_EQ(paraInfo(bind), (platform::Json{{"DeviceToken", kDeviceToken},
                                            {"IsBind", true},
                                            {"DeviceType", 0},
                                            {"AppName", "buyerVorn"},
                                            {"AppVersion", "0"}}));
  EXPECT_EQ(boundUser(), "10001");
}

TEST_F(NetCenterTest, ADeviceTokenWhileNobodyIsLoggedInIsKeptAndBoundAtTheNextLogin) {
  center()->saveAndBindDeviceToken(kDeviceToken);
  ASSERT_TRUE(settle());
  // With nobody logged in the token is stored under the empty user ID, where the next login finds
  // it.
  EXPECT_EQ(SettingProfileManager::getDeviceTokenWithUid(""), kDeviceToken);
  EXPECT_EQ(marketplace->requestCount(), 0u);

  logIn("10002");
  EXPECT_EQ(platform::Application::shared()->registrationCount(), 0);  // a token is at hand
  ASSERT_TRUE(waitFor(kBind, 1));
  EXPECT_EQ(boundUser(), "10002");
}

TEST_F(NetCenterTest, AQuietRequestRefusedForTheLoginLogsOut) {
  const std::string token = logIn("10001");
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -1); });
  SessionNotifications notes;
  auto request = NetRestDoBaseModel::create<NetRestDoBaseModel>();
  request->pamaToken = token;
  int callbacks = 0;
  request->modelLoadInfoWithPamaInfo(
      platform::Value(), kValidate, [&] { ++callbacks; }, [&] { ++callbacks; });
  ASSERT_TRUE(waitFor(kValidate, 1));
  // A refusal that ends the current login calls neither the success nor the failure block. The
  // next test shows the contrast: a refusal of an earlier login does call failure.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(notes.loginOut, 1);
  EXPECT_FALSE(center()->loginUser());
  EXPECT_EQ(coordinator->loginPresented, 0);  // the quiet start tells no coordinator
}

// A refusal of the login belongs to the login its request was asked in: one that comes after the
// user logged out and in again (or that was asked while nobody was logged in) ends its request
// but leaves the login now in place, loud or quiet.
TEST_F(NetCenterTest, ARefusalOfAnEarlierLoginLeavesTheLoginNowInPlace) {
  struct Case {
    const char* what;
    bool quiet;
    bool askedLoggedIn;
  };
  const Case cases[] = {
      {"loud, asked in the user's earlier login", false, true},
      {"quiet, asked in the user's earlier login", true, true},
      {"loud, asked while nobody was logged in", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string earlier = c.askedLoggedIn ? logIn("10001") : std::string();
    // The hold is set before the request starts, so that it catches this very request.
    auto hold = marketplace->holdNext(kValidate);
    auto request = NetRestDoBaseModel::create<NetRestDoBaseModel>();
    request->pamaToken = earlier;
    int successes = 0, failures = 0;
    if (c.quiet) {
      request->modelLoadInfoWithPamaInfo(
          platform::Value(), kValidate, [&] { ++successes; }, [&] { ++failures; });
    } else {
      request->method = kValidate;
      request->modelLoadInfoWithPamaInfo(
          platform::Value(), [&] { ++successes; }, [&] { ++failures; });
    }
    // Waits until the marketplace has the request in hand. Only then is the login changed, so the
    // request surely belongs to the earlier state.
    ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
    center()->LoginOut();
    const std::string now = logIn("10001");
    // Made after the logout and the new login, so that their own notifications are not counted and
    // any logout seen would come from the late refusal.
    SessionNotifications notes;
    hold.letGo({sim::LetGo::Way::Status, 50});
    ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }) && settle());
    ASSERT_TRUE(center()->loginUser());
    EXPECT_EQ(center()->loginUser()->Token, now);
    EXPECT_EQ(notes.loginOut, 0);
    EXPECT_EQ(coordinator->loginPresented, 0);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1) << "the request ends";
    // The next case needs to start with nobody logged in; the last one relies on it, as it asks
    // without logging in first.
    center()->LoginOut();
  }
}

TEST_F(NetCenterTest, TheNetworkListenerCopiesEveryChange) {
  // The value before any listening has begun, distinct from the two statuses set below.
  EXPECT_EQ(center()->netStatus, -1);
  auto reachability = platform::Reachability::shared();
  reachability->setStatusForTesting(1);
  // The status was set before listening began, so the 1 seen after a turn of the loop shows that
  // starting also takes over the present state. The change to 0 then arrives without a second
  // start.
  center()->startNetStatusListener();
  runPending();
  EXPECT_EQ(center()->netStatus, 1);
  reachability->setStatusForTesting(0);
  runPending();
  EXPECT_EQ(center()->netStatus, 0);
}

}  // namespace
}  // namespace vorn::test
