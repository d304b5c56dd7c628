/*
 * Supplies what a subclass inherits unless it overrides it: a half-second duration and no
 * navigation animation.
 */
#include "foundation/app/BaseAnimationController.h"

namespace vorn {

double BaseAnimationController::transitionDuration(ui::TransitionContext&) { return 0.5; }

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
BaseAnimationController::animationControllerForNavitionOperation(ui::NavigationControllerOperation) {
  return nullptr;
}

}  // namespace vorn
