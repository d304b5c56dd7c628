/*
 * Sets up a window with two tabs, the first a navigation stack with `home` on it, for tests of
 * screens, presented flows and requests. No server runs until a test calls startMarketplace(),
 * which has to come before startEcho() when the echo is meant to be answered.
 */
#include "ScreensTest.h"

#include "platform/core/DeploySettings.h"
#include "platform/ui/TableViewCell.h"
#include "sim/Method.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {

std::shared_ptr<ui::TableViewCell> ListeningTableScreen::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return std::make_shared<ui::TableViewCell>();
}

void ScreensTest::SetUp() {
  AppTest::SetUp();
  home = std::make_shared<ListeningScreen>();
  homeNav = ui::NavigationController::withRoot(home);
  tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({homeNav, std::make_shared<ui::ViewController>()});
  window = ui::Window::makeKeyWindowWithRoot(tabs);
  runPending();
}

void ScreensTest::TearDown() {
  marketplace.reset();
  AppTest::TearDown();
}

void ScreensTest::startMarketplace() {
  std::string base;
  // A failure returns from this helper only; the calling test carries on.
  ASSERT_TRUE(test::startMarketplace(marketplace, base));
  useMarketplace(*marketplace);
  marketplace->registerMethod("zamet.test.echo", "1.0", [](sim::Call& call) {
    return sim::Reply::ok({{"paraInfo", call.paraInfo}});
  });
}

std::shared_ptr<EchoRequest> ScreensTest::startEcho(int* successes, int* failures) {
  auto request = NetRestDoBaseModel::create<EchoRequest>();
  // The callbacks keep the raw pointers, so both counters must outlive the request.
  request->modelLoadInfoWithPamaInfo(
      platform::Value(), [successes] { ++*successes; }, [failures] { ++*failures; });
  return request;
}

std::shared_ptr<BaseNavigationController> ScreensTest::presentFlow(const std::shared_ptr<ui::ViewController>& root) {
  auto nav = BaseNavigationController::withRoot(root);
  // ASSERT_TRUE cannot be used in a function that returns a value. Presenting from the top
  // controller lets a second flow stack on the first.
  EXPECT_TRUE(topController()->presentViewController(nav, false));
  runPending();
  return nav;
}

std::shared_ptr<ui::ViewController> ScreensTest::topController() const {
  std::shared_ptr<ui::ViewController> top = window->rootViewController();
  while (auto presented = top->presentedViewController()) {
    if (presented == top) break;
    top = presented;
  }
  return top;
}

}  // namespace vorn::test
