/*
 * Puts the home screen at the root of a navigation stack inside a tab bar for the tests, and
 * builds the layouts it shows, either as plain dictionaries or as what the local marketplace
 * serves. Scenes are registered in SetUp, before openHome() asks the storyboard for one.
 * openHome() keeps the stack and tab bar in the fixture so that closeHome() can take them down
 * again.
 */
#include "HomeTest.h"

#include "foundation/app/RoutedScreens.h"
#include "session/NetCenter.h"
#include "platform/ui/Storyboard.h"
#include "search/scenes/SearchScenes.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/HomeMethods.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexStartViewController.h"
#include "storefront/home/NetIndexActionModel.h"
#include "support/StandInScreens.h"

namespace vorn::test {

using platform::Json;

void HomeTest::SetUp() {
  ScreenTest::SetUp();
  registerHomeScenes();
  registerSearchScenes();
  registerStandInScenes();
  coordinator = GlobalCoordinator::sharedInstance();
}

void HomeTest::TearDown() {
  // Goes first because closeHome() still reaches the tab bar through coordinator, which is dropped
  // next.
  closeHome();
  coordinator.reset();
  ScreenTest::TearDown();
}

Json HomeTest::module(int type, const Json& elements, double horizontalGap, double verticalGap, double weight,
                      double height, const char* backColor) {
  return {{"ModuleType", type},         {"ElementWeight", weight}, {"ElementHeight", height},
          {"VerticalGap", verticalGap}, {"HorizontalGap", horizontalGap}, {"BackColor", backColor},
          {"Element", elements}};
}

Json HomeTest::envelope(const Json& modules, const char* backColour) {
  return {{"Refresh", 1}, {"ModifiedTime", "stamp-1"}, {"BackColour", backColour}, {"BizResult", modules}};
}

std::vector<std::vector<std::string>> HomeTest::classesOf(const NetIndexActionModel& model) {
  std::vector<std::vector<std::string>> sections;
  for (const auto& section : model.cellArr) {
    // Added before the rows are read, so a section without rows still shows up as an empty list.
    sections.emplace_back();
    for (const auto& row : section) sections.back().push_back(row->className);
  }
  return sections;
}

std::shared_ptr<IndexStartViewController> HomeTest::openHome() {
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<IndexStartViewController>("IndexStartViewController");
  // EXPECT instead of ASSERT, because ASSERT macros return void and this method returns a pointer;
  // on failure the caller gets null.
  EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
  if (!screen) return nullptr;
  stack = ui::NavigationController::withRoot(screen);
  tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({stack});
  coordinator->MainTabBarController = tabs;
  window->setRootViewController(tabs);
  settle();
  return screen;
}

void HomeTest::closeHome() {
  if (coordinator) coordinator->MainTabBarController.reset();
  // The platform keeps its windows: the window lets go of the tab bar instead.
  if (window) window->setRootViewController(home);
  tabs.reset();
  stack.reset();
  // Runs what is still queued once the references are gone, so that it does not wait for the next
  // test.
  runPending();
}

void HomeTest::serveLayout(const Json& modules, const std::string& stamp, const char* backColour) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    sim::home::setLayout(state, {{"ModifiedTime", stamp}, {"BackColour", backColour}, {"BizResult", modules}});
  });
}

}  // namespace vorn::test
