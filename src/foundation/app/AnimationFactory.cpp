/*
 * Builds a new animation object on each call.
 */
#include "foundation/app/AnimationFactory.h"

#include "platform/core/Date.h"
#include "platform/ui/Animation.h"

namespace vorn {

std::shared_ptr<ui::KeyframeAnimation> AnimationFactory::shakeAnimation() {
  auto shake = std::make_shared<ui::KeyframeAnimation>("position.x");
  shake->values = {0, 15, -15, 30, 0};
  // Fractions of the duration, one for each value: 0.3 of 1.5 s puts the +15 offset at 0.45 s.
  shake->keyTimes = {0, 0.3, 0.6, 0.9, 1};
  shake->additive = true;
  shake->duration = 1.5;
  shake->timingFunction = "easeInEaseOut";
  shake->beginTime = platform::Date::now().timeIntervalSince1970();
  shake->removedOnCompletion = true;
  return shake;
}

}  // namespace vorn
