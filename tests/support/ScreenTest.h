#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/drive/Driver.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"
#include "support/MarketTest.h"

namespace vorn {
class BaseNavigationController;
}

namespace vorn::test {

// The message of the top warning bar on the key window ("" when none), for the fixtures that keep
// a window of their own; ScreenTest::warning() reads it.
std::string shownWarning();

// The one fixture of the screen tests: the local marketplace with the app pointed at it, a key
// window over a plain home screen from which the screens under test are shown, and what a user
// does and reads. Link vorn_screentest.
//
//   class OrderListTest : public ScreenTest {};
//   TEST_F(OrderListTest, ...) {
//     logIn();
//     auto nav = present(makeOrderList());
//     settle();                                  // the replies are in and have run
//     tap("payButton");
//     EXPECT_EQ(warning(), "订单已取消");
//   }
class ScreenTest : public MarketTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Turns the run loop until no transfer is under way and nothing is posted or due, so that the
  // replies and what they set off (follow-up requests, store steps, refresh blocks) have run. A
  // test fails when that does not happen within the real-time limit.
  void settle();
  // The same while the replies a hold keeps back stay on their way, as they reach it.
  void settle(const sim::Hold& hold);
  // Two held replies let go in turn: `first`, settled in while `second` stays on its way (the
  // screen then read by `between`), then `second`, settled in.
  void letGoInTurn(sim::Hold& first, sim::Hold& second, const std::function<void()>& between = nullptr);
  // Moves the clock on to the ends of the animations under way (and of those their completions
  // start), up to 5 seconds, as vorn does after a command: for reading the screen once an
  // animated step has played. Returns the seconds that passed (see support/Animations.h).
  double finishAnimations();

  // What the user reads on the key window: the top warning bar's message (the newest), the shared progress
  // overlay's text, the toast's text, the top alert as "title|message" ("" for none of each).
  std::string warning() const;
  std::string overlayText() const;
  std::string toastText() const;
  std::string alertText() const;
  // Moves the manual clock past the warning bar's stay (and runs what fell due).
  void dismissWarning(double seconds = 3);

  // A seeded user logged in on the marketplace and in the app, as a login screen ends ("10001"
  // buyer01, "10002" seller02); returns the login token. logIn() settles afterwards.
  std::string logInSeededUser(const std::string& userId = "10001");
  std::string logIn(const std::string& userId = "10001");

  // Presents `root` at the root of a new navigation container from the home screen and lets it
  // appear; the container shown over the home screen and the screen on its top.
  std::shared_ptr<BaseNavigationController> present(const std::shared_ptr<ui::ViewController>& root);
  std::shared_ptr<ui::NavigationController> flow() const;
  template <class T = ui::ViewController>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(topScreen());
  }

  // A user's input on the top screen: tapping a named view or bar item, typing into a named
  // field or text view as a finger does (ui::Driver::type, paced by finger()): the field tapped
  // unless it is being edited, the screen let answer, then each key, the replies settled between
  // them. A field the typing cannot reach, or that does not take it, fails the test with the
  // reason. Each runs what it posted.
  void tap(const std::string& name);
  void type(const std::string& field, const std::string& text);
  // A finger's pace for the Driver's typing: after the tap, the app settled and the delays due
  // within 5 seconds run out on the manual clock (settleDelays), as vorn lets them; after each
  // key, the app settled, the clock unmoved.
  ui::Driver::Pace finger();
  // The same while the replies a hold keeps back stay on their way, as they reach it.
  ui::Driver::Pace finger(const sim::Hold& hold);

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;

 private:
  std::shared_ptr<ui::ViewController> topScreen() const;
};

}  // namespace vorn::test
