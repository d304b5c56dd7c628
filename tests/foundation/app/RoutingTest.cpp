/*
 * Sets up a window with four tabs in front of a local marketplace and gives routing tests ways to
 * log in, read what is on screen and count server requests. SetUp starts the marketplace before it
 * builds any screen, then gives the same tab bar to the coordinator and to the window, so that
 * what the app presents can be read back through `tabs` and `window`. Steps that leave deferred
 * work behind are followed by runPending(), so helpers that read the screen see the settled
 * result.
 */
#include "RoutingTest.h"

#include <nlohmann/json.hpp>

#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Toast.h"
#include "platform/ui/WebView.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/WebMethods.h"
#include "support/LocalMarketplace.h"
#include "support/StandInScreens.h"

namespace vorn::test {

void RoutingTest::SetUp() {
  AppTest::SetUp();
  std::string base;
  // On failure this returns from SetUp with the members below still null; GoogleTest then skips
  // the test body but still runs TearDown.
  ASSERT_TRUE(startMarketplace(marketplace, base));
  useMarketplace(*marketplace);
  // The marketplace's site, as the web view shows it.
  marketplace->withState([](sim::MarketplaceState& state) {
    for (const auto& page : state.collection("webpages")) {
      ui::WebPages::registerPage(page.value("Address", ""),
                                 {.title = page.value("Title", ""), .redirect = page.value("Redirect", "")});
    }
  });

  registerStandInScenes();  // the scenes of the features this program does not link
  coordinator = GlobalCoordinator::sharedInstance();
  home = std::make_shared<TabRootScreen>("IndexStartViewController");
  // The order is the tab order, so `stacks[0]` is the stack with `home` at its root.
  stacks = {ui::NavigationController::withRoot(home),
            ui::NavigationController::withRoot(std::make_shared<TabRootScreen>("SearchController")),
            ui::NavigationController::withRoot(std::make_shared<TabRootScreen>("MessageViewController")),
            ui::NavigationController::withRoot(std::make_shared<TabRootScreen>("MeViewController"))};
  tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({stacks.begin(), stacks.end()});
  coordinator->MainTabBarController = tabs;
  window = ui::Window::makeKeyWindowWithRoot(tabs);
  runPending();
}

void RoutingTest::TearDown() {
  marketplace.reset();
  AppTest::TearDown();
}

std::string RoutingTest::logIn() {
  std::string token, name;
  marketplace->withState([&](sim::MarketplaceState& state) {
    token = state.logIn(kUser);
    // The user record is dereferenced unchecked, so the marketplace's data must contain kUser.
    name = (*state.userById(kUser))["UserName"].get<std::string>();
  });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, kUser);
  runPending();
  return token;
}

std::shared_ptr<ui::ViewController> RoutingTest::topController() const {
  std::shared_ptr<ui::ViewController> top = window->rootViewController();
  while (auto presented = top->presentedViewController()) {
    // A controller that names itself as presented would otherwise keep this loop going forever.
    if (presented == top) break;
    top = presented;
  }
  return top;
}

std::shared_ptr<BaseNavigationController> RoutingTest::presentedFlow() const {
  // The cast gives null both when nothing is presented and when the presented controller is not a
  // BaseNavigationController.
  return std::dynamic_pointer_cast<BaseNavigationController>(tabs->presentedViewController());
}

std::shared_ptr<ui::ViewController> RoutingTest::presentedRoot() const {
  auto flow = presentedFlow();
  if (!flow || flow->viewControllers().empty()) return nullptr;
  return flow->viewControllers().front();
}

void RoutingTest::dismissAll() {
  while (tabs->presentedViewController()) {
    tabs->dismissViewControllerAnimated(false);
    // Runs before the condition is read again, so a dismissal that finishes in deferred work is
    // seen.
    runPending();
  }
}

std::vector<std::string> RoutingTest::alertTitles() const {
  std::vector<std::string> titles;
  for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->title());
  return titles;
}

std::string RoutingTest::toastText() const {
  auto toast = ui::Toast::current();
  return toast ? toast->text : std::string();
}

std::size_t RoutingTest::requests(const std::string& method) const {
  // Counts over the whole log; for the requests of a single step, compare the counts before and
  // after it.
  std::size_t n = 0;
  for (const auto& r : marketplace->requestLog())
    if (r.method == method) ++n;
  return n;
}

}  // namespace vorn::test
