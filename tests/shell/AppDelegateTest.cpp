/*
 * Starts the application through its delegate and follows it through launch, background and
 * foreground, pushes, opened URLs and termination. What happened is read back from local versions
 * of the outside services, which record their calls, from the user defaults, keychain and
 * database, and from the marketplace's request log. relaunchPlatform() followed by launch() makes
 * a second start over the same stored files, and the request log runs on across it, so counts in
 * one test add up over its launches. Settings that influence a start must be made between those
 * two calls.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "shell/ApplicationMain.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Push.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/CatalogueMethods.h"
#include "store/DBManger.h"
#include "store/SettingProfileManager.h"

namespace vorn::test {
namespace {

// Expected keys are read from the same settings the application uses, so the tests check which key
// reaches which service without repeating the values.
std::string deploy(const char* path) { return platform::DeploySettings::shared()->string(path); }

// Looked up on each call, so that no object from before a new launch is held on to.
std::shared_ptr<platform::outside::LocalInstantMessaging> messaging() {
  return platform::outside::LocalInstantMessaging::installed();
}

// Gives the index of the first occurrence, or names.size() when the name is absent. On the left of
// EXPECT_LT an absent name therefore fails, because no position is larger.
std::size_t position(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

class AppDelegateTest : public ShellTest {};

TEST_F(AppDelegateTest, LaunchRegistersTheOutsideServicesWithTheDeploymentsKeys) {
  launch();
  EXPECT_EQ(platform::outside::LocalWeChatApi::installed()->appId(), deploy("outside.weChatAppId"));
  const std::string key = deploy("outside.analyticsPhoneKey");
  EXPECT_EQ(platform::outside::LocalFeedbackService::installed()->appKey(), key);
  auto push = platform::outside::LocalPushService::installed();
  EXPECT_TRUE(push->isStarted());
  EXPECT_EQ(push->appKey(), key);
  EXPECT_FALSE(push->autoAlert());
  EXPECT_FALSE(push->logEnabled()) << "the service would log tokens and payloads";
  auto analytics = platform::outside::LocalAnalytics::shared();
  // Asserted, not merely expected, because the lines below index the first two records.
  ASSERT_GE(analytics->records().size(), 2u);
  EXPECT_EQ(analytics->records()[0].kind, "start");
  EXPECT_EQ(analytics->records()[0].name, key);
  EXPECT_EQ(analytics->records()[0].reportPolicy, 1);
  EXPECT_EQ(analytics->records()[0].label, "") << "no channel";
  EXPECT_EQ(analytics->records()[1].kind, "appVersion");
  EXPECT_EQ(analytics->records()[1].name, "3.2.0");

  auto im = messaging();
  EXPECT_EQ(im->appKey(), deploy("outside.imAppKey"));
  EXPECT_EQ(im->apnsCertName(), "production");
  EXPECT_EQ(im->delegateCount(), 1u);
  // The client must have the delegate before it is registered, and must be registered before it
  // hears of the launch. Removing comes ahead of adding, which goes with the single delegate
  // counted above.
  const auto calls = im->callNames();
  EXPECT_LT(position(calls, "removeDelegate"), position(calls, "addDelegate"));
  EXPECT_LT(position(calls, "addDelegate"), position(calls, "registerSDK"));
  EXPECT_LT(position(calls, "registerSDK"), position(calls, "applicationDidFinishLaunchingWithOptions"));

  auto weibo = platform::outside::LocalWeiboApi::installed();
  EXPECT_EQ(weibo->appKey(), deploy("outside.weiboAppKey"));
  EXPECT_FALSE(weibo->debugMode()) << "it would log tokens";
  EXPECT_EQ(platform::Application::shared()->registeredNotificationTypes(), 7);
  EXPECT_TRUE(ui::Window::keyWindow() == delegate->window);
  EXPECT_EQ(delegate->supportedInterfaceOrientationsForWindow(*platform::Application::shared(), *delegate->window), 6);
}

TEST_F(AppDelegateTest, TheIdiomChoosesTheServicesKey) {
  // Set before the launch, because the key is chosen while the application starts.
  platform::Device::current()->setUserInterfaceIdiom(platform::Device::kIdiomPad);
  launch();
  EXPECT_EQ(platform::outside::LocalPushService::installed()->appKey(), deploy("outside.analyticsPadKey"));
  EXPECT_EQ(platform::outside::LocalFeedbackService::installed()->appKey(), deploy("outside.analyticsPadKey"));

  relaunchPlatform();
  // An idiom that is neither of the two gets no key at all, and there is no falling back to the
  // phone's. The three services that share this key stay unstarted, while those with keys of their
  // own start as usual.
  platform::Device::current()->setUserInterfaceIdiom(5);  // neither phone nor pad
  launch();
  EXPECT_FALSE(platform::outside::LocalPushService::installed()->isStarted());
  EXPECT_FALSE(platform::outside::LocalAnalytics::shared()->isStarted());
  EXPECT_FALSE(platform::outside::LocalFeedbackService::installed()->hasAppkey());
  EXPECT_TRUE(platform::outside::LocalWeChatApi::installed()->isRegistered()) << "everything else runs";
  EXPECT_FALSE(messaging()->appKey().empty());
}

TEST_F(AppDelegateTest, TheDeviceIdentifierIsMadeOnceAndKeptInTheKeychain) {
  launch();
  const std::string uuid = platform::Keychain::get("Device_UUID");
  // The usual text form of a UUID: 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(uuid.size(), 36u);
  EXPECT_EQ(NetCenter::defaultCenter()->UUID, uuid);
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("LocalHost_iP"), kAddress);
  // The store's modification time serves as a witness: if it is unchanged after the second launch,
  // the identifier was read and not written again.
  const auto written = std::filesystem::last_write_time(platform::Keychain::storePath());

  relaunchPlatform();
  // Leaves loopback as the sole interface, from which no usable address is taken. The one stored
  // by the first launch must then be removed, not left standing.
  platform::NetworkInterfaces::setListForTesting(
      std::vector<platform::InterfaceAddress>{{"lo", 4, "127.0.0.1", true, true}});
  launch();
  EXPECT_EQ(NetCenter::defaultCenter()->UUID, uuid);
  EXPECT_EQ(std::filesystem::last_write_time(platform::Keychain::storePath()), written) << "nothing written";
  EXPECT_EQ(platform::Keychain::readsFromFiles(), 1u) << "a start opens the keychain once";
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("LocalHost_iP"), std::nullopt)
      << "no address: no stale one either";
}

TEST_F(AppDelegateTest, TheGameListIsDownloadedOnlyForANewVersion) {
  launch();
  // The version is asked for at every start and the list itself only when the version differs from
  // the stored one. Over the launches below, the version count goes from 1 to 2 while the list
  // count stays at 1, until version 13 brings it to 2.
  EXPECT_EQ(received("zamet.mobileservice.gamesettingversion.get").size(), 1u);
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get").size(), 1u);
  EXPECT_GT(DBManger::shareDBManager()->gameListCount(), 0);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("Game_ListLocalVersion").intValue(), 12);

  relaunchPlatform();
  launch();
  EXPECT_EQ(received("zamet.mobileservice.gamesettingversion.get").size(), 2u);
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get").size(), 1u) << "the same version";

  relaunchPlatform();
  // Changed between the two launches, so that the coming start compares 13 with the stored 12.
  marketplace->withState([](sim::MarketplaceState& state) { sim::catalogue::setGameListVersion(state, 13); });
  launch();
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get").size(), 2u);
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("Game_ListLocalVersion").intValue(), 13);

  relaunchPlatform();
  marketplace->withState([](sim::MarketplaceState& state) { sim::catalogue::setGameListVersion(state, 14); });
  // The answer has a code other than 0 and yet carries 14, which is newer than the stored 13. The
  // list count staying at 2 shows that the code is heeded before the number.
  answer("zamet.mobileservice.gamesettingversion.get", {{"code", 1}, {"message", "缺少参数"}, {"Response", 14}});
  launch();
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get").size(), 2u) << "a refusal downloads nothing";
}

TEST_F(AppDelegateTest, NewsChannelsAreStoredWithTheirVersionAndAnEmptyListChangesNothing) {
  launch();
  auto stored = SettingProfileManager::getAllNewsItems();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->version, "3");
  EXPECT_EQ(stored->allItems.size(), 3u);
  auto sent = received("zamet.mobileservice.news.getchannel");
  ASSERT_EQ(sent.size(), 1u);
  // With nothing stored yet, the request names version "0"; the next launch names the stored "3".
  EXPECT_EQ(paraInfo(sent[0]), (platform::Json{{"Version", "0"}}));

  relaunchPlatform();
  // The answer offers a higher version with no channels in it. Taking it over would replace three
  // usable channels with none, so both the version and the items have to stay as they were.
  answer("zamet.mobileservice.news.getchannel",
         {{"code", 0}, {"message", ""}, {"Response", {{"version", 4}, {"channel", platform::Json::array()}}}});
  launch();
  // The log holds the requests of both launches, so the latest one is taken from its end.
  EXPECT_EQ(paraInfo(received("zamet.mobileservice.news.getchannel").back()), (platform::Json{{"Version", "3"}}));
  stored = SettingProfileManager::getAllNewsItems();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->version, "3");
  EXPECT_EQ(stored->allItems.size(), 3u);
}

TEST_F(AppDelegateTest, TheNewsRequestIsTriedFourTimesInAll) {
  sim::Fault serverError;
  serverError.httpStatus = 500;
  // Three attempts meet the server error and the fourth gets the marketplace's real answer: 3 + 1
  // = 4 requests, all within one launch.
  serverError.times = 3;
  marketplace->setFault("zamet.mobileservice.news.getchannel", serverError);
  launch();
  EXPECT_EQ(received("zamet.mobileservice.news.getchannel").size(), 4u);
  ASSERT_TRUE(SettingProfileManager::getAllNewsItems());
  EXPECT_EQ(SettingProfileManager::getAllNewsItems()->version, "3");
}

TEST_F(AppDelegateTest, ThePushTokenReachesTheSessionTwoSecondsLaterAsBareDigits) {
  launch();
  // Sixteen raw bytes, whose written form below has 32 digits without brackets or spaces.
  const std::string bytes("\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71\x82\x93\xa4\xb5\xc6\xd7\xe8\xf9", 16);
  const std::string hex = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
  platform::Application::shared()->deliverDeviceToken(bytes);
  runPending();
  EXPECT_EQ(delegate->deviceToken, hex);
  // The messaging client is given the raw bytes, whereas the push service and the delegate hold
  // the digits. Mixing up the two forms would leave one of them with a token it cannot use.
  EXPECT_EQ(messaging()->deviceToken(), bytes);
  auto push = platform::outside::LocalPushService::installed();
  EXPECT_EQ(push->deviceToken(), hex);
  EXPECT_FALSE(push->autoAlert());
  // The steps of 1.9 and 0.1 seconds end exactly at the two seconds, so the token must be missing
  // after the first and present after the second. It is looked up under the empty user ID, as
  // nobody is logged in.
  clock().advance(1.9);
  runPending();
  EXPECT_EQ(SettingProfileManager::getDeviceTokenWithUid(""), std::nullopt);
  clock().advance(0.1);
  runPending();
  EXPECT_EQ(SettingProfileManager::getDeviceTokenWithUid(""), hex);

  platform::Application::shared()->failRemoteNotificationRegistration("no network");
  runPending();
  EXPECT_EQ(messaging()->count("didFailToRegisterForRemoteNotificationsWithError"), 1u);
}

TEST_F(AppDelegateTest, LeavingAndComingBackValidateTheLoginAndTellTheMessagingClient) {
  launch();
  logIn();
  // The login sets off requests of its own. They have to end before the baseline is taken, or they
  // would be counted as part of leaving the application.
  ASSERT_TRUE(settle());
  const auto validationsBefore = received("zamet.passport.validate").size();
  messaging()->calls();
  ApplicationMain::enterBackground(*delegate);
  ASSERT_TRUE(settle());
  EXPECT_EQ(received("zamet.passport.validate").size(), validationsBefore + 1) << "on resigning active";
  ApplicationMain::becomeActive(*delegate);
  ASSERT_TRUE(settle());
  EXPECT_EQ(received("zamet.passport.validate").size(), validationsBefore + 2) << "on coming to the foreground";
  auto calls = messaging()->callNames();
  const std::vector<std::string> hooks = {"applicationWillResignActive", "applicationDidEnterBackground",
                                          "applicationWillEnterForeground", "applicationDidBecomeActive"};
  std::vector<std::string> seen;
  for (const auto& call : calls)
    if (std::find(hooks.begin(), hooks.end(), call) != hooks.end()) seen.push_back(call);
  // Keeps seen.end() - 4 below within the vector.
  ASSERT_GE(seen.size(), 4u);
  // The launch may already have called some of these hooks, so only the last four are compared,
  // and their order matters.
  EXPECT_EQ(std::vector<std::string>(seen.end() - 4, seen.end()), hooks);
}

TEST_F(AppDelegateTest, BecomingActiveClearsTheBadgeEvenWithoutMessages) {
  launch();
  auto application = platform::Application::shared();
  // A badge and a scheduled notification are put in place first, since otherwise their absence at
  // the end would prove nothing.
  application->setApplicationIconBadgeNumber(4);
  application->scheduleLocalNotification(platform::LocalNotification{});
  answer("zamet.appmessages.broadcast.get", platform::Json::array());
  // The launch may have fetched broadcasts already, so the test counts from here. Leaving and
  // returning together must add exactly one.
  const auto broadcasts = received("zamet.appmessages.broadcast.get").size();
  ApplicationMain::enterBackground(*delegate);
  ApplicationMain::becomeActive(*delegate);
  ASSERT_TRUE(settle());
  EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(application->scheduledLocalNotifications().empty());
  EXPECT_EQ(received("zamet.appmessages.broadcast.get").size(), broadcasts + 1);
  EXPECT_EQ(received("zamet.appmessages.get").size(), 0u) << "nobody is logged in";
}

TEST_F(AppDelegateTest, PushesGoToThePushServiceTheMessagingClientAndTheCoordinator) {
  launch();
  const auto broadcasts = received("zamet.appmessages.broadcast.get").size();
  const platform::Value payload = platform::Json{{"aps", {{"alert", "新消息"}}}, {"msgCategory", 2}};
  ApplicationMain::receiveRemoteNotification(*delegate, payload);
  ASSERT_TRUE(settle());
  auto push = platform::outside::LocalPushService::installed();
  ASSERT_EQ(push->receivedNotifications().size(), 1u);
  // The payload has to arrive unchanged, including the application's own entry beside "aps".
  EXPECT_EQ(push->receivedNotifications()[0], payload);
  EXPECT_FALSE(push->autoAlert());
  ASSERT_EQ(messaging()->receivedNotifications().size(), 1u);
  EXPECT_EQ(received("zamet.appmessages.broadcast.get").size(), broadcasts + 1) << "messages are fetched";

  platform::LocalNotification local;
  local.userInfo = platform::Json{{"k", 1}};
  delegate->didReceiveLocalNotification(*platform::Application::shared(), local);
  EXPECT_EQ(messaging()->count("didReceiveLocalNotification"), 1u);
}

TEST_F(AppDelegateTest, EveryOpenedUrlIsAnsweredYes) {
  launch();
  auto application = platform::Application::shared();
  // The last text has no scheme at all, and still both entry points must answer true: the answer
  // does not depend on whether anything could be done with the URL.
  for (const char* url : {"bVorn://GoodDetail?id=123&ServiceType=1", "wx9c1e58b02f6d3a41://pay", "nonsense"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(delegate->handleOpenURL(*application, url));
    EXPECT_TRUE(delegate->openURL(*application, url, "com.other.app", platform::Value()));
  }
}

TEST_F(AppDelegateTest, TerminatingClearsTheGestureDateOfALoggedInUserAndLogsOutOfChat) {
  launch();
  const auto logoffs = messaging()->count("logoff");
  // The date is stored for a user who is not logged in at this point. The first termination has no
  // current user whose date it could clear, so this one must survive it.
  SettingProfileManager::setGesturePassWordDateByUid("10001", platform::Date::now());
  ApplicationMain::terminate(*delegate);
  EXPECT_EQ(messaging()->count("logoff"), logoffs + 1) << "logged out of chat, logged in or not";
  EXPECT_TRUE(SettingProfileManager::getGesturePassWordLastDateByUid("10001")) << "nobody logged in: kept";
  EXPECT_EQ(messaging()->callNames().back(), "logoff");

  // The same user logs in now, so the date kept through the first termination is the very one the
  // second must remove.
  logIn("10001");
  ASSERT_TRUE(settle());
  ApplicationMain::terminate(*delegate);
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordLastDateByUid("10001"))
      << "so that the lock shows at the next start";
}

}  // namespace
}  // namespace vorn::test
