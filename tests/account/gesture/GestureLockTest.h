#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/SecurityTest.h"
#include "account/gesture/GestureButton.h"
#include "account/gesture/GesturePassWord.h"
#include "account/security/SecurityScenes.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/TabBarController.h"
#include "store/SettingProfileManager.h"
#include "support/StandInScreens.h"

namespace vorn::test {

// The gesture screens over a tab bar that the coordinator knows, with buyer01 logged in and a
// stored pattern switched on.
class GestureLockTest : public SecurityTest {
 protected:
  static constexpr const char* kUid = "10001";
  static constexpr const char* kPattern = "01258";

  void SetUp() override {
    SecurityTest::SetUp();
    registerSecurityScenes();
    registerStandInScenes();
    coordinator = GlobalCoordinator::sharedInstance();
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ui::NavigationController::withRoot(std::make_shared<ui::ViewController>()),
                              ui::NavigationController::withRoot(std::make_shared<ui::ViewController>())});
    coordinator->MainTabBarController = tabs;
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    home = tabs;
    tabs->setSelectedIndex(1);
    runPending();
    logIn(kUid);
    SettingProfileManager::createSettingProfileWithUserId(kUid);
    SettingProfileManager::saveGesturePassWord(kPattern, kUid);
    SettingProfileManager::setIsGesturePassWordOnWith(true, kUid);
  }

  static long long counter(const std::string& prefix) {
    return platform::UserDefaults::standard()->integerForKey(prefix + kUid);
  }
  static void setCounter(const std::string& prefix, long long value) {
    platform::UserDefaults::standard()->setInteger(value, prefix + kUid);
  }
  static long long nowSeconds() { return static_cast<long long>(platform::Date::now().timeIntervalSince1970()); }

  // Draws the pattern ("0" to "8" in order) on a grid, finger lifted at the end.
  static void draw(GesturePassWord& grid, const std::string& pattern) {
    using State = ui::GestureRecognizerState;
    for (std::size_t i = 0; i < pattern.size(); ++i)
      grid.trackTouch(i == 0 ? State::Began : State::Changed, grid.gestureButtons[pattern[i] - '0']->center());
    grid.trackTouch(State::Ended, grid.currentPoint);
  }
  // The screen the login road leads to, when it shows (the stand-in of the login scene).
  std::shared_ptr<ui::ViewController> loginScreen() const {
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
    if (!nav || nav->viewControllers().empty()) return nullptr;
    auto root = nav->viewControllers().front();
    return root->className() == "MeLoginController" ? root : nullptr;
  }

  std::shared_ptr<GlobalCoordinator> coordinator;
  std::shared_ptr<ui::TabBarController> tabs;
};

}  // namespace vorn::test
