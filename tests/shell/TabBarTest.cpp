/*
 * Checks the main tab bar as the user sees it and as the rest of the app drives it. The fixture
 * builds it from the storyboard and makes it the key window's root; tests then tap tabs, set dots,
 * or post the notification that the app became active. Results are read in three places: the bar's
 * subviews, the text line the renderer draws for the tabs, and the shared coordinator, which holds
 * the gesture lock while it is shown. The lock test depends on the test clock and on settings kept
 * per user id.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "shell/MainTabBarController.h"
#include "shell/ShellScenes.h"
#include "shell/TabBarBadge.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/drive/Renderer.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "store/SettingProfileManager.h"

namespace vorn::test {
namespace {

// The tab bar of the storyboard "Main" as the window's root, shown.
class TabBarTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The scenes must be registered before the storyboard is asked for its initial one.
    registerAllScenes();
    tabs = std::dynamic_pointer_cast<MainTabBarController>(
        UIKitHelper::getMainStoryBoard()->instantiateInitialViewController());
    ASSERT_TRUE(tabs);
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    runPending();
  }

  // A dot is known by its tag, the base plus the tab's index. All matches are returned, so a dot
  // added twice shows up as a size of 2.
  std::vector<std::shared_ptr<ui::View>> dots(long index) {
    std::vector<std::shared_ptr<ui::View>> found;
    for (const auto& child : tabs->tabBar()->subviews())
      if (child->tag() == TabBarBadge::kTagBase + index) found.push_back(child);
    return found;
  }
  // In the rendered line a star marks the selected tab and a bullet a visible dot, so a hidden dot
  // leaves no trace there. Empty when no tab line is drawn.
  std::string tabLine() {
    for (const auto& line : ui::Renderer::renderLines())
      if (line.rfind("tabs:", 0) == 0) return line;
    return {};
  }
  void becomeActive() {
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActiveNotification);
    runPending();
  }

  std::shared_ptr<MainTabBarController> tabs;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TabBarTest, FourTabsWithTheirIconsTintAndTheCoordinatorsTabBar) {
  const auto stacks = tabs->viewControllers();
  ASSERT_EQ(stacks.size(), 4u);
  const char* roots[] = {"IndexStartViewController", "ChooseGoodsViewController", "MessageViewController",
                         "MeInfoCenterController"};
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    SCOPED_TRACE(i);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(stacks[i]);
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->viewControllers().front()->className(), roots[i]);
    auto item = stacks[i]->tabBarItem();
    ASSERT_TRUE(item->image() && item->selectedImage());
    // Icon names count from 1 and tabs from 0: the tab at index 2 has tab_icon3 and
    // tab_icon3_pressed.
    EXPECT_EQ(item->image()->name(), "tab_icon" + std::to_string(i + 1));
    EXPECT_EQ(item->selectedImage()->name(), "tab_icon" + std::to_string(i + 1) + "_pressed");
    EXPECT_EQ(item->image()->renderingMode(), ui::ImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(item->selectedImage()->renderingMode(), ui::ImageRenderingMode::AlwaysOriginal);
  }
  EXPECT_EQ(tabs->tabBar()->tintColor(), ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
  EXPECT_EQ(tabLine(), "tabs: [首页]* [分类] [消息] [我的]");
  auto coordinator = GlobalCoordinator::sharedInstance();
  EXPECT_EQ(coordinator->MainTabBarController, tabs);
  EXPECT_FALSE(platform::Application::shared()->isStatusBarHidden());
}

TEST_F(TabBarTest, ChoosingATabHidesItsDotAndSendsTheTabsEvent) {
  auto analytics = platform::outside::LocalAnalytics::shared();
  tabs->setBarItemWithIndex(2, true);
  EXPECT_EQ(tabLine(), "tabs: [首页]* [分类] [消息]• [我的]");
  // tapTab acts as the user's finger and so sends the event; setSelectedIndex below changes the
  // tab without one. The number in the event's name is the index from 0.
  ASSERT_TRUE(tabs->tapTab(2));
  runPending();
  EXPECT_EQ(tabLine(), "tabs: [首页] [分类] [消息]* [我的]");
  ASSERT_EQ(dots(2).size(), 1u);
  EXPECT_TRUE(dots(2)[0]->isHidden()) << "hidden, not removed";
  EXPECT_EQ(analytics->eventIds(), (std::vector<std::string>{"kUMTabelBarIndex2"}));
  tabs->setSelectedIndex(0);
  EXPECT_EQ(analytics->eventIds().size(), 1u) << "a choice in code is no user's";
}

TEST_F(TabBarTest, ADotIsMadeOnceThenOnlyHiddenAndShown) {
  tabs->setBarItemWithIndex(2, true);
  tabs->setBarItemWithIndex(2, true);
  ASSERT_EQ(dots(2).size(), 1u);
  auto dot = dots(2)[0];
  // Each of the four tabs is 80 points wide, so tab 2 starts at 160 and its dot sits 48 further,
  // at 208. A radius of 4.5 on a side of 9 makes it a circle.
  EXPECT_EQ(dot->frame(), (ui::Rect{208, 5, 9, 9}));
  EXPECT_EQ(dot->cornerRadius(), 4.5);
  EXPECT_EQ(dot->backgroundColor(), ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
  tabs->setBarItemWithIndex(2, false);
  tabs->setBarItemWithIndex(2, true);
  // The pointers are compared, so a new dot with the same look would fail: hiding and showing must
  // reuse the first view.
  EXPECT_EQ(dots(2), std::vector<std::shared_ptr<ui::View>>{dot});
  EXPECT_FALSE(dot->isHidden());

  tabs->setBarItemWithIndex(1, false);
  EXPECT_TRUE(dots(1).empty()) << "hiding a dot never shown does nothing";
}

TEST_F(TabBarTest, DotsSitOverTheRightOfTheIconOnPhonesAndTheLeftOnPads) {
  struct Case {
    int idiom;
    long index;
    double x;
  };
  // On a phone x is 80 * index + 48: 48, 208 and 288 for tabs 0, 2 and 3. On a pad the offset is
  // 28, so tab 2 gives 160 + 28 = 188. Tab 2 comes twice so that the second call meets an existing
  // dot.
  const Case cases[] = {{platform::Device::kIdiomPhone, 0, 48},
                        {platform::Device::kIdiomPhone, 2, 208},
                        {platform::Device::kIdiomPhone, 3, 288},
                        {platform::Device::kIdiomPad, 2, 188}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    platform::Device::current()->setUserInterfaceIdiom(c.idiom);
    // Called directly, this makes a new dot in place of the old one, whereas setBarItemWithIndex
    // shows the existing one again.
    TabBarBadge::showBadgeOnItemIndex(*tabs->tabBar(), c.index);
    ASSERT_EQ(dots(c.index).size(), 1u) << "the earlier dot of the tab is replaced";
    EXPECT_EQ(dots(c.index)[0]->frame().origin, (ui::Point{c.x, 5}));
  }
  TabBarBadge::removeBadgeOnItemIndex(*tabs->tabBar(), 2);
  EXPECT_TRUE(dots(2).empty());
}

TEST_F(TabBarTest, TheGestureLockShowsOnBecomingActiveAtMostOnceAMinute) {
  const std::string uid = "10001";
  logIn(uid);
  ASSERT_TRUE(settle());
  SettingProfileManager::setIsGesturePassWordOnWith(true, uid);
  SettingProfileManager::saveGesturePassWord("14789", uid);
  auto coordinator = GlobalCoordinator::sharedInstance();
  // The coordinator holds the lock screen for as long as it is up. Each lock must therefore be
  // dismissed before the next check, or the old one would be taken for a new one.
  auto lockShown = [&] { return coordinator->meGustureVC != nullptr; };
  auto dismissLock = [&] {
    if (auto lock = std::dynamic_pointer_cast<GestureLockScreen>(coordinator->meGustureVC)) lock->RemoveGusture();
    runPending();
  };

  // The last time is moved back instead of the clock being moved on. 30 seconds is inside the
  // minute; the 60 set below is exactly its end and already counts as past.
  SettingProfileManager::setGesturePassWordDateByUid(uid, platform::Date::now().addingTimeInterval(-30));
  becomeActive();
  EXPECT_FALSE(lockShown()) << "30 seconds after the last time";

  SettingProfileManager::setGesturePassWordDateByUid(uid, platform::Date::now().addingTimeInterval(-60));
  becomeActive();
  ASSERT_TRUE(lockShown()) << "60 seconds after the last time";
  // Showing the lock stores the current time as the new last time. The two can be compared exactly
  // because the clock stands still between them.
  EXPECT_EQ(SettingProfileManager::getGesturePassWordLastDateByUid(uid)->timeIntervalSince1970(),
            platform::Date::now().timeIntervalSince1970());
  dismissLock();

  // One second short of the minute that began when the lock was shown.
  clock().advance(59);
  becomeActive();
  EXPECT_FALSE(lockShown());

  // With no stored time there is nothing to wait for, so the lock shows at once.
  SettingProfileManager::setGesturePassWordDateByUid(uid, std::nullopt);  // as after a termination
  becomeActive();
  EXPECT_TRUE(lockShown());
  dismissLock();

  // The time is cleared so that the minute's limit cannot be what keeps the lock away; the switch
  // must be.
  SettingProfileManager::setGesturePassWordDateByUid(uid, std::nullopt);
  SettingProfileManager::setIsGesturePassWordOnWith(false, uid);
  becomeActive();
  EXPECT_FALSE(lockShown()) << "the lock is off";

  // Switched on again, so that the switch is not the reason the lock stays away after the logout.
  SettingProfileManager::setIsGesturePassWordOnWith(true, uid);
  NetCenter::defaultCenter()->LoginOut();
  ASSERT_TRUE(settle());
  becomeActive();
  EXPECT_FALSE(lockShown()) << "nobody is logged in";
}

}  // namespace
}  // namespace vorn::test
