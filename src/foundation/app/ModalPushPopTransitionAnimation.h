#pragma once

#include "foundation/app/BaseAnimationController.h"

namespace vorn {

// A modal presentation that looks like a push: the presented screen slides in from the right
// (0.25 s) and out to the right on dismissal, which a NavigationPopInteractive swipe can drive.
// A completed dismissal makes the screen beneath the coordinator's current screen (with the
// custom presentation style it gets no appearance call of its own); a cancelled one leaves the
// presented screen current, since it stays on screen.
class ModalPushPopTransitionAnimation : public BaseAnimationController {
 public:
  double transitionDuration(ui::TransitionContext& transitionContext) override;
  void animateTransition(ui::TransitionContext& transitionContext) override;
};

}  // namespace vorn
