#pragma once

#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

// Shared layer animations.
class AnimationFactory {
 public:
  // A horizontal shake of 1.5 s for a wrong entry: +15, -15, +30 points from the layer's place
  // and back (additive "position.x"), eased in and out; removed when it ends. Add it to the
  // layer of the view to shake.
  static std::shared_ptr<ui::KeyframeAnimation> shakeAnimation();
};

}  // namespace vorn
