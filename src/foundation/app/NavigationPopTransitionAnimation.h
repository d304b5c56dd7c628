#pragma once

#include "foundation/app/BaseAnimationController.h"

namespace vorn {

// A pop that slides the top screen out to the right over the screen beneath (0.25 s). It
// answers only the pop operation and animates only as a navigation animation.
class NavigationPopTransitionAnimation : public BaseAnimationController {
 public:
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForNavitionOperation(
      ui::NavigationControllerOperation operation) override;
  double transitionDuration(ui::TransitionContext& transitionContext) override;
  void animateTransition(ui::TransitionContext& transitionContext) override;
  void animationEnded(bool transitionCompleted) override;
};

}  // namespace vorn
