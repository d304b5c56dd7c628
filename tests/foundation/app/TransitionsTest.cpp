/*
 * Runs the presenting, dismissing and popping transitions and checks their animations, the
 * controller that ends up current and what is released afterwards. An animation object and an
 * optional interaction object go into a transitioning delegate, mostly through the coordinator;
 * the delegate hands them out when a transition starts, and pans reach the interaction object once
 * it is wired to a controller. Timed animations end when a test advances clock() by their
 * duration, while runPending() lets deferred work finish, so outcomes are read after one or the
 * other.
 */
#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "foundation/app/AnimationFactory.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/ModalAnimationController.h"
#include "foundation/app/ModalPushPopTransitionAnimation.h"
#include "foundation/app/NavigationPopInteractive.h"
#include "foundation/app/NavigationPopTransitionAnimation.h"
#include "foundation/app/TransitioningDelegate.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"

namespace vorn::test {
namespace {

class TransitionsTest : public ScreensTest {
 protected:
  std::shared_ptr<ui::ViewController> current() {
    // The coordinator's reference is weak, so this is null once the current controller is gone,
    // and asking does not prolong its life beyond the comparison.
    return GlobalCoordinator::sharedInstance()->currentController.lock();
  }
};

// The arguments of drag() read as the distance moved, the speed at release and the starting point.
// On a screen 320 points wide, a move of 128 is 40% and one of 200 is 62.5%. The swipe needs both
// enough distance and no fast flick back, so each release below changes one of these conditions.
TEST_F(TransitionsTest, APushLikePresentationSlidesInAndItsSwipeBackCanBeCancelledOrFinished) {
  auto screen = std::make_shared<ListeningScreen>();
  screen->customPushTransition = true;
  auto nav = BaseNavigationController::withRoot(screen);
  auto interaction = std::make_shared<NavigationPopInteractive>();
  auto coordinator = GlobalCoordinator::sharedInstance();
  // Has to come before the presentation, as it sets the custom style and the delegate that supply
  // the animation.
  coordinator->animationController(nav, std::make_shared<ModalPushPopTransitionAnimation>(), interaction);
  EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::Custom);
  EXPECT_EQ(nav->transitioningDelegate(), coordinator->transitionDelegate());

  ui::Animations::clearLog();
  ASSERT_TRUE(tabs->presentViewController(nav, true));
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().front().duration, 0.25);
  // The frame already holds its end position although the clock has not moved; only the 0.25
  // seconds below complete the presentation.
  EXPECT_EQ(nav->view()->frame(), (ui::Rect{0, 0, 320, 568})) << "slid in from the right";
  clock().advance(0.25);
  EXPECT_EQ(tabs->presentedViewController(), nav);
  EXPECT_EQ(current(), screen);
  auto arrow = screen->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(arrow && arrow->image());
  EXPECT_EQ(arrow->image()->name(), "backImage");
  interaction->wireToViewController(nav);

  // A pan that starts right of the middle minus 60 points (x 100 on this phone) does not begin.
  EXPECT_FALSE(nav->view()->drag({200, 0}, ui::Point{300, 0}, ui::Point{150, 300}));
  // The start at x 150 lies beyond the limit of 320 / 2 - 60 = 100, while the drags from x 20 lie
  // within it.
  EXPECT_FALSE(interaction->interacting);

  // Released at 40% of the width: cancelled; the screen stays, and stays current.
  ASSERT_TRUE(nav->view()->drag({128, 0}, ui::Point{300, 0}, ui::Point{20, 300}));
  runPending();
  EXPECT_FALSE(interaction->interacting);
  EXPECT_EQ(tabs->presentedViewController(), nav);
  EXPECT_EQ(nav->view()->frame().x(), 0) << "sprung back";
  EXPECT_EQ(current(), screen) << "the screen that stays visible is still the current one";

  // Past halfway but flicked back left faster than 100 points a second: cancelled.
  ASSERT_TRUE(nav->view()->drag({200, 0}, ui::Point{-150, 0}, ui::Point{20, 300}));
  // The distance of 62.5% alone would finish the swipe; the release speed of -150 is what turns it
  // back.
  runPending();
  EXPECT_EQ(tabs->presentedViewController(), nav);
  EXPECT_EQ(current(), screen);

  // Past halfway, slowly back: finished; the screen beneath is current, the screen is gone.
  std::weak_ptr<ListeningScreen> weak = screen;
  std::weak_ptr<BaseNavigationController> weakNav = nav;
  // From here only the presentation should hold the screen and its navigation controller.
  // `interaction` stays alive to the end of the test, so their expiry also shows that wiring a
  // controller does not make the interaction object own it.
  screen.reset();
  nav.reset();
  ASSERT_TRUE(weakNav.lock()->view()->drag({200, 0}, ui::Point{-50, 0}, ui::Point{20, 300}));
  // Progress jumps to 1 on release, before the deferred work removes the controller.
  EXPECT_EQ(interaction->percentComplete(), 1);
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_EQ(current(), tabs);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(weakNav.expired());
}

TEST_F(TransitionsTest, ThePushLikeScreensArrowDismissesByTheSameAnimation) {
  auto screen = std::make_shared<ListeningScreen>();
  screen->customPushTransition = true;
  auto nav = BaseNavigationController::withRoot(screen);
  GlobalCoordinator::sharedInstance()->animationController(nav, std::make_shared<ModalPushPopTransitionAnimation>(),
                                                           std::make_shared<NavigationPopInteractive>());
  ASSERT_TRUE(tabs->presentViewController(nav, true));
  clock().advance(0.25);
  std::weak_ptr<ListeningScreen> weak = screen;
  // The arrow is held on its own, because the screen that would give access to it is released
  // before the tap.
  auto arrow = screen->navigationItem()->leftBarButtonItem();
  screen.reset();
  nav.reset();

  auto delegate = GlobalCoordinator::sharedInstance()->transitionDelegate();
  ASSERT_TRUE(arrow->tap());
  EXPECT_EQ(delegate->baseAnimationController->type, BaseAnimationController::kDismiss);
  // With no interaction object handed out, the dismissal runs by itself on the clock instead of
  // following a finger.
  EXPECT_FALSE(delegate->interactionControllerForDismissal(delegate->baseAnimationController))
      << "no gesture drives it";
  // Deferred work alone must not end the slide; the screen is released only after the clock has
  // moved its full 0.25 seconds.
  runPending();
  EXPECT_FALSE(weak.expired()) << "until the slide out has ended";
  clock().advance(0.25);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(current(), tabs);
}

// Calls the delegate directly, with no window involved. Asking for an animation also sets its
// `type`, 0 for presenting and 1 for dismissing, so the one shared object changes its behaviour
// with the last request.
TEST_F(TransitionsTest, TheTransitioningDelegateHandsOutItsObjectsByKind) {
  TransitioningDelegate delegate;
  auto animation = std::make_shared<ModalPushPopTransitionAnimation>();
  auto interaction = std::make_shared<NavigationPopInteractive>();
  delegate.setTransitionClass(animation, interaction);
  ui::ViewController a, b;
  EXPECT_EQ(delegate.animationControllerForPresentedController(a, b, b), animation);
  EXPECT_EQ(animation->type, 0);
  EXPECT_FALSE(delegate.interactionControllerForPresentation(animation)) << "presentations are never interactive";
  EXPECT_EQ(delegate.animationControllerForDismissedController(a), animation);
  EXPECT_EQ(animation->type, 1);
  EXPECT_FALSE(delegate.interactionControllerForDismissal(animation));
  // Stands for a pan in progress. The flag alone decides whether a dismissal gets the interaction
  // object or nothing.
  interaction->interacting = true;
  EXPECT_EQ(delegate.interactionControllerForDismissal(animation), interaction);
  EXPECT_FALSE(animation->animationControllerForNavitionOperation(ui::NavigationControllerOperation::Pop))
      << "the push-like animation offers no navigation animation";

  // The rest of an interactive transition runs at a speed that matches what is left.
  interaction->updateInteractiveTransition(0.75);
  // What is left is 1 - 0.75 = 0.25.
  EXPECT_DOUBLE_EQ(interaction->completionSpeed(), 0.25);

  // The pop animation answers pops only.
  auto pop = std::make_shared<NavigationPopTransitionAnimation>();
  ui::TransitionContext::Setup setup;
  ui::TransitionContext context(setup);
  EXPECT_FALSE(pop->animationControllerForNavitionOperation(ui::NavigationControllerOperation::Push));
  // Read before the pop is requested: the duration depends on `type`, which the refused push
  // leaves alone. It is 0.5 here and 0.25 once the next call has set kPop.
  EXPECT_EQ(pop->transitionDuration(context), 0.5);
  EXPECT_EQ(pop->animationControllerForNavitionOperation(ui::NavigationControllerOperation::Pop), pop);
  EXPECT_EQ(pop->type, BaseAnimationController::kPop);
  EXPECT_EQ(pop->transitionDuration(context), 0.25);
}

TEST_F(TransitionsTest, ASwipedBackPopFinishesPastHalfwayAndIsUndoneBefore) {
  auto delegate = std::make_shared<TransitioningDelegate>();
  auto interaction = std::make_shared<NavigationPopInteractive>();
  delegate->setTransitionClass(std::make_shared<NavigationPopTransitionAnimation>(), interaction);
  // Here the navigation controller gets the delegate directly, without the coordinator, because a
  // pop is animated inside the stack.
  homeNav->setDelegate(delegate);
  auto second = std::make_shared<ListeningScreen>();
  ASSERT_TRUE(homeNav->pushViewController(second, true)) << "a push keeps the platform's animation";
  runPending();
  // Wired to the stack, not to the pushed screen, so the same pan recognition serves both drags
  // below.
  interaction->wireToViewController(homeNav);

  ASSERT_TRUE(homeNav->view()->drag({100, 0}, ui::Point{100, 0}, ui::Point{20, 300}));
  // A move of 100 of 320 points is about 31%, so the pop is undone. The next one, 250 points or
  // about 78%, goes through; both are released at the same speed to the right, which leaves the
  // distance to decide.
  runPending();
  EXPECT_EQ(homeNav->topViewController(), second);
  EXPECT_EQ(current(), second);

  ASSERT_TRUE(homeNav->view()->drag({250, 0}, ui::Point{100, 0}, ui::Point{20, 300}));
  runPending();
  EXPECT_EQ(homeNav->viewControllers().size(), 1u);
  EXPECT_EQ(current(), home);
}

// The animation object owns the dimming cover and is used for two cards in turn, which checks both
// that it forgets the first card and that it keeps its cover.
TEST_F(TransitionsTest, ACardOverADimmedScreenClosesOnATapAroundIt) {
  auto card = std::make_shared<ListeningScreen>();
  auto animation = std::make_shared<ModalAnimationController>();
  GlobalCoordinator::sharedInstance()->animationController(card, animation, nullptr);
  ui::Animations::clearLog();
  ASSERT_TRUE(tabs->presentViewController(card, true));
  // The card is inset by 60 points on each side: 320 - 120 = 200 wide and 568 - 120 = 448 high.
  // The point {160, 284} is therefore in its middle and {20, 20} outside it.
  EXPECT_EQ(card->view()->frame(), (ui::Rect{60, 60, 200, 448}));
  ASSERT_TRUE(animation->coverView);
  auto cover = animation->coverView;
  EXPECT_EQ(cover->alpha(), 1);
  EXPECT_EQ(cover->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.3));
  const auto& spring = ui::Animations::log().front();
  EXPECT_EQ(spring.kind, "spring");
  EXPECT_EQ(spring.duration, 0.5);
  EXPECT_EQ(spring.damping, 1.0);
  EXPECT_EQ(spring.velocity, 0.3);
  clock().advance(0.5);
  EXPECT_EQ(tabs->presentedViewController(), card);

  // Under the card: nothing.
  ASSERT_TRUE(cover->tapAt({160, 284}));
  // tapAt() returns true for a point under the card as well, so only the card's staying or going
  // tells the two taps apart.
  runPending();
  EXPECT_EQ(tabs->presentedViewController(), card);

  // Around it: dismissed, and nothing keeps the card alive.
  std::weak_ptr<ListeningScreen> weak = card;
  // Leaves the transition as the card's only expected holder; `animation` lives on, so an expired
  // `weak` proves that it has let go.
  card.reset();
  ASSERT_TRUE(cover->tapAt({20, 20}));
  clock().advance(0.5);
  EXPECT_FALSE(tabs->presentedViewController());
  EXPECT_FALSE(cover->superview());
  EXPECT_TRUE(weak.expired()) << "the animation does not hold the last transition's screens";

  // The cover is made once.
  auto next = std::make_shared<ListeningScreen>();
  // A new presentation with the same animation object must bring back the same cover, moved into
  // the new card's container.
  GlobalCoordinator::sharedInstance()->animationController(next, animation, nullptr);
  ASSERT_TRUE(tabs->presentViewController(next, true));
  clock().advance(0.5);
  EXPECT_EQ(animation->coverView, cover);
  EXPECT_EQ(cover->superview(), next->view()->superview());
}

TEST_F(TransitionsTest, TheShakeMovesSideToSideAndEndsWhereItStarted) {
  auto shake = AnimationFactory::shakeAnimation();
  EXPECT_EQ(shake->keyPath, "position.x");
  // These are offsets from the resting position, since the animation is additive. They swing 15
  // right, 15 left and 30 right, then end on 0 so that nothing jumps when the animation is
  // removed.
  EXPECT_EQ(shake->values, (std::vector<double>{0, 15, -15, 30, 0}));
  EXPECT_EQ(shake->keyTimes, (std::vector<double>{0, 0.3, 0.6, 0.9, 1}));
  EXPECT_TRUE(shake->additive);
  EXPECT_EQ(shake->duration, 1.5);
  EXPECT_EQ(shake->timingFunction, "easeInEaseOut");
  EXPECT_TRUE(shake->removedOnCompletion);

  // The centre lies at 20 + 280 / 2 = 160, the base of the comparisons below.
  auto field = std::make_shared<ui::View>(ui::Rect{20, 100, 280, 40});
  home->view()->addSubview(field);
  field->layer().addAnimation(shake, "shake");
  runPending();
  EXPECT_TRUE(field->layer().animationForKey("shake"));
  clock().advance(0.45);  // 0.3 of the way, eased: a little short of 15 points right
  // Without easing, 0.45 of 1.5 seconds would land exactly on the second key time, 0.3, and so on
  // 15 points. The slow start keeps the position below that, which the upper bound checks.
  EXPECT_GT(field->presentation().center.x, 160 + 5);
  EXPECT_LT(field->presentation().center.x, 160 + 15);
  EXPECT_EQ(field->frame(), (ui::Rect{20, 100, 280, 40})) << "only what shows moves";
  // Together with the 0.45 above this makes the full 1.5 seconds, at which the animation removes
  // itself.
  clock().advance(1.05);
  EXPECT_FALSE(field->layer().animationForKey("shake"));
  EXPECT_EQ(field->presentation().center.x, 160);
  EXPECT_EQ(field->frame(), (ui::Rect{20, 100, 280, 40}));
}

}  // namespace
}  // namespace vorn::test
