// Whole start-up flows as a person runs them with vorn: the real launch against the local
// marketplace, the commands of the vorn program, what the screen shows.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Keychain.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/RemoteImage.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AppMethods.h"
#include "store/DBManger.h"
#include "RunningAppTest.h"

namespace vorn::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every launch in a test runs against the same marketplace, and what one run stored (defaults,
// keychain, game list, cached picture) is there for the next. The tests build on this: quit()
// followed by launch() stands for the user closing the app and opening it again.
class StartUpFlowTest : public RunningAppTest {
 protected:
  void launch(int width = 320, bool settled = true) {
    platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{
        {"lo", 4, "127.0.0.1", true, true}, {"eth0", 4, "10.8.0.23", true, false}});
    RunningAppTest::launch(width, settled);
  }
  // Counts over the whole request log, which no test here clears, so the result is a total across
  // all launches of the test so far. Each comparison adds 0 or 1, and a record counts only if both
  // its endpoint and its method match.
  std::size_t received(const std::string& method) const {
    std::size_t n = 0;
    for (const auto& record : marketplace->requestLog()) n += record.endpoint == "rest.do" && record.method == method;
    return n;
  }
};

TEST_F(StartUpFlowTest, AFirstLaunchSetsUpTheDeviceShowsTheGuideOnceAndKeepsTheGameList) {
  launch();
  auto screen = run("show");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the output begins with this text.
  EXPECT_EQ(screen.rfind("screen: IndexStartViewController\n"
                      "nav: title-view(TextField searchBar \"\" placeholder \"搜索商品或关键字\") right: QRItem[image:QRImage]\n",
                      0),
            0u)
      << screen;
  EXPECT_TRUE(has(screen, "tabs: [首页]* [分类] [消息] [我的]\n")) << screen;
  EXPECT_TRUE(has(screen, "over: IntroductionViewController View\n")) << screen;
  EXPECT_TRUE(has(screen, "    ImageView image \"introduction--1\"\n")) << screen;
  EXPECT_FALSE(has(screen, "touchView")) << "nothing to advertise yet";

  const std::string uuid = platform::Keychain::get("Device_UUID");
  // A UUID in its usual text form has 32 hexadecimal digits and 4 hyphens, 36 characters together.
  EXPECT_EQ(uuid.size(), 36u);
  EXPECT_EQ(NetCenter::defaultCenter()->UUID, uuid);
  auto defaults = platform::UserDefaults::standard();
  EXPECT_EQ(defaults->stringForKey("LocalHost_iP"), "10.8.0.23");
  EXPECT_TRUE(defaults->boolForKey("isHadShowedGuide3.2.0"));
  EXPECT_EQ(defaults->objectForKey("Game_ListLocalVersion").intValue(), 12);
  const long long games = DBManger::shareDBManager()->gameListCount();
  EXPECT_GT(games, 0);
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get"), 1u);

  // Two swipes reach the last page and leave the guide up; it takes a third swipe, past that page,
  // to close it.
  run("swipe scrollView left; swipe scrollView left");
  EXPECT_TRUE(has(run("show"), "IntroductionViewController")) << "the last page";
  screen = run("swipe scrollView left; show");
  EXPECT_FALSE(has(screen, "IntroductionViewController")) << screen;
  EXPECT_TRUE(has(screen, "tabs: [首页]* [分类] [消息] [我的]\n"));
  quit();

  launch();
  screen = run("show");
  EXPECT_FALSE(has(screen, "IntroductionViewController")) << "shown for this version already";
  EXPECT_EQ(NetCenter::defaultCenter()->UUID, uuid) << "the keychain's identifier is kept";
  EXPECT_EQ(platform::Keychain::get("Device_UUID"), uuid);
  // Totals over both launches: the version is asked for each time, 1 + 1 = 2, while the list
  // itself stays at the single download of the first launch.
  EXPECT_EQ(received("zamet.mobileservice.gamesettingversion.get"), 2u);
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get"), 1u) << "the same version is not downloaded again";
  EXPECT_EQ(DBManger::shareDBManager()->gameListCount(), games);
  EXPECT_EQ(received("zamet.mobileservice.news.getchannel"), 2u);
}

TEST_F(StartUpFlowTest, TheAdvertisementFetchedOnOneLaunchShowsOnTheNextWithItsSkipAndTimeOut) {
  launch();
  EXPECT_FALSE(has(run("show"), "touchView"));
  const auto picture = platform::UserDefaults::standard()->stringForKey("PosterImageURL");
  ASSERT_TRUE(picture);
  // Cutting base before "/openapi/" leaves the marketplace's own address, so the expected picture
  // URL follows wherever the marketplace runs.
  EXPECT_EQ(*picture, base.substr(0, base.find("/openapi/")) + "/images/startup-spring.png");
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(*picture)) << "downloaded from the marketplace into the cache";
  quit();

  launch(320, false);  // the advertisement is still there
  auto screen = run("show");
  EXPECT_TRUE(has(screen, "over: View touchView tag=1111\n  Label buttonLable \"跳过\"\n")) << screen;
  // From the cache; its address shows relative to the marketplace.
  EXPECT_TRUE(has(screen, "ImageView launchView image \"/images/startup-spring.png\"")) << screen;
  screen = run("tap tgButton; show");
  EXPECT_FALSE(has(screen, "touchView")) << screen;
  // Cleared only now, after this launch has shown its advertisement, so that the next launch still
  // has a stored picture to show while the marketplace no longer offers one.
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::clearStartupAds(state); });
  quit();

  launch(320, false);  // shows what the launch before fetched, and learns that there is none now
  // The waits add up: the advertisement is still up after 2.9 seconds and gone after 2.9 + 0.8 =
  // 3.7, so its time runs out between the two.
  EXPECT_TRUE(has(run("wait 2.9; show"), "touchView"));
  EXPECT_FALSE(has(run("wait 0.8; show"), "touchView")) << "gone 3.6 seconds after launch";
  quit();

  launch(320, false);
  // Looks twice, at once and after 4 seconds, longer than an advertisement stays, so one that came
  // up late would be seen too.
  EXPECT_FALSE(has(run("show; wait 4; show"), "touchView"));
}

// The skip button lies clear over its text: a finger on 跳过 taps it, and the advertisement goes
// without opening its page.
TEST_F(StartUpFlowTest, TappingTheSkipTextSkipsTheAdvertisement) {
  // This first run is needed only to fetch the picture, since an advertisement shows on the launch
  // after the one that fetched it.
  launch();
  quit();
  launch(320, false);
  ASSERT_TRUE(has(run("show"), "over: View touchView tag=1111\n  Label buttonLable \"跳过\"\n"));
  const auto screen = run("tap 跳过; show");
  EXPECT_FALSE(has(screen, "touchView")) << screen;
  EXPECT_EQ(screen.rfind("screen: IndexStartViewController\n", 0), 0u) << "no page of the advertisement: " << screen;
}

// A tap on the advertisement opens the page it links to, as the marketplace serves it.
TEST_F(StartUpFlowTest, TappingTheAdvertisementShowsItsPage) {
  launch();
  quit();
  launch(320, false);
  ASSERT_TRUE(has(run("show"), "over: View touchView tag=1111\n"));
  const auto screen = run("tap touchView; show");
  EXPECT_EQ(screen.rfind("screen: BaseWebViewController\n", 0), 0u) << screen;
  EXPECT_TRUE(has(screen, "WebView webView \"春季游戏节\" url \"https://127.0.0.1:18080/h5/activity/spring\"")) << screen;
}

TEST_F(StartUpFlowTest, OnlyANewerVersionIsOfferedAndUpgradingOpensItsStorePage) {
  struct Case {
    long long latest;
    bool offered;
  };
  // The guide's key above carries 3.2.0, which is 320 in this notation. So 330 is newer and
  // offered, 320 is equal and 299 older, and neither of these brings up the alert.
  for (const Case& c : {Case{330, true}, Case{320, false}, Case{299, false}}) {
    SCOPED_TRACE(c.latest);
    // Set before the launch, because the offer is looked for on the first screen after it.
    marketplace->withState([&](sim::MarketplaceState& state) { sim::app::setLatestVersion(state, c.latest); });
    launch();
    const auto screen = run("show");
    EXPECT_EQ(has(screen, "alert: \"发现最新版本:3.3.0\""), c.offered) << screen;
    if (c.offered) {
      auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
      // The cast gives null when the top alert is of another kind, and the assertion then ends the
      // test before the message is read.
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->message(), "1.修复已知问题\n2.优化启动速度");
      run("alert 升级");
      const auto& opened = platform::Application::shared()->openedURLs();
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], "itms-apps://apps.vorn.test/cn/app/vorn-buyer/id1040000001");
    }
    quit();
  }
}

TEST_F(StartUpFlowTest, BecomingActiveClearsTheBadgeAndFetchesTheMessages) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left; include " VORN_SCRIPTS
      "/scripts/include/buyer-login.vorn");
  auto application = platform::Application::shared();
  // The badge and the notification are put there by hand; without them the checks for zero and for
  // an empty list would pass even if nothing was cleared.
  application->setApplicationIconBadgeNumber(3);
  application->scheduleLocalNotification(platform::LocalNotification{});
  // The counts are taken after the launch and the login, which may have sent the same requests;
  // the checks below compare only what is added from here on.
  const auto broadcasts = received("zamet.appmessages.broadcast.get");
  const auto personal = received("zamet.appmessages.get");
  const auto validations = received("zamet.passport.validate");

  run("background");
  // Going to the background must leave the badge alone, which ties the clearing to becoming
  // active.
  EXPECT_EQ(application->applicationIconBadgeNumber(), 3);
  run("active");
  EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(application->scheduledLocalNotifications().empty());
  EXPECT_EQ(received("zamet.appmessages.broadcast.get"), broadcasts + 1);
  EXPECT_EQ(received("zamet.appmessages.get"), personal + 1);
  EXPECT_EQ(received("zamet.passport.validate"), validations + 2) << "on leaving and on coming back";
}

}  // namespace
}  // namespace vorn::test
