/*
 * Tests custom screen transitions, where a hand-written slide presents, dismisses or pops a
 * screen, run by the clock or by a finger. One delegate object serves modal and navigation changes
 * alike: it sets the slide's direction, hands it out, and adds the swipe object only while a pan
 * is under way. The pan starts the dismissal or pop, feeds it progress, then finishes or cancels
 * it. Screens and animator write to one shared log, so the tests can check the order of calls
 * across them. Time moves on by hand, through the clock or runPending, and take empties the log
 * between checks.
 */
#include <gtest/gtest.h>

#include "Recording.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using vorn::test::CallLog;
using vorn::test::RecordingScreen;

// Slides the presented screen in from the right and out to the right, as a push looks.
class SlideAnimation : public ui::ViewControllerAnimatedTransitioning {
 public:
  // Set by the delegate whenever it hands this object out, since one instance serves successive
  // transitions. Only 0 slides in; 1 and 3 both slide out, and 3 also puts the screen beneath in
  // place.
  int type = 0;  // 0 present, 1 dismiss, 3 pop
  // May be null: both places that write to it check first.
  std::shared_ptr<CallLog> log;
  // The same 0.25 seconds stands in both animations below and in the tests' clock steps, so a new
  // length has to be changed in all of them.
  double transitionDuration(ui::TransitionContext&) override { return 0.25; }
  void animateTransition(ui::TransitionContext& context) override {
    const double width = ui::Screen::mainScreen().bounds().width();
    // Held by the completion closures, so that the context still exists when the animation ends.
    auto ctx = context.shared_from_this();
    if (type == 0) {
      auto to = context.viewForKey(ui::TransitionKey::To);
      const auto final = context.finalFrameForViewController(*context.viewControllerForKey(ui::TransitionKey::To));
      context.containerView()->addSubview(to);
      // The start position is set outside the animation and so applies at once; the animated
      // change then runs from there, x 320 to 0 on a screen 320 points wide.
      to->setFrame(final.offsetBy(width, 0));
      ui::View::animateWithDuration(
          0.25, [to, final] { to->setFrame(final); }, [ctx](bool) { ctx->completeTransition(true); });
    } else {
      auto from = context.viewForKey(ui::TransitionKey::From);
      // A pop has to put the returning screen into the container, below the leaving one, so that
      // the slide uncovers it. In a dismissal the presenter has stayed on screen all along.
      if (type == 3) context.containerView()->insertSubviewBelow(context.viewForKey(ui::TransitionKey::To), from.get());
      const auto start = from->frame();
      ui::View::animateWithDuration(
          0.25, [from, start, width] { from->setFrame(start.offsetBy(width, 0)); },
          [ctx, log = log](bool) {
            // Logged before the context completes, so it precedes "ended" when the animation
            // itself ends the step. The closure captures the log pointer, not this object.
            if (log) log->add(ctx->transitionWasCancelled() ? "cancelled" : "finished");
            // A cancelled swipe still reaches this completion; passing false has the old screen
            // kept instead of removed.
            ctx->completeTransition(!ctx->transitionWasCancelled());
          });
    }
  }
  // Runs as the context completes, ahead of the appearance calls that close the step, as the
  // expected logs show.
  void animationEnded(bool completed) override {
    if (log) log->add(completed ? "ended" : "ended cancelled");
  }
};

// Swipe to go back: a pan from the left part of the screen dismisses (or pops) interactively.
class SwipeBack : public ui::PercentDrivenInteractiveTransition,
                  public ui::GestureRecognizerDelegate,
                  public std::enable_shared_from_this<SwipeBack> {
 public:
  // True from the start of a pan until it ends. The delegate hands out this object only in that
  // span, so a transition started in code keeps its own timing.
  bool interacting = false;
  bool shouldComplete = false;
  // The controller whose view carries the pan, which in the dismissal tests is the presented
  // screen itself. It is weak because this object outlives that screen: a strong pointer would
  // keep B alive and "B.destroyed" would not be logged.
  std::weak_ptr<ui::ViewController> presentingVC;

  // Call it on an object already owned by a shared_ptr, because shared_from_this needs an owner.
  void wireToViewController(const std::shared_ptr<ui::ViewController>& controller) {
    presentingVC = controller;
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(this, &SwipeBack::handleGesture);
    pan->setDelegate(shared_from_this());
    controller->view()->addGestureRecognizer(pan);
  }
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& r) override {
    auto view = r.view();
    // Measured in the parent's coordinates. With a parent 320 wide the limit is 320 / 2 - 60 =
    // 100, so a touch at x 20 begins and one at 150 does not.
    return r.locationInView(view->superview().get()).x < view->superview()->bounds().width() / 2 - 60;
  }
  void handleGesture(ui::GestureRecognizer& r) {
    // The cast holds because wireToViewController attaches this handler to a pan recognizer.
    auto& pan = static_cast<ui::PanGestureRecognizer&>(r);
    auto parent = r.view()->superview();
    switch (pan.state()) {
      case ui::GestureRecognizerState::Began:
        // Set before the pop or dismissal is asked for, because the delegate reads it to decide
        // whether the finger drives the step. Set later, the step would run as a plain timed
        // animation.
        interacting = true;
        // A navigation controller with a screen to go back to pops; one showing just its root is
        // dismissed, like other controllers.
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presentingVC.lock());
            nav && nav->viewControllers().size() >= 2) {
          nav->popViewControllerAnimated(true);
        } else if (auto vc = presentingVC.lock()) {
          vc->dismissViewControllerAnimated(true);
        }
        break;
      case ui::GestureRecognizerState::Changed: {
        // Clamped, so a drag left of the start counts as 0 and one past 320 points as 1. A drag of
        // 128 gives 0.4, one of 200 gives 0.625.
        double progress = std::clamp(pan.translationInView(parent.get()).x / 320.0, 0.0, 1.0);
        // Worked out anew on each move, so dragging back to half or less withdraws the decision to
        // finish.
        shouldComplete = progress > 0.5;
        updateInteractiveTransition(progress);
        break;
      }
      // Takes every state but Began and Changed. A gesture that was itself cancelled cancels the
      // transition however far it had come.
      default:
        interacting = false;
        // A slow move back left is tolerated: at progress 0.625, a speed of -50 finishes and -150
        // cancels.
        if (shouldComplete && pan.velocityInView(parent.get()).x >= -100 &&
            pan.state() != ui::GestureRecognizerState::Cancelled) {
          finishInteractiveTransition();
        } else {
          cancelInteractiveTransition();
        }
    }
  }
};

class Transitions : public ui::ViewControllerTransitioningDelegate, public ui::NavigationControllerDelegate {
 public:
  std::shared_ptr<SlideAnimation> animation = std::make_shared<SlideAnimation>();
  // Null until a test sets it; transitions then run by the clock alone.
  std::shared_ptr<SwipeBack> interaction;
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      ui::ViewController&, ui::ViewController&, ui::ViewController&) override {
    animation->type = 0;
    return animation;
  }
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      ui::ViewController&) override {
    animation->type = 1;
    return animation;
  }
  std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
      const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) override {
    return interaction && interaction->interacting ? interaction : nullptr;
  }
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForOperation(
      ui::NavigationController&, ui::NavigationControllerOperation op, ui::ViewController&,
      ui::ViewController&) override {
    // A push gets no custom animator from here.
    if (op != ui::NavigationControllerOperation::Pop) return nullptr;
    animation->type = 3;
    return animation;
  }
  std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForAnimationController(
      ui::NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) override {
    return interaction && interaction->interacting ? interaction : nullptr;
  }
};

class TransitionTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    log = std::make_shared<CallLog>();
    root = std::make_shared<RecordingScreen>("A", log);
    window = ui::Window::makeKeyWindowWithRoot(root);
    transitions = std::make_shared<Transitions>();
    // The animator shares the screens' log, so its entries fall in order among their appearance
    // calls.
    transitions->animation->log = log;
    runPending();
    // Drops what starting up logged, so a test begins with an empty log.
    log->take();
  }
  // Presents B with the slide and lets it finish.
  std::shared_ptr<RecordingScreen> presentB() {
    auto b = std::make_shared<RecordingScreen>("B", log);
    b->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
    b->setTransitioningDelegate(transitions);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(root->presentViewController(b, true, [this] { log->add("presented"); }));
    clock().advance(0.25);
    log->take();
    return b;
  }
  std::shared_ptr<CallLog> log;
  std::shared_ptr<RecordingScreen> root;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<Transitions> transitions;
};

TEST_F(TransitionTest, ACustomPresentationAppearsWhenItsAnimatorCompletes) {
  auto b = std::make_shared<RecordingScreen>("B", log);
  b->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  b->setTransitioningDelegate(transitions);
  ASSERT_TRUE(root->presentViewController(b, true, [this] { log->add("presented"); }));
  EXPECT_EQ(log->take(), (std::vector<std::string>{"B.viewDidLoad", "B.viewWillAppear"}))
      << "a custom presentation leaves the presenter on screen: it gets no appearance calls";
  auto container = b->view()->superview();
  ASSERT_TRUE(std::dynamic_pointer_cast<ui::TransitionContainerView>(container));
  EXPECT_EQ(b->view()->frame().x(), 0) << "the animation's changes apply at once";
  EXPECT_EQ(b->view()->presentation().frame().x(), 320) << "what shows starts off the right edge";
  runPending();
  EXPECT_TRUE(log->take().empty()) << "the animator completes when its animation ends";
  clock().advance(0.125);
  // Half of the 0.25 seconds has passed, so half of the 320 points is left.
  EXPECT_EQ(b->view()->presentation().frame().x(), 160);
  clock().advance(0.125);
  EXPECT_EQ(log->take(), (std::vector<std::string>{"ended", "B.viewDidAppear", "presented"}));
  EXPECT_EQ(root->presentedViewController(), b);
  EXPECT_EQ(ui::Renderer::renderLines().front(), "screen: RecordingScreen");
  EXPECT_EQ(ui::CurrentScreen::capture().controller, b);
}

// Steps under way end at once as their animations would end them, so that what the screen shows
// can be replaced at once: a presentation stands presented, a dismissal is done; the animations'
// own ends, later, change nothing.
TEST_F(TransitionTest, StepsUnderWayFinishAtOnceWhenAsked) {
  auto b = std::make_shared<RecordingScreen>("B", log);
  b->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  b->setTransitioningDelegate(transitions);
  ASSERT_TRUE(root->presentViewController(b, true, [this] { log->add("presented"); }));
  clock().advance(0.1);
  log->take();
  ui::TransitionContext::finishAllUnderWay();
  runPending();
  EXPECT_EQ(log->take(), (std::vector<std::string>{"ended", "B.viewDidAppear", "presented"}));
  EXPECT_FALSE(b->isBeingPresented());
  ASSERT_EQ(root->presentedViewController(), b);

  root->dismissViewControllerAnimated(true, [this] { log->add("dismissed"); });
  clock().advance(0.1);
  ASSERT_TRUE(b->isBeingDismissed());
  // The log below also shows that this call did nothing: it holds a single viewWillDisappear.
  root->dismissViewControllerAnimated(false);
  EXPECT_EQ(root->presentedViewController(), b) << "a dismissal under way refuses another";
  ui::TransitionContext::finishAllUnderWay();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_FALSE(b->view()->window());
  clock().advance(0.25);  // the animation's own end, which finds the step done
  runPending();
  // "finished" comes last here, unlike after a swipe: the animation's completion writes it, and
  // that runs only after finishAllUnderWay has completed the context.
  EXPECT_EQ(log->take(),
            (std::vector<std::string>{"B.viewWillDisappear", "ended", "B.viewDidDisappear", "dismissed", "finished"}));
  EXPECT_TRUE(root->presentViewController(std::make_shared<RecordingScreen>("C", log), false)) << "free to present";
}

TEST_F(TransitionTest, AnInteractiveDismissalThatIsCancelledPutsTheScreenBack) {
  auto b = presentB();
  transitions->interaction = std::make_shared<SwipeBack>();
  transitions->interaction->wireToViewController(b);
  const auto frame = b->view()->frame();

  // Released at 40% of the width: cancelled.
  ASSERT_TRUE(b->view()->drag({128, 0}, ui::Point{300, 0}, ui::Point{20, 300}));
  // The frame is already back, but the calls that undo the disappearance wait for runPending.
  EXPECT_EQ(log->take(), std::vector<std::string>{"B.viewWillDisappear"});
  EXPECT_EQ(b->view()->frame(), frame) << "put back as it was";
  runPending();
  EXPECT_EQ(log->take(),
            (std::vector<std::string>{"cancelled", "ended cancelled", "B.viewWillAppear", "B.viewDidAppear"}));
  EXPECT_EQ(root->presentedViewController(), b);
  EXPECT_FALSE(b->isBeingDismissed());

  // A pan that starts right of the middle minus 60 points does not begin.
  EXPECT_FALSE(b->view()->drag({200, 0}, ui::Point{300, 0}, ui::Point{150, 300}));
  EXPECT_TRUE(log->take().empty());
}

// Both drags cover 200 of 320 points, progress 0.625, so only the release speed decides between
// them.
TEST_F(TransitionTest, AnInteractiveDismissalPastHalfwayFinishesUnlessFlickedBack) {
  auto b = presentB();
  transitions->interaction = std::make_shared<SwipeBack>();
  transitions->interaction->wireToViewController(b);

  // Past halfway but flicked back left faster than 100 points a second: cancelled.
  ASSERT_TRUE(b->view()->drag({200, 0}, ui::Point{-150, 0}, ui::Point{20, 300}));
  runPending();
  EXPECT_EQ(root->presentedViewController(), b);
  log->take();

  ASSERT_TRUE(b->view()->drag({200, 0}, ui::Point{-50, 0}, ui::Point{20, 300}));
  EXPECT_EQ(transitions->interaction->percentComplete(), 1);
  std::weak_ptr<RecordingScreen> weak = b;
  // The test gives up its own reference, so the screen is destroyed once the finished dismissal
  // lets go of it.
  b.reset();
  runPending();
  EXPECT_EQ(log->take(), (std::vector<std::string>{"B.viewWillDisappear", "finished", "ended", "B.viewDidDisappear",
                                                   "B.destroyed"}));
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(root->presentedViewController());
  EXPECT_EQ(ui::Renderer::renderLines().size(), 2u) << "the container left with the screen";
}

TEST_F(TransitionTest, ACustomPopCancelledKeepsTheStack) {
  auto first = std::make_shared<RecordingScreen>("N1", log);
  auto second = std::make_shared<RecordingScreen>("N2", log);
  auto nav = ui::NavigationController::withRoot(first);
  nav->setDelegate(transitions);
  window->setRootViewController(nav);
  nav->pushViewController(second, false);
  runPending();
  transitions->interaction = std::make_shared<SwipeBack>();
  // The pan sits on the navigation controller's view, so the handler finds two screens on the
  // stack and pops.
  transitions->interaction->wireToViewController(nav);
  log->take();

  ASSERT_TRUE(nav->view()->drag({100, 0}, ui::Point{100, 0}, ui::Point{20, 300}));
  // Unlike the presenter in a custom presentation, the screen beneath was off screen, so it gets
  // viewWillAppear.
  EXPECT_EQ(log->take(), (std::vector<std::string>{"N2.viewWillDisappear", "N1.viewWillAppear"}));
  EXPECT_FALSE(nav->pushViewController(std::make_shared<ui::ViewController>(), false)) << "not during a transition";
  runPending();
  // Both screens are told of the reversal: each gets the opposite "will" call before either gets
  // its "did" call.
  EXPECT_EQ(log->take(), (std::vector<std::string>{"cancelled", "ended cancelled", "N1.viewWillDisappear",
                                                   "N2.viewWillAppear", "N1.viewDidDisappear", "N2.viewDidAppear"}));
  EXPECT_EQ(nav->topViewController(), second);
  EXPECT_EQ(second->view()->superview(), nav->view());
  EXPECT_FALSE(first->view()->superview()) << "the screen beneath is off the screen again";

  // 250 / 320 is about 0.78, past halfway, so this pop finishes; it also shows that the cancelled
  // one left the stack free to pop again.
  ASSERT_TRUE(nav->view()->drag({250, 0}, ui::Point{100, 0}, ui::Point{20, 300}));
  runPending();
  EXPECT_EQ(nav->topViewController(), first);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
