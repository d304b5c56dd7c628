#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/WindowMarketTest.h"
#include "foundation/kit/TopAlertView.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The local marketplace, a key window over a plain home screen, and the seeded users' logins:
// the account-security screens are shown from the home screen as the user centre shows them.
// Header only: the trade-password, gesture and unlock tests share it.
class SecurityTest : public WindowMarketTest {
 protected:
  // Logs a seeded user in, as a login screen ends ("10001" buyer01, "10002" seller02).
  void logIn(const std::string& userId = "10001") {
    logInSeededUser(userId);
    settle();
  }
  std::string token() const {
    auto user = NetCenter::defaultCenter()->loginUser();
    return user ? user->Token : "";
  }

  // Waits until no transfer is under way and lets what arrived run (follow-ups included).
  void settle() {
    for (int round = 0; round < 4; ++round) {
      ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
      runPending();
    }
  }

  // The text of the top warning bar showing now ("" when none).
  std::string warning() const {
    for (const auto& view : window->subviews()) {
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
    }
    return "";
  }

  // The text of the shared progress overlay while it shows ("" when none).
  static std::string overlay() {
    auto shared = ui::ProgressOverlay::sharedOverlay();
    return ui::ProgressOverlay::isVisible() && shared ? shared->labelText() : "";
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
  // The container presented over the home screen and the screen on its top (none when closed).
  std::shared_ptr<ui::NavigationController> flow() const {
    return std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
  }
  std::shared_ptr<ui::ViewController> top() const {
    auto nav = flow();
    return nav ? nav->topViewController() : nullptr;
  }

};

}  // namespace vorn::test
