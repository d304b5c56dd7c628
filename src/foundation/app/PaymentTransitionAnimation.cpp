/*
 * Moves a screen up from below the container when presenting, and down out of it for any other
 * type. If a view or controller it needs is missing, the context is told false at once; otherwise
 * it hears the outcome when the animation ends, so each path through animateTransition completes
 * the transition.
 */
#include "foundation/app/PaymentTransitionAnimation.h"

#include "foundation/app/GlobalCoordinator.h"
#include "platform/ui/ViewController.h"

namespace vorn {

double PaymentTransitionAnimation::transitionDuration(ui::TransitionContext& transitionContext) {
  if (type == kPresent || type == kDismiss) return 0.25;
  return BaseAnimationController::transitionDuration(transitionContext);
}

void PaymentTransitionAnimation::animationEnded(bool transitionCompleted) {
  BaseAnimationController::animationEnded(transitionCompleted);
}

void PaymentTransitionAnimation::animateTransition(ui::TransitionContext& transitionContext) {
  auto context = transitionContext.shared_from_this();
  auto container = context->containerView();
  if (!container) {
    context->completeTransition(false);
    return;
  }
  const double height = container->bounds().height();
  const double duration = transitionDuration(*context);

  if (type == kPresent) {
    auto to = context->viewForKey(ui::TransitionKey::To);
    auto from = context->viewForKey(ui::TransitionKey::From);
    auto toController = context->viewControllerForKey(ui::TransitionKey::To);
    if (!to || !toController) {
      context->completeTransition(false);
      return;
    }
    // A view can be placed above another only within the same container. When the departing view
    // is absent or lives elsewhere, the new one simply goes on top.
    if (from && from->superview() == container) {
      container->insertSubviewAbove(to, from.get());
    } else {
      container->addSubview(to);
    }
    const auto final = context->finalFrameForViewController(*toController);
    // The travel is the container's full height: at 800 high with a final y of 0, the slide starts
    // at 800, just below the bottom edge.
    to->setFrame(final.offsetBy(0, height));
    ui::View::animateWithDuration(
        duration, [to, final] { to->setFrame(final); },
        [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
    return;
  }

  // Any type but presenting slides the closing screen down.
  auto from = context->viewForKey(ui::TransitionKey::From);
  if (!from) {
    context->completeTransition(false);
    return;
  }
  // Closing starts from the current frame, so a screen at y 300 in a container 800 high ends at
  // 1100.
  const auto start = from->frame();
  ui::View::animateWithDuration(
      duration, [from, start, height] { from->setFrame(start.offsetBy(0, height)); },
      [context](bool) {
        // The outcome and the controller beneath are read while the transition is still open,
        // ahead of completeTransition.
        const bool completed = !context->transitionWasCancelled();
        auto beneath = context->viewControllerForKey(ui::TransitionKey::To);
        context->completeTransition(completed);
        if (beneath) GlobalCoordinator::sharedInstance()->setCurrentController(beneath);
      });
}

}  // namespace vorn
