#pragma once

#include <memory>
#include <string>

#include "catalogue/MarketTest.h"
#include "session/NetCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The local marketplace and a key window over a plain home screen from which the screens under
// test are shown. Header only.
class WindowMarketTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    ui::Animations::clearLog();
    home = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(home);
    runPending();
  }
  void TearDown() override {
    window.reset();
    home.reset();
    MarketTest::TearDown();
  }

  // Logs a seeded user in on the marketplace and in the app, as a login screen ends ("10001"
  // buyer01, "10002" seller02); returns the login token.
  std::string logInSeededUser(const std::string& userId = "10001") {
    std::string token, name;
    marketplace->withState([&](sim::MarketplaceState& state) {
      token = state.logIn(userId);
      if (auto* user = state.userById(userId)) name = user->value("UserName", "");
    });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
    return token;
  }

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
