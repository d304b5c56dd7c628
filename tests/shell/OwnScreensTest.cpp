// Every scene the app registers by its start is its own screen: no stand-in (the tests' own, the
// platform's, or any class that reports another's name) is left registered, and the tab bar's
// roots are their features' screens.
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ShellTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/core/Log.h"
#include "search/scenes/SearchScenes.h"
#include "shell/ShellScenes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppScenes.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using OwnScreensTest = ShellTest;

// A stand-in reports the class it stands for: what counts is the class the screen is made of.
void expectOwnScreen(const std::shared_ptr<ui::ViewController>& made, const std::string& screenClass) {
  ASSERT_TRUE(made);
  const ui::ViewController& screen = *made;
  EXPECT_FALSE(dynamic_cast<const PlaceholderScreen*>(&screen)) << "the tests' stand-in";
  EXPECT_FALSE(dynamic_cast<const ui::PlaceholderViewController*>(&screen)) << "the platform's stand-in";
  EXPECT_EQ(screen.className(), screenClass);
  EXPECT_EQ(ui::classNameOf(typeid(screen)), screenClass) << "made of another class";
}

TEST_F(OwnScreensTest, EverySceneTheAppRegistersByItsStartIsItsOwnScreen) {
  launch();
  std::map<std::pair<std::string, std::string>, std::string> classes;
  for (const auto& scene : appScenes()) classes[{scene.storyboard, scene.identifier}] = screenClassOf(scene);
  const auto registered = ui::Storyboard::registeredScenes();
  EXPECT_EQ(registered.size(), classes.size());
  for (const auto& [storyboard, identifier] : registered) {
    SCOPED_TRACE(storyboard + "/" + identifier);
    auto listed = classes.find({storyboard, identifier});
    ASSERT_NE(listed, classes.end()) << "registered but not listed in tests/support/AppScenes.cpp";
    auto made = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier);
    ASSERT_TRUE(made) << ui::Storyboard::lastError();
    expectOwnScreen(made, listed->second);
  }

  // The tabs the launch put in the window, each on its feature's screen.
  auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(ui::Window::keyWindow()->rootViewController());
  ASSERT_TRUE(tabs);
  const char* const roots[] = {"IndexStartViewController", "ChooseGoodsViewController", "MessageViewController",
                               "MeInfoCenterController"};
  const auto stacks = tabs->viewControllers();
  ASSERT_EQ(stacks.size(), std::size(roots));
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    SCOPED_TRACE(roots[i]);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(stacks[i]);
    ASSERT_TRUE(stack && !stack->viewControllers().empty());
    expectOwnScreen(stack->viewControllers().front(), roots[i]);
  }
}

// A scene nobody registered is a fault of the registrations, said loudly where it is asked for:
// neither the coordinator, the routing, the search nor the tab bar puts a stand-in in its place.
TEST_F(OwnScreensTest, AMissingSceneIsALoggedFaultNeverAStandIn) {
  struct Case {
    const char* storyboard;
    const char* identifier;
    long tab;  // the tab whose root it is, or -1
  };
  const Case cases[] = {
      {"Main", "loginController", -1},                // the coordinator's (its first use comes after)
      {"Payment", "PaymentViewController", -1},       // a scene the routing opens
      {"Main", "CommodityDetailViewController", -1},  // the detail the search results open
      {"Messages", "MessageViewController", 2},       // a tab's root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.storyboard) + "/" + c.identifier);
    registerAllScenes();
    ui::Storyboard::unregisterScene(c.storyboard, c.identifier);
    GlobalCoordinator::sharedInstance();
    registerRoutedScenes();
    registerSearchScenes();
    const std::string missing =
        "storyboard \"" + std::string(c.storyboard) + "\" has no scene \"" + c.identifier + "\"";
    if (c.tab < 0) {
      EXPECT_FALSE(sceneNamed(c.storyboard, c.identifier));
    } else {
      auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(sceneNamed("Main", "MainTabBarController"));
      ASSERT_TRUE(tabs);
      auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(c.tab));
      ASSERT_TRUE(stack);
      EXPECT_TRUE(stack->viewControllers().empty()) << "the tab has no root";
    }
    EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{missing});
  }
}

}  // namespace
}  // namespace vorn::test
