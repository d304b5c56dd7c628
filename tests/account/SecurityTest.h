#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "support/ScreenTest.h"

namespace vorn::test {

// The local marketplace, a key window over a plain home screen, and the seeded users' logins:
// the account-security screens are shown from the home screen as the user centre shows them.
// Header only: the trade-password, gesture and unlock tests share it.
class SecurityTest : public ScreenTest {
 protected:
  std::string token() const {
    auto user = NetCenter::defaultCenter()->loginUser();
    return user ? user->Token : "";
  }

  // Whether a layer animation was added under that key since the test began.
  static bool animated(const std::string& key) {
    for (const auto& record : ui::Animations::log())
      if (record.kind == "layer" && record.detail.rfind(key + " ", 0) == 0) return true;
    return false;
  }
  // The analytics events sent so far, in order.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.kind == "event") out.push_back(record.name);
    return out;
  }
  // Presents `root` in a new navigation container from the home screen, as the user centre
  // opens the account flows, and lets it appear.
  std::shared_ptr<ui::NavigationController> present(const std::shared_ptr<ui::ViewController>& root) {
    auto nav = ui::NavigationController::withRoot(root);
    home->presentViewController(nav, false);
    runPending();
    return nav;
  }
};

}  // namespace vorn::test
