#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/widgets/WidgetNibs.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "payment/PaymentScenes.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "recharge/RechargeScenes.h"
#include "sim/MarketplaceState.h"
#include "support/ScreenTest.h"

namespace vorn::test {

// The screen fixture with the recharge, order and payment scenes, and a navigation container
// shown over the home screen on which the recharge screens are pushed, as the home page pushes
// them. Header only.
class RechargeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerWidgetNibs();
    registerRechargeScenes();
    registerOrderFollowScenes();
    registerPaymentScenes();
    ui::Storyboard::registerPlaceholderScene("Main", "loginController", "MeLoginController");
    nav = present(std::make_shared<ui::ViewController>());
  }
  void TearDown() override {
    nav.reset();
    ScreenTest::TearDown();
  }

  // The scene of "Main", typed.
  template <class Screen>
  std::shared_ptr<Screen> scene(const std::string& identifier) {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiate<Screen>(identifier);
    EXPECT_TRUE(screen) << ui::Storyboard::lastError();
    return screen;
  }
  // The phone `width` points wide from here on: a new window over the home screen, with a new
  // navigation container on which the screens are pushed.
  void showAtWidth(double width) {
    home->dismissViewControllerAnimated(false);
    runPending();
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    window = ui::Window::makeKeyWindowWithRoot(home);
    nav = present(std::make_shared<ui::ViewController>());
  }
  // Pushes the screen and lets it appear and load.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    nav->pushViewController(screen, false);
    runPending();
    settle();
  }
  // Lets `seconds` of the clock pass, then what they started arrive.
  void wait(double seconds) {
    clock().advance(seconds);
    runPending();
    settle();
  }
  // The warning, then the bar gone.
  std::string takeWarning() {
    const std::string text = warning();
    dismissWarning();
    return text;
  }
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.kind == "event") out.push_back(record.name);
    return out;
  }
  std::shared_ptr<ui::ViewController> presented() const { return nav->presentedViewController(); }
  // The screen on top of what is presented over the stack.
  std::shared_ptr<ui::ViewController> presentedTop() const {
    auto shown = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    return shown ? shown->topViewController() : presented();
  }
  platform::Json order(const std::string& orderId) {
    platform::Json copy;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* found = state.orderById(orderId)) copy = *found;
    });
    return copy;
  }

  std::shared_ptr<BaseNavigationController> nav;
};

}  // namespace vorn::test
