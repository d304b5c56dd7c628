// Animations on the app's clock: the model changes at once, what shows goes its way over the
// duration, and the completion runs at the end; layer animations start and stop on the clock too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/drive/Renderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Puts an empty screen in a visible window, since a view shows movement just while it is in a
// window, and runs the pending work so that the clock starts from a settled state.
class AnimationTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    screen = std::make_shared<ui::ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    runPending();
  }
  // A view on the screen, so that what shows of it can move.
  std::shared_ptr<ui::View> onScreen(const ui::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    screen->view()->addSubview(view);
    return view;
  }
  // Looks for the text anywhere in a rendered line, so indentation and what follows it do not
  // matter.
  bool listed(const std::string& line) const {
    for (const auto& l : ui::Renderer::renderLines())
      if (l.find(line) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> screen;
};

TEST_F(AnimationTest, EffectsApplyAtOnceAndCompletionsRunAtTheirEndsOnTheClockInTheOrderStarted) {
  auto view = onScreen({0, 0, 100, 100});
  std::vector<std::string> ends;
  // Ends at 2.0 seconds, the last of those started here although it is the first started:
  // completions run by their end times, and by order of start where those are equal.
  ui::View::animateWithDuration(
      2.0, [&] { view->setAlpha(0); },
      [&](bool finished) {
        ends.push_back(finished ? "long" : "long?");
        // Started from a completion: ends its own time later.
        ui::View::animate(0.1, nullptr, [&](bool) { ends.push_back("nested"); });
      });
  // The delay puts off what shows and the end, 1.0 + 0.1 = 1.1 seconds, but not the block: the
  // centre is set during the call.
  ui::View::animateWithDuration(
      0.1, 1.0, ui::AnimationOption::CurveEaseIn,
      [&] {
        view->setCenter({10, 10});
      },
      [&](bool) { ends.push_back("delayed"); });
  ui::View::animateWithDuration(
      0.5, 0, 1.0, 0.3, ui::AnimationOption::CurveEaseIn, [&] { view->setTag(7); },
      [&](bool) { ends.push_back("spring"); });
  // The keyframes have start and length as fractions of the 1.5 seconds, so the second one starts
  // at 0.5 * 1.5 = 0.75. Both blocks run at once like the others, which leaves the view not
  // hidden.
  ui::View::animateKeyframesWithDuration(
      1.5, 0, 0,
      [&] {
        ui::View::addKeyframeWithRelativeStartTime(0, 0.5, [&] { view->setHidden(true); });
        ui::View::addKeyframeWithRelativeStartTime(0.5, 0.5, [&] { view->setHidden(false); });
      },
      [&](bool) { ends.push_back("keyframes"); });
  // Two of one length started one after the other end in that order; one without length on the
  // next turn.
  ui::View::animate(0.5, nullptr, [&](bool) { ends.push_back("half a"); });
  ui::View::animate(0.5, nullptr, [&](bool) { ends.push_back("half b"); });
  ui::View::animate(0, nullptr, [&](bool) { ends.push_back("none"); });

  EXPECT_EQ(view->alpha(), 0) << "the model changes at once";
  EXPECT_EQ(view->center(), (ui::Point{10, 10}));
  EXPECT_EQ(view->tag(), 7);
  EXPECT_TRUE(ends.empty()) << "nothing ends during the call";
  runPending();
  EXPECT_EQ(ends, std::vector<std::string>{"none"});
  // The animation without length has already ended, so the next end is that of the three that take
  // half a second.
  EXPECT_DOUBLE_EQ(ui::Animations::nextEnd(), clock().now() + 0.5);
  // Stops a thousandth short of the half second, to show that nothing completes early.
  clock().advance(0.499);
  EXPECT_EQ(ends, std::vector<std::string>{"none"});
  clock().advance(0.001);
  // Three ends fall on the same moment and run in the order started: the spring was started before
  // the other two.
  EXPECT_EQ(ends, (std::vector<std::string>{"none", "spring", "half a", "half b"}));
  // Brings the clock to 1.1 seconds; the steps after it go to 1.5, 2.0 and 2.1.
  clock().advance(0.6);
  EXPECT_EQ(ends.back(), "delayed") << "after its delay and its duration";
  clock().advance(0.4);
  EXPECT_EQ(ends.back(), "keyframes");
  // At 2.0 the long one completes and starts the nested one from its completion, which therefore
  // ends at 2.1 and not at 0.1.
  clock().advance(0.5);
  EXPECT_EQ(ends.back(), "long");
  clock().advance(0.1);
  EXPECT_EQ(ends, (std::vector<std::string>{"none", "spring", "half a", "half b", "delayed", "keyframes", "long",
                                            "nested"}));
  // Infinity stands for no end to wait for.
  EXPECT_EQ(ui::Animations::nextEnd(), std::numeric_limits<double>::infinity());

  const auto& log = ui::Animations::log();
  ASSERT_GE(log.size(), 6u);
  // The log is in order of start. The two keyframes have entries of their own, 4 and 5, after the
  // entry of the animation that holds them.
  EXPECT_EQ(log[1].kind, "animate");
  EXPECT_EQ(log[1].delay, 1.0);
  EXPECT_EQ(log[2].kind, "spring");
  EXPECT_EQ(log[2].damping, 1.0);
  EXPECT_EQ(log[2].velocity, 0.3);
  EXPECT_EQ(log[4].kind, "keyframe");
  EXPECT_EQ(log[5].delay, 0.75) << "a keyframe's start in seconds";
}

TEST_F(AnimationTest, WhatShowsGoesFromTheValueBeforeToTheValueSetAlongTheCurveAfterTheDelay) {
  auto view = onScreen({0, 0, 100, 50});
  view->setBackgroundColor(ui::Color::blackColor());
  EXPECT_FALSE(view->isAnimating());
  ui::View::animateWithDuration(1.0, 0.5, ui::AnimationOption::CurveLinear, [&] {
    view->setAlpha(0);
    view->setFrame({100, 200, 50, 50});
    view->setTransform(ui::AffineTransform::makeScale(3, 3));
    view->setBackgroundColor(ui::Color::whiteColor());
  });
  EXPECT_EQ(view->alpha(), 0);
  // The frame reads back as it was set although a scale of 3 was applied after it: here the frame
  // leaves the transform out.
  EXPECT_EQ(view->frame(), (ui::Rect{100, 200, 50, 50}));
  // The view counts as animating from the call on, even while the delay still runs.
  EXPECT_TRUE(view->isAnimating());
  struct Moment {
    double at;  // seconds after the start
    double alpha;
    ui::Rect frame;
    double scale;
    double grey;
  };
  // Progress is the time less the 0.5 delay. At 0.75 it is 0.25, so alpha is 1 - 0.25 = 0.75, x is
  // 100 * 0.25 = 25, the width is 100 - 50 * 0.25 = 87.5 and the scale is 1 + 2 * 0.25 = 1.5.
  const Moment moments[] = {
      {0, 1, {0, 0, 100, 50}, 1, 0},         // the delay shows the value before
      {0.5, 1, {0, 0, 100, 50}, 1, 0},       //
      {0.75, 0.75, {25, 50, 87.5, 50}, 1.5, 0.25},
      {1.25, 0.25, {75, 150, 62.5, 50}, 2.5, 0.75},
      {1.5, 0, {100, 200, 50, 50}, 3, 1},    // the end: the model
  };
  double at = 0;
  for (const auto& m : moments) {
    SCOPED_TRACE(m.at);
    // The table holds times from the start while the clock takes steps, so the time already passed
    // is subtracted.
    clock().advance(m.at - at);
    at = m.at;
    const auto shown = view->presentation();
    EXPECT_NEAR(shown.alpha, m.alpha, 1e-4);
    EXPECT_NEAR(shown.frame().minX(), m.frame.minX(), 1e-4);
    EXPECT_NEAR(shown.frame().minY(), m.frame.minY(), 1e-4);
    EXPECT_NEAR(shown.frame().width(), m.frame.width(), 1e-4);
    EXPECT_NEAR(shown.transform.a, m.scale, 1e-4);
    EXPECT_NEAR(shown.transform.d, m.scale, 1e-4);
    ASSERT_TRUE(shown.backgroundColor);
    // Between black and white the three channels are equal, so red alone is enough to check the
    // grey.
    EXPECT_NEAR(shown.backgroundColor->red, m.grey, 1e-4);
  }
  EXPECT_FALSE(view->isAnimating());

  // The platform's curves: ease in and out is half way at half time, slower at its ends.
  EXPECT_NEAR(ui::eased(ui::AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
  // Near its start the curve lags behind the time, near its end it runs ahead of it.
  EXPECT_LT(ui::eased(ui::AnimationCurve::EaseInOut, 0.1), 0.1);
  EXPECT_GT(ui::eased(ui::AnimationCurve::EaseInOut, 0.9), 0.9);
  EXPECT_LT(ui::eased(ui::AnimationCurve::EaseIn, 0.5), 0.5);
  EXPECT_GT(ui::eased(ui::AnimationCurve::EaseOut, 0.5), 0.5);
  EXPECT_EQ(ui::eased(ui::AnimationCurve::Linear, 0.3), 0.3);
}

TEST_F(AnimationTest, AnimationsOfOnePropertyAddUpAndEachEndsAtItsOwnTime) {
  auto view = onScreen({0, 0, 100, 100});
  std::vector<std::string> ends;
  // Each animation adds to the model value what is left of its own change. Here the model is 0 and
  // the change left is 1, so half way through shows 0 + 0.5.
  ui::View::animateWithDuration(1.0, 0, ui::AnimationOption::CurveLinear, [&] { view->setAlpha(0); },
                                [&](bool finished) { ends.push_back(finished ? "out" : "out?"); });
  clock().advance(0.5);
  EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-4);
  // Back in from where it shows: no jump.
  ui::View::animateWithDuration(1.0, 0, ui::AnimationOption::CurveLinear | ui::AnimationOption::BeginFromCurrentState,
                                [&] { view->setAlpha(1); }, [&](bool finished) { ends.push_back(finished ? "in" : "in?"); });
  // The model is now 1. The first animation still adds 0.5 and the new one takes off its whole way
  // of 1, so 1 + 0.5 - 1 = 0.5 shows, the same as just before.
  EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-4);
  clock().advance(0.5);
  EXPECT_EQ(ends, std::vector<std::string>{"out"});
  // The first has ended and adds nothing more, while the second is half done and takes off 0.5.
  EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-4) << "1 less the half of the way back still to go";
  clock().advance(0.5);
  EXPECT_EQ(ends, (std::vector<std::string>{"out", "in"}));
  // With no animation left the model value itself shows, so the comparison can be exact.
  EXPECT_EQ(view->presentation().alpha, 1);

  // Set twice in one block: from the value before to the last one.
  ui::View::animateWithDuration(1.0, 0, ui::AnimationOption::CurveLinear, [&] {
    view->setAlpha(0.5);
    view->setAlpha(0);
  });
  clock().advance(0.25);
  // A quarter of the way from 1 to 0. Had the second call started afresh from 0.5, this would show
  // 0.375.
  EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-4);
}

TEST_F(AnimationTest, WithoutDurationDisabledHeldOrOffTheWindowTheEndShowsAtOnce) {
  auto view = onScreen({0, 0, 100, 100});
  std::vector<std::string> ends;
  // No duration: its delay is let go, it completes on the next turn.
  ui::View::animateWithDuration(0, 1.0, 0, [&] { view->setAlpha(0.2); }, [&](bool) { ends.push_back("none"); });
  EXPECT_EQ(view->presentation().alpha, 0.2);
  // Switching animations off also takes away the length: this one completes on the next turn, not
  // after its second.
  ui::View::performWithoutAnimation([&] {
    ui::View::animateWithDuration(1.0, [&] { view->setAlpha(0.4); }, [&](bool) { ends.push_back("disabled"); });
  });
  EXPECT_EQ(view->presentation().alpha, 0.4);
  // Nested in one that moves, a block without duration does not move with it.
  ui::View::animateWithDuration(1.0, [&] {
    // The inner block's own length of 0 wins over the second of the block around it, so the value
    // shows at once.
    ui::View::animateWithDuration(0, [&] { view->setAlpha(0.6); });
  });
  EXPECT_EQ(view->presentation().alpha, 0.6);
  // A view in no window takes its value as set, and its animation still ends on time.
  auto loose = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
  // With no window there is nothing to show moving, but the completion may be what the app waits
  // for, so it keeps its time.
  ui::View::animateWithDuration(1.0, [&] { loose->setAlpha(0); }, [&](bool) { ends.push_back("loose"); });
  EXPECT_FALSE(loose->isAnimating());
  EXPECT_EQ(loose->presentation().alpha, 0);
  runPending();
  // The two without length complete on this turn, in order of start; the loose view's animation
  // still has its second to go.
  EXPECT_EQ(ends, (std::vector<std::string>{"none", "disabled"}));
  clock().advance(1.0);
  EXPECT_EQ(ends, (std::vector<std::string>{"none", "disabled", "loose"}));

  // Repeated, it goes on and never completes.
  ui::View::animateWithDuration(
      1.0, 0, ui::AnimationOption::Repeat | ui::AnimationOption::Autoreverse | ui::AnimationOption::CurveLinear,
      [&] { view->setAlpha(0); }, [&](bool) { ends.push_back("repeat"); });
  clock().advance(10.25);
  // The start value is the 0.6 set above. After ten full rounds the eleventh runs forwards, and a
  // quarter into it shows 0.6 * 0.75 = 0.45.
  EXPECT_NEAR(view->presentation().alpha, 0.6 * 0.75, 1e-4);
  clock().advance(1.0);
  // The twelfth round runs back from 0 to 0.6, so a quarter into it is 0.6 * 0.25 = 0.15.
  EXPECT_NEAR(view->presentation().alpha, 0.6 * 0.25, 1e-4) << "every other round backwards";
  EXPECT_EQ(ends.back(), "loose");
}

TEST_F(AnimationTest, AHoldKeepsCompletionsUntilItIsReleasedThenRunsThemInOrder) {
  auto view = onScreen({0, 0, 100, 100});
  std::vector<int> ends;
  // Started before the hold, so it still ends on the clock while the later two are kept.
  ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(1); });
  {
    ui::Animations::Hold hold;
    // Driven by the transition, not by the clock: its end shows at once.
    ui::View::animate(0.2, [&] { view->setAlpha(0); }, [&](bool) { ends.push_back(2); });
    EXPECT_FALSE(view->isAnimating());
    ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(3); });
    clock().advance(0.2);
    // The time of 2 and 3 has passed too, but their completions wait for the release and not for
    // the clock.
    EXPECT_EQ(ends, std::vector<int>{1});
    // From here new animations go by the clock again although the hold object still exists. That
    // is why 4 does not end with 2 and 3 on the next turn but 0.2 seconds later.
    hold.release();
    ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(4); });
  }
  runPending();
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 3}));
  clock().advance(0.2);
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AnimationTest, TransitionsChangeAtOnceAndCompleteAfterTheirDuration) {
  auto parent = onScreen({0, 0, 100, 100});
  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::View>();
  auto c = std::make_shared<ui::View>();
  parent->addSubview(a);
  parent->addSubview(c);
  std::vector<std::string> done;
  // The new view takes the old one's place among the subviews, index 0, at once, so the order in
  // which they lie over one another is kept. Just the completion waits for the duration.
  ui::View::transitionFromView(a, b, 0.3, ui::AnimationOption::TransitionCrossDissolve, [&](bool) { done.push_back("from"); });
  ASSERT_EQ(parent->subviews().size(), 2u);
  EXPECT_EQ(parent->subviews()[0], b);
  EXPECT_FALSE(a->superview());
  // The alpha set in this block does not go gradually from 1 to 0.5, as it would in an animation
  // block.
  ui::View::transitionWithView(c, 0.5, ui::AnimationOption::TransitionCrossDissolve, [&] { c->setAlpha(0.5); },
                               [&](bool) { done.push_back("with"); });
  EXPECT_EQ(c->presentation().alpha, 0.5) << "the content changes under the transition";
  runPending();
  EXPECT_TRUE(done.empty());
  clock().advance(0.3);
  EXPECT_EQ(done, std::vector<std::string>{"from"});
  clock().advance(0.2);
  EXPECT_EQ(done, (std::vector<std::string>{"from", "with"}));
}

TEST_F(AnimationTest, LayerAnimationsStartAndStopOnTheClockAndStayOnlyWhenKept) {
  auto view = onScreen({0, 0, 100, 40});
  auto shake = std::make_shared<ui::KeyframeAnimation>("position.x");
  // The values are offsets at fractions of the duration, added to the centre's x of 50 because the
  // animation is additive; without that they would be places in themselves.
  shake->values = {0, 15, -15, 30, 0};
  shake->keyTimes = {0, 0.3, 0.6, 0.9, 1};
  shake->additive = true;
  shake->duration = 1.5;
  shake->timingFunction = "linear";
  shake->beginTime = clock().now();  // the platform's "now"
  std::vector<std::string> events;
  // The handlers show when the start and the stop are told, and whether the animation ran to its
  // end or was cut off.
  shake->didStart = [&](ui::LayerAnimation&) { events.push_back("start"); };
  shake->didStop = [&](ui::LayerAnimation&, bool finished) { events.push_back(finished ? "stop" : "cut"); };
  auto fade = std::make_shared<ui::TransitionAnimation>();
  // Kept in the layer's list after its 0.3 seconds, in contrast to the shake, which goes when it
  // ends.
  fade->removedOnCompletion = false;
  fade->duration = 0.3;
  view->layer().addAnimation(shake, "shake");
  view->layer().addAnimation(fade);
  EXPECT_EQ(view->layer().animationForKey("shake"), shake);
  EXPECT_EQ(view->center(), (ui::Point{50, 20})) << "the model stays";
  EXPECT_EQ(ui::Animations::log().back().delay, 0);
  runPending();
  // The start is told on the next turn, not during addAnimation.
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  // 0.45 of 1.5 seconds is the fraction 0.3, exactly the key time of the value 15.
  clock().advance(0.45);
  EXPECT_NEAR(view->presentation().center.x, 50 + 15, 1e-4) << "what shows shakes";
  EXPECT_EQ(view->layer().animationKeys().size(), 2u) << "the kept transition stays after its end";
  // At 0.75 seconds the fraction is 0.5, between the key times 0.3 and 0.6: 15 - 30 * 0.2 / 0.3 =
  // -5.
  clock().advance(0.3);
  EXPECT_NEAR(view->presentation().center.x, 50 - 5, 1e-4) << "a third of the way from 15 to -15";
  // At 1.35 seconds the fraction is 0.9, the key time of the value 30.
  clock().advance(0.6);
  EXPECT_NEAR(view->presentation().center.x, 50 + 30, 1e-4);
  clock().advance(0.15);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(view->layer().animationForKey("shake"), nullptr);
  // The model was never changed, so once the shake is gone the view shows at its old centre.
  EXPECT_EQ(view->presentation().center.x, 50);
  EXPECT_EQ(view->layer().animationKeys().size(), 1u);
  // The record of what was added keeps its entries, so it still counts the shake that
  // animationKeys has dropped.
  EXPECT_EQ(view->layer().addedAnimations().size(), 2u);

  // Taken off (or replaced under its key) before its end: it stops on the next turn, unfinished,
  // and not again at its end.
  events.clear();
  shake->beginTime = 0;  // now
  view->layer().addAnimation(shake, "shake");
  auto again = std::make_shared<ui::BasicAnimation>("opacity");
  again->fromValue = 1;
  again->toValue = 0;
  again->duration = 1.0;
  again->timingFunction = "linear";
  again->didStop = [&](ui::LayerAnimation&, bool finished) { events.push_back(finished ? "again stop" : "again cut"); };
  view->layer().addAnimation(again, "fade");
  clock().advance(0.25);
  // A quarter of the way from 1 to 0 shows while the view's own alpha stays at 1.
  EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-4);
  view->layer().removeAnimationForKey("shake");
  // Adding under a key in use takes off the animation there, even when it is the same object, and
  // starts it again from the beginning.
  view->layer().addAnimation(again, "fade");
  runPending();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "cut", "again cut"}));
  EXPECT_EQ(view->presentation().alpha, 1) << "the new one starts at its beginning";
  // Runs past the ends of both the cut and the new runs. One more stop is told, that of the new
  // run, so the cut ones are not told of twice.
  clock().advance(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "cut", "again cut", "again stop"}));

  // Repeating without end: it never stops by itself.
  auto spin = std::make_shared<ui::BasicAnimation>("transform.scale");
  spin->fromValue = 1;
  spin->toValue = 2;
  spin->duration = 1;
  spin->timingFunction = "linear";
  spin->repeatCount = std::numeric_limits<double>::infinity();
  spin->didStop = [&](ui::LayerAnimation&, bool) { events.push_back("spin stop"); };
  view->layer().addAnimation(spin, "spin");
  // A hundred full rounds and half of the next: 1 + 0.5 = 1.5, on both axes, since the key path
  // scales width and height alike.
  clock().advance(100.5);
  EXPECT_NEAR(view->presentation().transform.a, 1.5, 1e-4);
  EXPECT_NEAR(view->presentation().transform.d, 1.5, 1e-4);
  EXPECT_EQ(events.back(), "again stop");
  // An endless animation has no end to report, so whoever waits for the next end is not kept
  // waiting by it.
  EXPECT_EQ(ui::Animations::nextEnd(), std::numeric_limits<double>::infinity());
  // Removal is what stops an endless animation, and it still tells its handler on the next turn.
  view->layer().removeAllAnimations();
  runPending();
  EXPECT_EQ(events.back(), "spin stop");
}

TEST_F(AnimationTest, ShowListsAFadingLabelUntilItHasFadedAndJsonFramesFollowWhatMoves) {
  auto label = std::make_shared<ui::Label>(ui::Rect{10, 100, 80, 30});
  label->setName("added");
  label->setText("+5");
  // In a view scrolled 20 points down.
  auto scrolled = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 400});
  scrolled->setName("scrolled");
  // The bounds start at y 20, so what lies inside shows 20 points higher than its own frame says.
  scrolled->setBounds({0, 20, 320, 400});
  scrolled->addSubview(label);
  screen->view()->addSubview(scrolled);
  ui::View::animateWithDuration(1.0, 0, ui::AnimationOption::CurveLinear, [&] {
    label->setAlpha(0);
    // The centre goes from y 115 to 15, so the label's top goes from 100 to 0 within the scrolled
    // view.
    label->setCenter({50, 15});
  });
  EXPECT_TRUE(listed("Label added \"+5\"")) << "at its start it shows whole";
  // Goes from the first window through its root view and the scrolled view to the label. When the
  // label is not there the result is a null value, and the comparisons below fail.
  auto jsonFrame = [&] {
    const auto screenJson = nlohmann::json::parse(ui::Renderer::renderJson());
    for (const auto& v : screenJson["views"][0]["children"][0]["children"])
      if (v["name"] == "added") return v["frame"];
    return nlohmann::json();
  };
  // The frame is given in the window's terms: 100 less the 20 scrolled.
  EXPECT_EQ(jsonFrame()["y"], 80);
  clock().advance(0.5);
  EXPECT_TRUE(listed("Label added \"+5\""));
  // Half way the top is at 50 in the scrolled view, so 50 - 20 = 30.
  EXPECT_EQ(jsonFrame()["y"], 30) << "half way up";
  // At 0.995 seconds the alpha that shows is 0.005, under the hundredth from which a view is
  // listed. It is the alpha shown that decides: the model has been 0 since the call, while the
  // label was listed.
  clock().advance(0.495);
  EXPECT_FALSE(listed("Label added \"+5\"")) << "faded to under a hundredth";
  clock().advance(0.005);
  EXPECT_FALSE(listed("Label added \"+5\""));
  EXPECT_EQ(label->alpha(), 0);
}

}  // namespace
