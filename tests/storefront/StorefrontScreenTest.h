#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseNavigationController.h"
#include "session/NetCenter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "support/ScreenTest.h"

namespace vorn::test {

// The local marketplace and a window whose root is a plain screen (the home page's stand-in)
// from which a storefront screen is presented in its own navigation container, as the home
// actions present it. Header only: the storefront screen tests share it.
class StorefrontScreenTest : public ScreenTest {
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
  std::shared_ptr<BaseNavigationController> nav;
};

}  // namespace vorn::test
