#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ScreenTest.h"

namespace vorn {
class MeLoginController;
}

namespace vorn::test {

inline constexpr const char* kTokenMethod = "zamet.passport.request";
inline constexpr const char* kSignInMethod = "zamet.passport.facility.signin";

// The screen tests' fixture with the login flow's scenes: the coordinator presents the login
// screen from the home screen, as the app does, and every later login step is pushed onto it.
class LoginFlowTest : public ScreenTest {
 protected:
  void SetUp() override;

  // Presents the login screen from the home stand-in, as GlobalCoordinator does.
  std::shared_ptr<MeLoginController> openLogin();
  // The top screen of the presented flow.
  std::shared_ptr<ui::ViewController> topScreen() const { return top(); }
  // Pushes a screen onto a flow whose root is the login screen, as the login would.
  void pushOntoLoginFlow(const std::shared_ptr<ui::ViewController>& screen);

  // Moves the manual clock past warnings and overlays (an overlay's text stays up to 5 s).
  void dismissWarning(double seconds = 5.1) { ScreenTest::dismissWarning(seconds); }

  // The parameters the marketplace received for a method, and the user token they carried.
  std::vector<std::string> tokensSent(const std::string& method) const;
  // The last SMS code the marketplace sent to that phone.
  std::string smsCodeFor(const std::string& phone);
  bool loggedInAs(const std::string& userName) const;
  std::vector<std::string> analyticsEvents() const;
};

}  // namespace vorn::test
