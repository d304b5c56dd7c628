/*
 * Slides the popped screen off to the right, uncovering the one below. Answering a pop operation
 * records kPop in type, and both the duration and the animation depend on that value, so the
 * operation must be asked for first.
 */
#include "foundation/app/NavigationPopTransitionAnimation.h"

#include "platform/ui/Screen.h"

namespace vorn {

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
NavigationPopTransitionAnimation::animationControllerForNavitionOperation(ui::NavigationControllerOperation operation) {
  if (operation != ui::NavigationControllerOperation::Pop) return nullptr;
  type = kPop;
  return shared_from_this();
}

double NavigationPopTransitionAnimation::transitionDuration(ui::TransitionContext& transitionContext) {
  return type == kPop ? 0.25 : BaseAnimationController::transitionDuration(transitionContext);
}

void NavigationPopTransitionAnimation::animateTransition(ui::TransitionContext& transitionContext) {
  if (type != kPop) return;
  auto context = transitionContext.shared_from_this();
  auto container = context->containerView();
  auto from = context->viewForKey(ui::TransitionKey::From);
  auto to = context->viewForKey(ui::TransitionKey::To);
  if (!container || !from || !to) {
    context->completeTransition(false);
    return;
  }
  // The returning view goes beneath the leaving one; on top, it would hide the slide.
  container->insertSubviewBelow(to, from.get());
  const auto start = from->frame();
  const double width = ui::screenWidth();
  // The completion holds the context by shared pointer, which keeps it alive until the slide ends.
  // A cancelled transition is reported as false.
  ui::View::animateWithDuration(
      transitionDuration(*context), [from, start, width] { from->setFrame(start.offsetBy(width, 0)); },
      [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
}

void NavigationPopTransitionAnimation::animationEnded(bool transitionCompleted) {
  BaseAnimationController::animationEnded(transitionCompleted);
}

}  // namespace vorn
