/*
 * Slides a presented screen in from the right and a dismissed one back out, each by one screen
 * width. The context is held by the completion blocks and completed when the animation ends, or at
 * once as failed when a needed view is absent or `type` is neither direction. A completed
 * dismissal also updates the GlobalCoordinator.
 */
#include "foundation/app/ModalPushPopTransitionAnimation.h"

#include "foundation/app/GlobalCoordinator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace vorn {

double ModalPushPopTransitionAnimation::transitionDuration(ui::TransitionContext&) { return 0.25; }

void ModalPushPopTransitionAnimation::animateTransition(ui::TransitionContext& transitionContext) {
  auto context = transitionContext.shared_from_this();
  auto container = context->containerView();
  const double width = ui::screenWidth();
  const double duration = transitionDuration(*context);
  if (type == kPresent) {
    auto to = context->viewForKey(ui::TransitionKey::To);
    auto from = context->viewForKey(ui::TransitionKey::From);
    auto toController = context->viewControllerForKey(ui::TransitionKey::To);
    if (!to || !toController || !container) {
      context->completeTransition(false);
      return;
    }
    // Inserting above `from` works only if it is a child of this container; otherwise the new view
    // goes on top.
    if (from && from->superview() == container) {
      container->insertSubviewAbove(to, from.get());
    } else {
      container->addSubview(to);
    }
    const auto final = context->finalFrameForViewController(*toController);
    // With a width of 400 and a final x of 0, the view starts at x 400, just off the right edge.
    to->setFrame(final.offsetBy(width, 0));
    ui::View::animateWithDuration(
        duration, [to, final] { to->setFrame(final); },
        [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
    return;
  }
  if (type != kDismiss) {
    context->completeTransition(false);
    return;
  }
  auto from = context->viewForKey(ui::TransitionKey::From);
  if (!from) {
    context->completeTransition(false);
    return;
  }
  const auto start = from->frame();
  ui::View::animateWithDuration(
      duration, [from, start, width] { from->setFrame(start.offsetBy(width, 0)); },
      [context](bool) {
        // Outcome and screen beneath are read while the transition is still open, before
        // completing it.
        const bool completed = !context->transitionWasCancelled();
        auto beneath = context->viewControllerForKey(ui::TransitionKey::To);
        context->completeTransition(completed);
        // A cancelled dismissal leaves the current controller as it was.
        if (completed && beneath) GlobalCoordinator::sharedInstance()->setCurrentController(beneath);
      });
}

}  // namespace vorn
