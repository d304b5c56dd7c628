#include <gtest/gtest.h>

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "support/AppTest.h"

namespace {

class AnimationTest : public vorn::test::AppTest {};

TEST_F(AnimationTest, EffectsApplyAtOnceAndCompletionsRunNextTurnInTheOrderStarted) {
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
  std::vector<std::string> ends;
  ui::View::animateWithDuration(
      2.0, [&] { view->setAlpha(0); },
      [&](bool finished) {
        ends.push_back(finished ? "long" : "long?");
        // Started from a completion: ends on a later turn, after everything started before it.
        ui::View::animate(0.1, nullptr, [&](bool) { ends.push_back("nested"); });
      });
  ui::View::animateWithDuration(
      0.1, 1.0, ui::AnimationOption::CurveEaseIn,
      [&] {
        view->setCenter({10, 10});
      },
      [&](bool) { ends.push_back("delayed"); });
  ui::View::animateWithDuration(
      0.5, 0, 1.0, 0.3, ui::AnimationOption::CurveEaseIn, [&] { view->setTag(7); },
      [&](bool) { ends.push_back("spring"); });
  ui::View::animateKeyframesWithDuration(
      1.5, 0, 0,
      [&] {
        ui::View::addKeyframeWithRelativeStartTime(0, 0.5, [&] { view->setHidden(true); });
        ui::View::addKeyframeWithRelativeStartTime(0.5, 0.5, [&] { view->setHidden(false); });
      },
      [&](bool) { ends.push_back("keyframes"); });

  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->center(), (ui::Point{10, 10}));
  EXPECT_EQ(view->tag(), 7);
  EXPECT_TRUE(ends.empty()) << "nothing ends during the call";
  runPending();  // no clock time is needed, however long the animations
  EXPECT_EQ(ends, (std::vector<std::string>{"long", "delayed", "spring", "keyframes", "nested"}));

  const auto& log = ui::Animations::log();
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[1].kind, "animate");
  EXPECT_EQ(log[1].delay, 1.0);
  EXPECT_EQ(log[2].kind, "spring");
  EXPECT_EQ(log[2].damping, 1.0);
  EXPECT_EQ(log[2].velocity, 0.3);
  EXPECT_EQ(log[4].kind, "keyframe");
  EXPECT_EQ(log[5].delay, 0.75) << "a keyframe's start in seconds";
}

TEST_F(AnimationTest, LayerAnimationsStayUntilTheirEndUnlessKept) {
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 40});
  auto shake = std::make_shared<ui::KeyframeAnimation>("position.x");
  shake->values = {0, 15, -15, 30, 0};
  shake->additive = true;
  std::vector<bool> stops;
  shake->didStop = [&](ui::LayerAnimation&, bool finished) { stops.push_back(finished); };
  auto fade = std::make_shared<ui::TransitionAnimation>();
  fade->removedOnCompletion = false;
  view->layer().addAnimation(shake, "shake");
  view->layer().addAnimation(fade);
  EXPECT_EQ(view->layer().animationForKey("shake"), shake);
  EXPECT_EQ(view->center(), (ui::Point{50, 20})) << "a layer animation moves nothing";
  runPending();
  EXPECT_EQ(stops, std::vector<bool>{true});
  EXPECT_EQ(view->layer().animationForKey("shake"), nullptr);
  EXPECT_EQ(view->layer().animationKeys().size(), 1u) << "kept: not removed on completion";
  EXPECT_EQ(view->layer().addedAnimations().size(), 2u);
}

TEST_F(AnimationTest, AHoldKeepsCompletionsUntilItIsReleasedThenRunsThemInOrder) {
  std::vector<int> ends;
  ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(1); });
  {
    ui::Animations::Hold hold;
    ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(2); });
    ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(3); });
    runPending();
    EXPECT_EQ(ends, std::vector<int>{1});
    hold.release();
    ui::View::animate(0.2, nullptr, [&](bool) { ends.push_back(4); });
  }
  runPending();
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AnimationTest, TransitionFromViewPutsTheNewViewInPlaceOfTheOld) {
  auto parent = std::make_shared<ui::View>();
  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::View>();
  auto c = std::make_shared<ui::View>();
  parent->addSubview(a);
  parent->addSubview(c);
  bool done = false;
  ui::View::transitionFromView(a, b, 0.3, ui::AnimationOption::TransitionCrossDissolve, [&](bool) { done = true; });
  ASSERT_EQ(parent->subviews().size(), 2u);
  EXPECT_EQ(parent->subviews()[0], b);
  EXPECT_FALSE(a->superview());
  runPending();
  EXPECT_TRUE(done);
}

}  // namespace
