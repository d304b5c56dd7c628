/*
 * Turns a rightward pan into a pop or a dismissal that follows the finger. Wiring a controller
 * hangs the pan on its view; the delegate check lets it begin only in the left part, and
 * handleGesture then starts the navigation, feeds progress to the base transition and, on release,
 * finishes or cancels it. The Changed step leaves its verdict in shouldComplete for the release to
 * read.
 */
#include "foundation/app/NavigationPopInteractive.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace vorn {

void NavigationPopInteractive::wireToViewController(const std::shared_ptr<ui::ViewController>& controller) {
  presentingVC = controller;
  if (controller) prepareGestureRecognizerInView(controller->view());
}

void NavigationPopInteractive::prepareGestureRecognizerInView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget(this, &NavigationPopInteractive::handleGesture);
  // shared_from_this() needs this object to be held by a shared_ptr already, so wiring cannot be
  // done from a constructor.
  pan->setDelegate(shared_from_this());
  view->addGestureRecognizer(pan);
}

bool NavigationPopInteractive::startsInLeftPart(ui::GestureRecognizer& gestureRecognizer) {
  auto view = gestureRecognizer.view();
  auto parent = view ? view->superview() : nullptr;
  if (!parent) return false;
  // With a parent 390 wide the limit is 390 / 2 - 60 = 135: a touch at 134 qualifies, one at 135
  // does not.
  return gestureRecognizer.locationInView(parent.get()).x < parent->bounds().width() / 2 - 60;
}

bool NavigationPopInteractive::gestureRecognizerShouldBegin(ui::GestureRecognizer& gestureRecognizer) {
  return startsInLeftPart(gestureRecognizer);
}

void NavigationPopInteractive::handleGesture(ui::GestureRecognizer& gestureRecognizer) {
  auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gestureRecognizer);
  if (!pan) return;
  auto view = pan->view();
  auto parent = view ? view->superview() : nullptr;
  switch (pan->state()) {
    case ui::GestureRecognizerState::Began: {
      if (!startsInLeftPart(*pan)) return;
      interacting = true;
      auto controller = presentingVC.lock();
      if (!controller) return;
      auto nav = std::dynamic_pointer_cast<ui::NavigationController>(controller);
      // A stack holding just its root has nothing to pop, so it is dismissed like a plain
      // controller.
      if (nav && nav->viewControllers().size() >= 2) {
        nav->popViewControllerAnimated(true);
      } else {
        controller->dismissViewControllerAnimated(true);
      }
      return;
    }
    case ui::GestureRecognizerState::Changed: {
      const double translation = pan->translationInView(parent.get()).x;
      // The clamp holds a leftward drag at 0. On a screen 400 wide, 240 points give 0.6 and mark
      // the swipe for completion, while exactly 200 give 0.5 and do not.
      const double progress = std::clamp(translation / ui::screenWidth(), 0.0, 1.0);
      shouldComplete = progress > 0.5;
      updateInteractiveTransition(progress);
      return;
    }
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled: {
      interacting = false;
      const bool cancelled = pan->state() == ui::GestureRecognizerState::Cancelled;
      if (shouldComplete && pan->velocityInView(parent.get()).x >= -100 && !cancelled) {
        finishInteractiveTransition();
      } else {
        cancelInteractiveTransition();
      }
      return;
    }
    default:
      return;
  }
}

double NavigationPopInteractive::completionSpeed() const { return 1 - percentComplete(); }

}  // namespace vorn
