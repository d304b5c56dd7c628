#include "HomeTest.h"

#include "foundation/app/RoutedScreens.h"
#include "session/NetCenter.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Storyboard.h"
#include "search/SearchScenes.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/HomeMethods.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexStartViewController.h"
#include "storefront/home/NetIndexActionModel.h"

namespace vorn::test {

using platform::Json;

void HomeTest::SetUp() {
  MarketTest::SetUp();
  registerHomeScenes();
  registerSearchScenes();
  registerRoutedScenes();
  coordinator = GlobalCoordinator::sharedInstance();
}

void HomeTest::TearDown() {
  closeHome();
  coordinator.reset();
  MarketTest::TearDown();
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
    sections.emplace_back();
    for (const auto& row : section) sections.back().push_back(row->className);
  }
  return sections;
}

std::shared_ptr<IndexStartViewController> HomeTest::openHome() {
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<IndexStartViewController>("IndexStartViewController");
  EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
  if (!screen) return nullptr;
  stack = ui::NavigationController::withRoot(screen);
  tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({stack});
  coordinator->MainTabBarController = tabs;
  window = ui::Window::makeKeyWindowWithRoot(tabs);
  settle();
  return screen;
}

void HomeTest::closeHome() {
  if (coordinator) coordinator->MainTabBarController.reset();
  // The platform keeps its windows: the window lets go of the tab bar instead.
  if (window) window->setRootViewController(std::make_shared<ui::ViewController>());
  window.reset();
  tabs.reset();
  stack.reset();
  runPending();
}

void HomeTest::settle() {
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
    runPending();
  }
}

void HomeTest::serveLayout(const Json& modules, const std::string& stamp, const char* backColour) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    sim::home::setLayout(state, {{"ModifiedTime", stamp}, {"BackColour", backColour}, {"BizResult", modules}});
  });
}

void HomeTest::logIn() {
  std::string token;
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, "buyer01", "10001");
  settle();
}

}  // namespace vorn::test
