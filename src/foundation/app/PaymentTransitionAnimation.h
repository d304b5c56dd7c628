#pragma once

#include "foundation/app/BaseAnimationController.h"

namespace vorn {

// The slide-up presentation of the payment screen and of the buyer identity check: the new
// screen rises from one container height below into place over the screen that stays behind
// it, and sinks by the container height when dismissed, 0.25 s each. After a dismissal the
// screen that comes back into view is the coordinator's current screen. Main run loop only.
class PaymentTransitionAnimation : public BaseAnimationController {
 public:
  // 0.25 s for presenting and dismissing; the base's 0.5 s for any other type.
  double transitionDuration(ui::TransitionContext& transitionContext) override;
  void animateTransition(ui::TransitionContext& transitionContext) override;
  void animationEnded(bool transitionCompleted) override;
};

}  // namespace vorn
