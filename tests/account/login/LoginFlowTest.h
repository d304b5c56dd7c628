#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ScreenTest.h"

namespace ui {
class NavigationController;
}

namespace vorn {
class MeLoginController;
}

namespace vorn::test {

inline constexpr const char* kTokenMethod = "zamet.passport.request";
inline constexpr const char* kSignInMethod = "zamet.passport.facility.signin";

// The local marketplace, the login flow's scenes and a window whose root is a plain screen (the
// app's stand-in) from which the coordinator presents the login screen, as the app does.
class LoginFlowTest : public ScreenTest {
 protected:
  void SetUp() override;

  // Presents the login screen from the home stand-in, as GlobalCoordinator does.
  std::shared_ptr<MeLoginController> openLogin();
  // Pushes a screen onto a flow whose root is the login screen, as the login would.
  void pushOntoLoginFlow(const std::shared_ptr<ui::ViewController>& screen);

  // Moves the manual clock past warnings and overlays.
  void dismissWarning() { ScreenTest::dismissWarning(5.1); }

  // The parameters the marketplace received for a method, and the user token they carried.
  std::vector<std::string> tokensSent(const std::string& method) const;
  // The last SMS code the marketplace sent to that phone.
  std::string smsCodeFor(const std::string& phone);
  bool loggedInAs(const std::string& userName) const;
  std::vector<std::string> analyticsEvents() const;
};

}  // namespace vorn::test
