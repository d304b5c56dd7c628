#pragma once

#include <memory>
#include <string>

#include "catalogue/WindowMarketTest.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/kit/TopAlertView.h"
#include "session/NetCenter.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The local marketplace and a window whose root is a plain screen (the home page's stand-in)
// from which a storefront screen is presented in its own navigation container, as the home
// actions present it. Header only: the storefront screen tests share it.
class StorefrontScreenTest : public WindowMarketTest {
 protected:
  // The scene, presented at the root of a new navigation container, once its replies arrived.
  template <class Screen>
  std::shared_ptr<Screen> present(const char* storyboard, const char* scene,
                                  const std::function<void(Screen&)>& before = nullptr) {
    auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiate<Screen>(scene);
    EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
    if (!screen) return nullptr;
    if (before) before(*screen);
    nav = BaseNavigationController::withRoot(screen);
    EXPECT_TRUE(home->presentViewController(nav, false));
    settle();
    return screen;
  }
  void close() {
    home->dismissViewControllerAnimated(false);
    nav.reset();
    runPending();
  }
  // Waits until the app has no transfer under way and lets what arrived run.
  void settle() {
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
      runPending();
    }
  }
  // The message of the top warning bar showing now ("" when none).
  std::string warning() const {
    for (const auto& view : window->subviews())
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
    return "";
  }
  // Moves the clock past the warning bar's stay.
  void dismissWarning() {
    clock().advance(3);
    runPending();
  }
  // Logs the seeded buyer (10001) in, as a login screen would end.
  void logIn() {
    logInSeededUser();
    settle();
  }

  std::shared_ptr<BaseNavigationController> nav;
};

}  // namespace vorn::test
