#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/MarketTest.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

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
class LoginFlowTest : public MarketTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presents the login screen from the home stand-in, as GlobalCoordinator does.
  std::shared_ptr<MeLoginController> openLogin();
  // The presented flow, its top screen (typed), and the home stand-in's presented screen.
  std::shared_ptr<ui::NavigationController> flow() const;
  template <class T = ui::ViewController>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(topScreen());
  }
  std::shared_ptr<ui::ViewController> topScreen() const;
  // Pushes a screen onto a flow whose root is the login screen, as the login would.
  void pushOntoLoginFlow(const std::shared_ptr<ui::ViewController>& screen);

  // A user's input on the top screen: typing into a named field (which takes the focus first),
  // tapping a named control.
  void type(const std::string& field, const std::string& text);
  void tap(const std::string& name);
  // Waits until no transfer runs and what arrived has run.
  void settle();

  // What the user reads: the top warning bar, the shared overlay's text, the toast, the top alert.
  std::string warning() const;
  std::string overlayText() const;
  std::string toastText() const;
  std::string alertText() const;
  // Moves the manual clock past warnings and overlays.
  void dismissWarning();

  // The parameters the marketplace received for a method, and the user token they carried.
  std::vector<std::string> tokensSent(const std::string& method) const;
  // The last SMS code the marketplace sent to that phone.
  std::string smsCodeFor(const std::string& phone);
  bool loggedInAs(const std::string& userName) const;
  std::vector<std::string> analyticsEvents() const;

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
