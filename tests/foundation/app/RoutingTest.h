#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "sim/Marketplace.h"
#include "support/AppTest.h"

namespace vorn::test {

// A tab's first screen, on the screen base so that it becomes the current screen.
class TabRootScreen : public BaseViewController {
 public:
  explicit TabRootScreen(std::string name) : name_(std::move(name)) {}
  std::string className() const override { return name_; }

 private:
  std::string name_;
};

// The app's window with a tab bar of four navigation stacks (home, goods, messages, me), the
// coordinator knowing it, and the local marketplace with its web pages.
class RoutingTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The seeded buyer logs in on the marketplace and in the app; the login token.
  std::string logIn();
  static constexpr const char* kUser = "10001";

  // The controller on top of the window (what the tab bar presents, outermost last).
  std::shared_ptr<ui::ViewController> topController() const;
  // The root of the flow presented over the tab bar, or none.
  std::shared_ptr<ui::ViewController> presentedRoot() const;
  std::shared_ptr<BaseNavigationController> presentedFlow() const;
  // Dismisses whatever the tab bar presents and lets it go.
  void dismissAll();
  std::vector<std::string> alertTitles() const;
  // The text of the toast showing, or "".
  std::string toastText() const;
  // How many requests of that server method the marketplace received.
  std::size_t requests(const std::string& method) const;

  std::shared_ptr<ui::TabBarController> tabs;
  std::vector<std::shared_ptr<ui::NavigationController>> stacks;
  std::shared_ptr<TabRootScreen> home;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<GlobalCoordinator> coordinator;
  std::unique_ptr<sim::Marketplace> marketplace;
};

}  // namespace vorn::test
