#pragma once

#include <memory>

#include "foundation/app/BaseAnimationController.h"
#include "foundation/app/BaseInteractiveTransition.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace vorn {

// Hands the platform one animation object for custom presentations, dismissals and navigation
// steps, and one interaction object while its gesture drives a dismissal or a pop. The same
// animation serves a presentation and the later dismissal (its `type` is switched each time).
// The platform holds transitioning delegates weakly: the owner (the coordinator, a screen)
// keeps it.
class TransitioningDelegate : public ui::ViewControllerTransitioningDelegate, public ui::NavigationControllerDelegate {
 public:
  std::shared_ptr<BaseAnimationController> baseAnimationController;
  std::shared_ptr<BaseInteractiveTransition> interactionController;

  void setTransitionClass(const std::shared_ptr<BaseAnimationController>& transition,
                          const std::shared_ptr<BaseInteractiveTransition>& interaction);

  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      ui::ViewController& presented, ui::ViewController& presenting, ui::ViewController& source) override;
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      ui::ViewController& dismissed) override;
  // Presentations are never interactive; a dismissal is while the interaction's gesture drives.
  std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
      const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>& animator) override;

  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForOperation(
      ui::NavigationController& navigationController, ui::NavigationControllerOperation operation,
      ui::ViewController& fromVC, ui::ViewController& toVC) override;
  std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionControllerForAnimationController(
      ui::NavigationController& navigationController,
      const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>& animator) override;
};

}  // namespace vorn
