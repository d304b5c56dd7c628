#pragma once

#include <memory>
#include <string>

#include "support/MarketTest.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "session/NetCenter.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The local marketplace, the order scenes, and a window whose root is a plain screen from which
// the order screens are shown in a navigation container, as the app shows them.
class OrderFollowTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    registerWidgetNibs();
    registerOrderFollowScenes();
    ui::Animations::clearLog();
    home = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(home);
    runPending();
  }
  void TearDown() override {
    window.reset();
    home.reset();
    MarketTest::TearDown();
  }

  std::shared_ptr<BaseNavigationController> present(const std::shared_ptr<ui::ViewController>& root) {
    auto nav = BaseNavigationController::withRoot(root);
    EXPECT_TRUE(home->presentViewController(nav, false));
    runPending();
    return nav;
  }
  std::shared_ptr<ui::NavigationController> flow() const {
    return std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
  }
  // Waits until no transfer is under way and lets what arrived run, a few rounds deep.
  void settle() {
    for (int round = 0; round < 5; ++round) {
      ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
      runPending();
    }
  }
  std::string warning() const {
    for (const auto& view : window->subviews())
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
    return "";
  }
  void dismissWarning() {
    clock().advance(3);
    runPending();
  }
  // Logs a seeded user in (as the login screen would end).
  void logIn(const std::string& userId = "10001", const std::string& name = "buyer01") {
    std::string token;
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn(userId); });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
    settle();
  }

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
