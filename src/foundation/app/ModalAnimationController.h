#pragma once

#include <memory>

#include "foundation/app/BaseAnimationController.h"
#include "platform/ui/Forward.h"

namespace vorn {

// A card in the middle of a dimmed screen (0.5 s): the presented view, inset by 60 points, rises
// from below on a spring while the dimming fades in, and sinks away on dismissal. A tap on the
// dimmed area around the card dismisses it.
class ModalAnimationController : public BaseAnimationController {
 public:
  // The dimming layer, made once and reused.
  std::shared_ptr<ui::View> coverView;
  // The last transition's context, held weakly: the context holds both screens, and the
  // animation lives on in its transitioning delegate, so holding the context would keep a
  // dismissed screen alive.
  std::weak_ptr<ui::TransitionContext> context;
  std::weak_ptr<ui::ViewController> modalViewController;

  double transitionDuration(ui::TransitionContext& transitionContext) override;
  void animateTransition(ui::TransitionContext& transitionContext) override;
  // The cover's tap: dismisses the card when the tap lies outside it.
  void tap(ui::GestureRecognizer& recognizer);

 private:
  void present(const std::shared_ptr<ui::TransitionContext>& context);
  void dismiss(const std::shared_ptr<ui::TransitionContext>& context);
};

}  // namespace vorn
