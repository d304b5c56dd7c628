/*
 * Answers the platform's questions about custom transitions from the two objects given to
 * setTransitionClass. For a presentation or dismissal it sets the shared animation's `type` just
 * before handing it out, so `type` describes the latest transition asked about. With no animation
 * set, the answers are null.
 */
#include "foundation/app/TransitioningDelegate.h"

namespace vorn {

// Replaces both objects together; a null interaction leaves dismissals and pops without a gesture.
void TransitioningDelegate::setTransitionClass(const std::shared_ptr<BaseAnimationController>& transition,
                                               const std::shared_ptr<BaseInteractiveTransition>& interaction) {
  baseAnimationController = transition;
  interactionController = interaction;
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
TransitioningDelegate::animationControllerForPresentedController(ui::ViewController&, ui::ViewController&,
                                                                 ui::ViewController&) {
  if (baseAnimationController) baseAnimationController->type = BaseAnimationController::kPresent;
  return baseAnimationController;
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
TransitioningDelegate::animationControllerForDismissedController(ui::ViewController&) {
  if (baseAnimationController) baseAnimationController->type = BaseAnimationController::kDismiss;
  return baseAnimationController;
}

std::shared_ptr<ui::ViewControllerInteractiveTransitioning> TransitioningDelegate::interactionControllerForDismissal(
    const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) {
  // Offered only during the gesture: a dismissal started by a button has no finger to report
  // progress, so it must run on its own.
  if (interactionController && interactionController->interacting) return interactionController;
  return nullptr;
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> TransitioningDelegate::animationControllerForOperation(
    ui::NavigationController&, ui::NavigationControllerOperation operation, ui::ViewController&, ui::ViewController&) {
  if (!baseAnimationController) return nullptr;
  return baseAnimationController->animationControllerForNavitionOperation(operation);
}

std::shared_ptr<ui::ViewControllerInteractiveTransitioning>
TransitioningDelegate::interactionControllerForAnimationController(
    ui::NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>& animator) {
  // Shares the dismissal's rule, which looks only at `interacting` and ignores the animator.
  return interactionControllerForDismissal(animator);
}

}  // namespace vorn
