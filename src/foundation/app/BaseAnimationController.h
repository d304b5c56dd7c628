#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"

namespace vorn {

// The base of the app's custom transition animations. `type` is set before each use: 0
// presentation, 1 dismissal (by TransitioningDelegate), 3 navigation pop (by the navigation
// animation itself). The base animates nothing and offers no navigation animation.
class BaseAnimationController : public ui::ViewControllerAnimatedTransitioning,
                                public std::enable_shared_from_this<BaseAnimationController> {
 public:
  static constexpr int kPresent = 0;
  static constexpr int kDismiss = 1;
  static constexpr int kPop = 3;

  int type = kPresent;

  double transitionDuration(ui::TransitionContext& transitionContext) override;
  void animateTransition(ui::TransitionContext& transitionContext) override {}
  void animationEnded(bool transitionCompleted) override {}
  // The animation for a navigation step, or none for the platform's own.
  virtual std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForNavitionOperation(
      ui::NavigationControllerOperation operation);
};

}  // namespace vorn
