/*
 * Plays taps, long presses, drags and traced paths on views in a window, and checks both what the
 * recognisers report and which plain touches the view gets. The fixture puts a touch-logging view
 * 100 points down the window, so window and view coordinates differ by that much in y. A
 * recogniser that takes a gesture cancels the view's touch unless told not to, while a refused or
 * unfinished gesture lets the touch end normally. Long presses run on the app's manual clock,
 * which moves on while the finger is held, so their times can be compared exactly.
 */
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"

#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A view that logs the touches it gets.
class TouchLog : public ui::View {
 public:
  using View::View;
  // One word for each call, in order, so a test can tell a touch that ended from one that was
  // cancelled.
  std::vector<std::string> touches;
  void touchesBegan(const std::vector<ui::Touch>&) override { touches.push_back("began"); }
  void touchesMoved(const std::vector<ui::Touch>&) override { touches.push_back("moved"); }
  void touchesEnded(const std::vector<ui::Touch>&) override { touches.push_back("ended"); }
  void touchesCancelled(const std::vector<ui::Touch>&) override { touches.push_back("cancelled"); }
};

// Lets a test decide through `begin` whether a recogniser may start, yes by default, and counts
// how often it was asked.
class Gate : public ui::GestureRecognizerDelegate {
 public:
  std::function<bool(ui::GestureRecognizer&)> begin = [](ui::GestureRecognizer&) { return true; };
  int asked = 0;
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& r) override {
    ++asked;
    return begin(r);
  }
};

class GestureTest : public vorn::test::AppTest {
 protected:
  // The base set-up has to come first. The view covers window y 100 to 300, so a point at y 30 in
  // the view is at y 130 in the window.
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    view = std::make_shared<TouchLog>(ui::Rect{0, 100, 320, 200});
    window->addSubview(view);
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<TouchLog> view;
};

TEST_F(GestureTest, ATapRecognisedCancelsTheTouchesOfItsViewUnlessToldNot) {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  std::vector<std::string> seen;
  // State and position are read inside the target, because the recogniser is back at Possible by
  // the time the tap call returns.
  tap->addTarget([&](ui::GestureRecognizer& r) {
    seen.push_back(r.state() == ui::GestureRecognizerState::Recognized ? "recognized" : "other");
    auto p = r.locationInView(view.get());
    seen.push_back(std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  });
  view->addGestureRecognizer(tap);
  // The point is in the view's own coordinates, and locationInView gives the same 40,30 back
  // despite the view's offset in the window.
  ASSERT_TRUE(view->tapAt({40, 30}));
  EXPECT_EQ(seen, (std::vector<std::string>{"recognized", "40,30"}));
  EXPECT_EQ(view->touches, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(tap->state(), ui::GestureRecognizerState::Possible) << "ready for the next touch";

  view->touches.clear();
  tap->setCancelsTouchesInView(false);
  view->tap();
  EXPECT_EQ(view->touches, (std::vector<std::string>{"began", "ended"}));

  auto gate = std::make_shared<Gate>();
  gate->begin = [](ui::GestureRecognizer&) { return false; };
  tap->setDelegate(gate);
  seen.clear();
  view->touches.clear();
  // Cancelling is switched on again so that the "ended" below can only come from the gate's
  // refusal.
  tap->setCancelsTouchesInView(true);
  view->tap();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(gate->asked, 1);
  EXPECT_EQ(view->touches, (std::vector<std::string>{"began", "ended"})) << "a refused gesture leaves the touch alone";
}

TEST_F(GestureTest, AButtonKeepsItsTapFromTheTapRecogniserOfItsSuperview) {
  int viewTaps = 0;
  int buttonTaps = 0;
  view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++viewTaps; }));
  auto button = std::make_shared<ui::Button>(ui::Rect{10, 10, 80, 40});
  button->addTarget([&](ui::Control&) { ++buttonTaps; }, ui::ControlEvent::TouchUpInside);
  view->addSubview(button);
  button->tap();
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(viewTaps, 0);
  ASSERT_TRUE(view->tapAt({200, 150}));  // beside the button
  EXPECT_EQ(viewTaps, 1);
  // (20, 20) falls inside the button, which covers 10–90 by 10–50, so a tap aimed at the view goes
  // to the button. (200, 150) above missed it and reached the view's recogniser.
  ASSERT_TRUE(view->tapAt({20, 20}));  // on it
  EXPECT_EQ(buttonTaps, 2);
}

TEST_F(GestureTest, LongPressBeginsThenEnds) {
  std::vector<ui::GestureRecognizerState> states;
  auto press =
      std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
  view->addGestureRecognizer(press);
  ASSERT_TRUE(view->longPress());
  // With no hold given, the finger stays down until the press begins and then lifts, which gives
  // exactly these two reports.
  EXPECT_EQ(states, (std::vector{ui::GestureRecognizerState::Began, ui::GestureRecognizerState::Ended}));
  view->tap();
  EXPECT_EQ(states.size(), 2u) << "a short tap is no long press";
}

// What happens while a finger is held, each with the app's seconds since it went down.
class PressLog {
 public:
  // Times are counted from `start`, so each case reads from zero however far earlier cases moved
  // the clock.
  PressLog(platform::ManualClock& clock, double start) : clock_(clock), start_(start) {}
  void add(const std::string& what) {
    char at[16];
    // One decimal hides floating-point noise: 0.30000001 still reads "0.3". Anything longer than
    // 15 characters would be cut to fit.
    std::snprintf(at, sizeof at, "%.1f", clock_.now() - start_);
    events.push_back(what + "@" + at);
  }
  // The returned function points back at this log, so the log must outlive every recogniser that
  // may still call it. States other than Began and Ended are logged as "other", which makes an
  // unexpected report break the comparison.
  std::function<void(ui::GestureRecognizer&)> recorder(const std::string& who) {
    return [this, who](ui::GestureRecognizer& r) {
      add(who + (r.state() == ui::GestureRecognizerState::Began ? " began" : r.state() == ui::GestureRecognizerState::Ended ? " ended" : " other"));
    };
  }
  std::vector<std::string> events;

 private:
  platform::ManualClock& clock_;
  double start_;
};

TEST_F(GestureTest, ALongPressBeginsOnlyOnceItsDurationHasPassedOnTheAppsClock) {
  struct Case {
    const char* what;
    double duration;
    std::optional<double> hold;  // none: until the press begins
    // Expected log, in seconds since the finger went down. With a duration of 1 and a hold of 0.6,
    // the timer fires at 0.3 and the finger lifts at 0.6, short of 1, so no press appears and the
    // touch ends normally. With 0.5 and 2, the press begins at 0.5 and ends only with the finger
    // at 2.0.
    std::vector<std::string> events;
    std::vector<std::string> touches;
  };
  // A timer set for 0.3 s fires while the finger is down, before the press begins.
  const Case kCases[] = {
      {"the phone's half second", 0.5, std::nullopt, {"timer@0.3", "press began@0.5", "press ended@0.5", "lifted@0.5"},
       {"began", "cancelled"}},
      {"a second the screen asks", 1, std::nullopt, {"timer@0.3", "press began@1.0", "press ended@1.0", "lifted@1.0"},
       {"began", "cancelled"}},
      {"let go too soon", 1, 0.6, {"timer@0.3", "lifted@0.6"}, {"began", "ended"}},
      {"let go at once", 0.5, 0, {"lifted@0.0"}, {"began", "ended"}},
      {"held on after it began", 0.5, 2, {"timer@0.3", "press began@0.5", "press ended@2.0", "lifted@2.0"},
       {"began", "cancelled"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    view->touches.clear();
    PressLog log(clock(), clock().now());
    auto press = std::make_shared<ui::LongPressGestureRecognizer>(log.recorder("press"));
    press->setMinimumPressDuration(c.duration);
    view->addGestureRecognizer(press);
    // Set on the main loop before the press, so its entry shows that the loop keeps running while
    // the finger is down.
    auto timer = platform::RunLoop::main().post_delayed(0.3, [&] { log.add("timer"); });
    std::string error;
    ASSERT_TRUE(view->longPress(ui::PressHold{c.hold, nullptr}, std::nullopt, &error)) << error;
    // longPress returns once the finger is up, so this entry carries the length of the whole hold.
    log.add("lifted");
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(view->touches, c.touches);
    EXPECT_EQ(press->state(), ui::GestureRecognizerState::Possible) << "ready for the next touch";
    // In the case let go at once the timer is still waiting here; left alone it would fire during
    // a later case and write to a log that no longer exists.
    timer->invalidate();
    // The view is shared by the cases: a recogniser left on it would join the next hold and report
    // to a log already gone.
    view->removeGestureRecognizer(press.get());
  }
}

TEST_F(GestureTest, TheShortestLongPressBeginsFirstAndKeepsTheOthersOutUnlessTheyMayGoTogether) {
  struct Case {
    const char* what;
    bool together;
    std::optional<double> hold;
    // A hold of 1.5 passes the inner press's 1 second, yet the inner one stays out unless both may
    // go together, because the outer one has already begun at 0.5.
    std::vector<std::string> events;
  };
  const Case kCases[] = {
      {"the outer half second wins", false, std::nullopt, {"outer began@0.5", "outer ended@0.5"}},
      {"held for both, still alone", false, 1.5, {"outer began@0.5", "outer ended@1.5"}},
      {"held for both, together", true, 1.5, {"outer began@0.5", "inner began@1.0", "outer ended@1.5", "inner ended@1.5"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto inner = std::make_shared<TouchLog>(ui::Rect{10, 10, 50, 50});
    view->addSubview(inner);
    PressLog log(clock(), clock().now());
    auto innerPress = std::make_shared<ui::LongPressGestureRecognizer>(log.recorder("inner"));
    innerPress->setMinimumPressDuration(1);
    inner->addGestureRecognizer(innerPress);
    auto outerPress = std::make_shared<ui::LongPressGestureRecognizer>(log.recorder("outer"));
    // The outer press keeps its default duration of half a second, against 1 second for the inner
    // one.
    view->addGestureRecognizer(outerPress);
    struct Together : ui::GestureRecognizerDelegate {
      bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
      }
    };
    auto together = std::make_shared<Together>();
    // Only the outer press gets the delegate: the consent of one of the two is enough for both to
    // run.
    if (c.together) outerPress->setDelegate(together);
    std::string error;
    // The finger goes down on the inner view, and the recogniser of its superview follows the same
    // touch.
    ASSERT_TRUE(inner->longPress(ui::PressHold{c.hold, nullptr}, std::nullopt, &error)) << error;
    EXPECT_EQ(log.events, c.events);
    // The outer press sits on the shared view and must be removed for the next case; the inner one
    // leaves with its own view.
    view->removeGestureRecognizer(outerPress.get());
    inner->removeFromSuperview();
  }
}

TEST_F(GestureTest, APressThatNoLongPressTakesIsNotMadeAndOneTheAppDoesNotRestUnderLiftsTheFinger) {
  const double start = clock().now();
  std::string error;
  // Without a long-press recogniser the call fails before any touch is sent or the clock moves,
  // which the checks below confirm.
  EXPECT_FALSE(view->longPress(&error));
  EXPECT_EQ(error, "TouchLog takes no long press");
  EXPECT_TRUE(view->touches.empty()) << "no finger went down";
  EXPECT_EQ(clock().now(), start) << "no time passed";

  std::vector<ui::GestureRecognizerState> states;
  view->addGestureRecognizer(
      std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& r) { states.push_back(r.state()); }));
  std::vector<double> asked;
  // The hold passes this function the seconds it wants to let go by. Returning false says the app
  // did not come to rest, and the hold stops there.
  const ui::PressHold restless{std::nullopt, [&](double seconds) {
                                 asked.push_back(seconds);
                                 return false;
                               }};
  error.clear();
  EXPECT_FALSE(view->longPress(restless, std::nullopt, &error));
  EXPECT_EQ(asked, std::vector<double>{0.5}) << "the hold asks its caller for the press's time";
  EXPECT_TRUE(states.empty()) << "no press begins once the app could not rest";
  // The finger is lifted, not left down, and since no press began the touch is not cancelled.
  EXPECT_EQ(view->touches, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(error, "the app did not come to rest while the finger was held");
}

TEST_F(GestureTest, APanReportsItsTranslationAndVelocityAndMayBeRefusedWhereItStarts) {
  struct Step {
    ui::GestureRecognizerState state;
    double x;
  };
  std::vector<Step> steps;
  ui::Point velocity;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget([&](ui::GestureRecognizer& r) {
    // The target is added to a pan recogniser only, which is what makes this cast valid.
    auto& p = static_cast<ui::PanGestureRecognizer&>(r);
    steps.push_back({p.state(), p.translationInView(view.get()).x});
    // Overwritten at each report, so the check at the end sees the velocity of the last one.
    velocity = p.velocityInView(view.get());
  });
  auto gate = std::make_shared<Gate>();
  // Only from the left part of the screen, as a swipe-back does.
  gate->begin = [&](ui::GestureRecognizer& r) { return r.locationInView(window.get()).x < 100; };
  pan->setDelegate(gate);
  view->addGestureRecognizer(pan);

  // The arguments are the translation, the velocity and the starting point in the view.
  EXPECT_FALSE(view->drag({200, 0}, ui::Point{50, 0}, ui::Point{150, 50})) << "starts at x 150: refused, nothing moves";
  EXPECT_TRUE(steps.empty());

  ASSERT_TRUE(view->drag({200, 0}, ui::Point{-150, 0}, ui::Point{20, 50}));
  // The drag of 200 goes in quarters: Began at 50, changes up to the full 200, then Ended at the
  // same place, five reports in all.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].state, ui::GestureRecognizerState::Began);
  EXPECT_EQ(steps[0].x, 50);
  EXPECT_EQ(steps[1].state, ui::GestureRecognizerState::Changed);
  EXPECT_EQ(steps[3].x, 200) << "the last change is where the finger lifts";
  EXPECT_EQ(steps[4].state, ui::GestureRecognizerState::Ended);
  EXPECT_EQ(steps[4].x, 200);
  // The velocity is the one given to the drag, not one worked out from the path: it is negative
  // although the finger moved right.
  EXPECT_EQ(velocity.x, -150);
}

TEST_F(GestureTest, ASwipeIsRecognisedOnlyInItsDirection) {
  int swipes = 0;
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++swipes; });
  swipe->setDirection(ui::SwipeDirection::Left);
  view->addGestureRecognizer(swipe);
  EXPECT_FALSE(view->drag({100, 0}));
  // 10 points of vertical drift over 100 to the left still count as a swipe to the left.
  EXPECT_TRUE(view->drag({-100, 10}));
  EXPECT_FALSE(view->drag({-20, 0})) << "too short";
  EXPECT_EQ(swipes, 1);
}

// A trace lays the finger on the first point, passes through every later one (and what lies
// between, a quarter of each leg at a time) and lifts at the last: a path no straight drag takes.
TEST_F(GestureTest, ATraceTakesThePanThroughEachPointInTurn) {
  struct Step {
    ui::GestureRecognizerState state;
    int x, y;
  };
  std::vector<Step> steps;
  auto pan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) {
    auto p = r.locationInView(view.get());
    // Positions are taken in the view, so the first window point (0, 100) is logged as (0, 0). The
    // points expected here are whole numbers, so the casts lose nothing.
    steps.push_back({r.state(), int(p.x), int(p.y)});
  });
  view->addGestureRecognizer(pan);
  std::string error;
  // In window coordinates: the view starts 100 points down.
  ASSERT_TRUE(ui::TouchDriver::trace(*view, {{0, 100}, {40, 100}, {40, 140}}, &error)) << error;
  // Began at the first point, four quarters for each of the two legs, and Ended: 1 + 8 + 1. The
  // corner is therefore index 4 and the last move index 8, with Ended repeating its position.
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps.front().state, ui::GestureRecognizerState::Began);
  EXPECT_EQ(steps.front().x, 0);
  EXPECT_EQ(steps[1].x, 10) << "a quarter of the first leg";
  EXPECT_EQ(steps[4].x, 40);
  EXPECT_EQ(steps[4].y, 0) << "the corner";
  EXPECT_EQ(steps[8].y, 40);
  EXPECT_EQ(steps.back().state, ui::GestureRecognizerState::Ended);
  EXPECT_EQ(steps.back().x, 40);
  EXPECT_EQ(steps.back().y, 40);
  EXPECT_EQ(pan->state(), ui::GestureRecognizerState::Possible) << "ready for the next touch";

  struct Case {
    const char* what;
    bool withPan;
    std::vector<ui::Point> path;
  };
  // Each case lacks one thing a trace needs: the first has a pan but no path, the second a path
  // but no pan.
  const Case kRefused[] = {{"no point", true, {}}, {"no pan to take it", false, {{0, 100}, {10, 100}}}};
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    // A fresh view is used because `view` already carries the pan from above.
    auto plain = std::make_shared<TouchLog>(ui::Rect{0, 0, 50, 50});
    window->addSubview(plain);
    if (c.withPan) plain->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>());
    // Emptied for each case, so a message left by the one before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(ui::TouchDriver::trace(*plain, c.path, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
