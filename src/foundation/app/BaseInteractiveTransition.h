#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/Transition.h"

namespace vorn {

// The base of gesture-driven transitions: `interacting` is true while a gesture drives one, and
// only then does TransitioningDelegate hand the object to the platform.
class BaseInteractiveTransition : public ui::PercentDrivenInteractiveTransition {
 public:
  bool interacting = false;

  // Attaches the gesture to the controller's view; nothing in the base.
  virtual void wireToViewController(const std::shared_ptr<ui::ViewController>& controller) {}
};

}  // namespace vorn
