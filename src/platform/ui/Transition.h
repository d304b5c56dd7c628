#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace ui {

class TransitionContext;
class ViewController;
enum class ModalPresentationStyle;

enum class TransitionKey { From, To };

// An animation of a custom presentation, dismissal or navigation step (the platform's animated
// transitioning object). animateTransition puts the "to" view into the container, animates,
// and calls completeTransition on the context when done (usually from an animation's
// completion, so on a later loop turn).
class ViewControllerAnimatedTransitioning {
 public:
  virtual ~ViewControllerAnimatedTransitioning() = default;
  virtual double transitionDuration(TransitionContext& transitionContext) = 0;
  virtual void animateTransition(TransitionContext& transitionContext) = 0;
  virtual void animationEnded(bool transitionCompleted) {}
};

// Drives a transition by a gesture instead of by time.
class ViewControllerInteractiveTransitioning {
 public:
  virtual ~ViewControllerInteractiveTransitioning() = default;
  virtual void startInteractiveTransition(TransitionContext& transitionContext) = 0;
  virtual double completionSpeed() const { return 1; }
};

// The state of one transition: the container it happens in, the controllers and views on both
// sides, and how it ends. Made by the platform for each custom step; the step's appearance
// calls complete when completeTransition is called (did-appear and did-disappear on the next
// turn, then the presentation's completion). A cancelled step puts everything back as it was.
class TransitionContext : public std::enable_shared_from_this<TransitionContext> {
 public:
  struct Setup {
    std::shared_ptr<View> container;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    Rect fromInitialFrame;
    Rect fromFinalFrame;
    Rect toInitialFrame;
    Rect toFinalFrame;
    bool animated = true;
    bool interactive = false;
    ModalPresentationStyle style;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    std::function<void(bool completed)> finish;  // the platform's own end of the step
  };
  explicit TransitionContext(Setup setup);

  std::shared_ptr<View> containerView() const { return setup_.container; }
  std::shared_ptr<ViewController> viewControllerForKey(TransitionKey key) const;
  std::shared_ptr<View> viewForKey(TransitionKey key) const;
  // Empty rectangles where the platform gives none (an initial frame of an appearing view).
  Rect initialFrameForViewController(const ViewController& controller) const;
  Rect finalFrameForViewController(const ViewController& controller) const;
  bool isAnimated() const { return setup_.animated; }
  bool isInteractive() const { return setup_.interactive; }
  ModalPresentationStyle presentationStyle() const { return setup_.style; }
  bool transitionWasCancelled() const { return cancelled_; }
  double percentComplete() const { return percent_; }
  const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator() const { return setup_.animator; }

  void updateInteractiveTransition(double percentComplete);
  void finishInteractiveTransition();
  void cancelInteractiveTransition();
  // Ends the step (once; later calls do nothing). `didComplete` false puts things back.
  void completeTransition(bool didComplete);
  bool isComplete() const { return completed_; }

  // Starts the step: with the interaction controller when there is one, else the animator.
  void start(const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction);

  // Ends at once every step still under way, as its animation would have ended it (a step a
  // finger was taking back, cancelled): for an app that replaces what the screen shows at once,
  // which the platform refuses while a presentation or a dismissal is running. The animations
  // still running end later, to no effect on the steps.
  static void finishAllUnderWay();

 private:
  Setup setup_;
  bool cancelled_ = false;
  bool completed_ = false;
  double percent_ = 0;
};

// An interactive transition driven by a percentage (a pan's progress): it runs the animator at
// once, holding the animations' completions; finishing lets them run, cancelling first puts the
// views of the transition back where they were, then lets them run (the animator then sees
// transitionWasCancelled and completes with false).
class PercentDrivenInteractiveTransition : public ViewControllerInteractiveTransitioning {
 public:
  void startInteractiveTransition(TransitionContext& transitionContext) override;
  void updateInteractiveTransition(double percentComplete);
  void cancelInteractiveTransition();
  void finishInteractiveTransition();
  double percentComplete() const { return percent_; }
  double duration() const { return duration_; }
  double completionSpeed() const override { return completionSpeed_; }
  void setCompletionSpeed(double speed) { completionSpeed_ = speed; }
  bool isRunning() const { return context_ != nullptr; }

 private:
  struct Saved {
    std::shared_ptr<View> view;
    Point center;
    Rect bounds;
    double alpha;
    AffineTransform transform;
    bool hidden;
  };
  void end(bool cancel);

  std::shared_ptr<TransitionContext> context_;
  std::unique_ptr<Animations::Hold> hold_;
  std::vector<Saved> saved_;
  double percent_ = 0;
  double duration_ = 0;
  double completionSpeed_ = 1;
};

// The view that holds the views of a custom presentation on the window (the container of its
// transitions); the renderer shows the screen inside it as the screen.
class TransitionContainerView : public View {
 public:
  using View::View;
  void describe(ViewDescription& d) const override {
    View::describe(d);
    d.kind = "TransitionView";
  }
};

}  // namespace ui
