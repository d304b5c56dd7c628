/*
 * Drives screens in a key window and reads back what they show, with time moved by hand on the
 * manual clock and replies worked through by the run loop. Set-up places a plain home controller
 * in the window; present() shows a navigation container over it, and tap() and type() act on the
 * top screen of whatever container home presents. The readers ask the key window and the shared
 * overlay, toast and alert stack, so they need no screen passed in. tap() runs posted work only,
 * so a test that waits for a reply calls settle() next.
 */
#include "support/ScreenTest.h"

#include "foundation/app/BaseNavigationController.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitRequestDisplay.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "support/Animations.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/Hold.h"
#include "sim/MarketplaceState.h"
#include "support/Settle.h"

namespace vorn::test {

void ScreenTest::SetUp() {
  MarketTest::SetUp();
  UIKitRequestDisplay::install();  // as the coordinator does at start-up
  // The log is static, so entries from an earlier test in the same process would otherwise still
  // be there.
  ui::Animations::clearLog();
  home = std::make_shared<ui::ViewController>();
  window = ui::Window::makeKeyWindowWithRoot(home);
  runPending();
}

void ScreenTest::TearDown() {
  window.reset();
  home.reset();
  MarketTest::TearDown();
}

void ScreenTest::settle() { EXPECT_TRUE(settleRunLoop()); }

void ScreenTest::settle(const sim::Hold& hold) {
  EXPECT_TRUE(settleRunLoop([&hold] { return hold.waiting(); }));
}

// With one reply held in `second`, the middle wait accepts one running transfer; a plain settle()
// there would wait for that reply until the time limit and fail.
void ScreenTest::letGoInTurn(sim::Hold& first, sim::Hold& second, const std::function<void()>& between) {
  first.release();
  settle(second);
  if (between) between();
  second.release();
  settle();
}

double ScreenTest::finishAnimations() { return test::finishAnimations(clock()); }

std::string shownWarning() {
  auto key = ui::Window::keyWindow();
  if (!key) return "";
  // The newest bar lies over any older one still leaving.
  const auto views = key->subviews();
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if (auto bar = std::dynamic_pointer_cast<TopAlertView>(*it)) return bar->message();
  return "";
}

std::string ScreenTest::warning() const { return shownWarning(); }

std::string ScreenTest::overlayText() const {
  auto overlay = ui::ProgressOverlay::sharedOverlay();
  return overlay && ui::ProgressOverlay::isVisible() ? overlay->labelText() : "";
}

std::string ScreenTest::toastText() const {
  auto toast = ui::Toast::current();
  return toast ? toast->text : "";
}

std::string ScreenTest::alertText() const {
  // Only the topmost entry counts: if it is no AlertView the result is "", even with an alert
  // below it.
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  return alert ? alert->title() + "|" + alert->message() : "";
}

void ScreenTest::dismissWarning(double seconds) {
  clock().advance(seconds);
  runPending();
}

std::string ScreenTest::logInSeededUser(const std::string& userId) {
  std::string token, name;
  // The callback fills both locals by reference before they are used below. An unknown user leaves
  // `name` empty.
  marketplace->withState([&](sim::MarketplaceState& state) {
    token = state.logIn(userId);
    if (auto* user = state.userById(userId)) name = user->value("UserName", "");
  });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, name, userId);
  return token;
}

std::string ScreenTest::logIn(const std::string& userId) {
  auto token = logInSeededUser(userId);
  settle();
  return token;
}

std::shared_ptr<BaseNavigationController> ScreenTest::present(const std::shared_ptr<ui::ViewController>& root) {
  auto nav = BaseNavigationController::withRoot(root);
  // EXPECT, not ASSERT, because GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(home->presentViewController(nav, false));
  runPending();
  return nav;
}

std::shared_ptr<ui::NavigationController> ScreenTest::flow() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
}

std::shared_ptr<ui::ViewController> ScreenTest::topScreen() const {
  auto nav = flow();
  return nav ? nav->topViewController() : nullptr;
}

void ScreenTest::tap(const std::string& name) {
  auto screen = topScreen();
  ASSERT_TRUE(screen) << "no screen shown";
  std::string error;
  // A view wins over a bar item of the same name. A failed ASSERT leaves tap() only, so the
  // calling test carries on.
  if (auto view = screen->find(name)) {
    ASSERT_TRUE(view->tap(&error)) << name << ": " << error;
  } else if (auto item = screen->findItem(name)) {
    ASSERT_TRUE(item->tap(&error)) << name << ": " << error;
  } else {
    FAIL() << "nothing named " << name;
  }
  runPending();
}

void ScreenTest::type(const std::string& field, const std::string& text) {
  ASSERT_TRUE(topScreen()) << "no screen shown";
  const auto typed = ui::Driver::type(field, text, finger());
  ASSERT_TRUE(typed) << field << ": " << typed.error;
}

namespace {

// Records the reason for a failed wait in the test, then hands the Driver the plain bool.
bool settled(const ::testing::AssertionResult& result) {
  EXPECT_TRUE(result);
  return static_cast<bool>(result);
}

}  // namespace

ui::Driver::Pace ScreenTest::finger() {
  return {[this] { return settled(settleDelays(clock())); }, [] { return settled(settleRunLoop()); }};
}

ui::Driver::Pace ScreenTest::finger(const sim::Hold& hold) {
  // Both steps copy this lambda, but it still refers to the caller's hold, which must outlive the
  // returned Pace.
  const auto heldBack = [&hold] { return hold.waiting(); };
  return {[this, heldBack] { return settled(settleDelays(clock(), heldBack)); },
          [heldBack] { return settled(settleRunLoop(heldBack)); }};
}

}  // namespace vorn::test
