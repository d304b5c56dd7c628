#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A view that logs the touches it gets.
class TouchLog : public ui::View {
 public:
  using View::View;
  std::vector<std::string> touches;
  void touchesBegan(const std::vector<ui::Touch>&) override { touches.push_back("began"); }
  void touchesMoved(const std::vector<ui::Touch>&) override { touches.push_back("moved"); }
  void touchesEnded(const std::vector<ui::Touch>&) override { touches.push_back("ended"); }
  void touchesCancelled(const std::vector<ui::Touch>&) override { touches.push_back("cancelled"); }
};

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
  tap->addTarget([&](ui::GestureRecognizer& r) {
    seen.push_back(r.state() == ui::GestureRecognizerState::Recognized ? "recognized" : "other");
    auto p = r.locationInView(view.get());
    seen.push_back(std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  });
  view->addGestureRecognizer(tap);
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
  ASSERT_TRUE(view->tapAt({20, 20}));  // on it
  EXPECT_EQ(buttonTaps, 2);
}

TEST_F(GestureTest, LongPressBeginsThenEnds) {
  std::vector<ui::GestureRecognizerState> states;
  auto press =
      std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
  view->addGestureRecognizer(press);
  ASSERT_TRUE(view->longPress());
  EXPECT_EQ(states, (std::vector{ui::GestureRecognizerState::Began, ui::GestureRecognizerState::Ended}));
  view->tap();
  EXPECT_EQ(states.size(), 2u) << "a short tap is no long press";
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
    auto& p = static_cast<ui::PanGestureRecognizer&>(r);
    steps.push_back({p.state(), p.translationInView(view.get()).x});
    velocity = p.velocityInView(view.get());
  });
  auto gate = std::make_shared<Gate>();
  // Only from the left part of the screen, as a swipe-back does.
  gate->begin = [&](ui::GestureRecognizer& r) { return r.locationInView(window.get()).x < 100; };
  pan->setDelegate(gate);
  view->addGestureRecognizer(pan);

  EXPECT_FALSE(view->drag({200, 0}, ui::Point{50, 0}, ui::Point{150, 50})) << "starts at x 150: refused, nothing moves";
  EXPECT_TRUE(steps.empty());

  ASSERT_TRUE(view->drag({200, 0}, ui::Point{-150, 0}, ui::Point{20, 50}));
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].state, ui::GestureRecognizerState::Began);
  EXPECT_EQ(steps[0].x, 50);
  EXPECT_EQ(steps[1].state, ui::GestureRecognizerState::Changed);
  EXPECT_EQ(steps[3].x, 200) << "the last change is where the finger lifts";
  EXPECT_EQ(steps[4].state, ui::GestureRecognizerState::Ended);
  EXPECT_EQ(steps[4].x, 200);
  EXPECT_EQ(velocity.x, -150);
}

TEST_F(GestureTest, ASwipeIsRecognisedOnlyInItsDirection) {
  int swipes = 0;
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++swipes; });
  swipe->setDirection(ui::SwipeDirection::Left);
  view->addGestureRecognizer(swipe);
  EXPECT_FALSE(view->drag({100, 0}));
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
    steps.push_back({r.state(), int(p.x), int(p.y)});
  });
  view->addGestureRecognizer(pan);
  std::string error;
  // In window coordinates: the view starts 100 points down.
  ASSERT_TRUE(ui::TouchDriver::trace(*view, {{0, 100}, {40, 100}, {40, 140}}, &error)) << error;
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
  const Case kRefused[] = {{"no point", true, {}}, {"no pan to take it", false, {{0, 100}, {10, 100}}}};
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    auto plain = std::make_shared<TouchLog>(ui::Rect{0, 0, 50, 50});
    window->addSubview(plain);
    if (c.withPan) plain->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>());
    error.clear();
    EXPECT_FALSE(ui::TouchDriver::trace(*plain, c.path, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
