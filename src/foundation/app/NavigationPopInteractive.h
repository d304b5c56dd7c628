#pragma once

#include <memory>

#include "foundation/app/BaseInteractiveTransition.h"
#include "platform/ui/Gesture.h"

namespace vorn {

// Swipe to go back: a pan that starts in the left part of the screen (left of the middle minus
// 60 points) pops the top screen of a navigation controller, or dismisses a presented screen,
// following the finger. Released past half the screen's width it finishes, unless flicked back
// left faster than 100 points a second; otherwise the screen springs back. The pan lives on the
// controller's view; the controller is held weakly.
class NavigationPopInteractive : public BaseInteractiveTransition,
                                 public ui::GestureRecognizerDelegate,
                                 public std::enable_shared_from_this<NavigationPopInteractive> {
 public:
  std::weak_ptr<ui::ViewController> presentingVC;
  bool shouldComplete = false;

  void wireToViewController(const std::shared_ptr<ui::ViewController>& controller) override;
  void prepareGestureRecognizerInView(const std::shared_ptr<ui::View>& view);
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& gestureRecognizer) override;
  void handleGesture(ui::GestureRecognizer& gestureRecognizer);
  // The rest runs at a speed that matches what is left.
  double completionSpeed() const override;

 private:
  static bool startsInLeftPart(ui::GestureRecognizer& gestureRecognizer);
};

}  // namespace vorn
