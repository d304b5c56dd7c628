#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/MarketTest.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "payment/PaymentScenes.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeScenes.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The local marketplace, the recharge, order and payment scenes, and a key window whose root is
// a navigation stack over a plain home screen, from which the recharge screens are pushed as the
// home page pushes them. Header only.
class RechargeTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    registerWidgetNibs();
    registerRechargeScenes();
    registerOrderFollowScenes();
    registerPaymentScenes();
    ui::Storyboard::registerPlaceholderScene("Main", "loginController", "MeLoginController");
    ui::Animations::clearLog();
    home = std::make_shared<ui::ViewController>();
    nav = BaseNavigationController::withRoot(home);
    window = ui::Window::makeKeyWindowWithRoot(nav);
    runPending();
  }
  void TearDown() override {
    window.reset();
    nav.reset();
    home.reset();
    MarketTest::TearDown();
  }

  // The scene of "Main", typed.
  template <class Screen>
  std::shared_ptr<Screen> scene(const std::string& identifier) {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<Screen>(identifier);
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    return screen;
  }
  // Pushes the screen over the home screen and lets it appear and load.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    nav->pushViewController(screen, false);
    runPending();
    settle();
  }
  // Waits until no transfer is under way and lets what arrived run, a few rounds deep.
  void settle() {
    for (int round = 0; round < 5; ++round) {
      ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
      runPending();
    }
  }
  // Lets `seconds` of the clock pass, then what they started arrive.
  void wait(double seconds) {
    clock().advance(seconds);
    runPending();
    settle();
  }
  std::string warning() const {
    for (const auto& view : window->subviews())
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
    return "";
  }
  // The warning, then the bar gone.
  std::string takeWarning() {
    const std::string text = warning();
    clock().advance(3);
    runPending();
    return text;
  }
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.kind == "event") out.push_back(record.name);
    return out;
  }
  std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
  std::shared_ptr<ui::ViewController> presented() const { return nav->presentedViewController(); }
  // The screen on top of what is presented over the stack.
  std::shared_ptr<ui::ViewController> presentedTop() const {
    auto shown = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    return shown ? shown->topViewController() : presented();
  }
  std::string logIn(const std::string& userId = "10001", const std::string& name = "buyer01") {
    std::string token;
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn(userId); });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
    settle();
    return token;
  }
  platform::Json order(const std::string& orderId) {
    platform::Json copy;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* found = state.orderById(orderId)) copy = *found;
    });
    return copy;
  }

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<BaseNavigationController> nav;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
