// A finger on the alert or action sheet on top: a tap on a button where it shows, a swipe of the
// text (or choices) too long for the screen.
#include "platform/drive/Driver.h"

#include <cmath>
#include <optional>

#include "platform/drive/DriverInternal.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace driver {

// The title is resolved to an index once, and the layout lookup, the hit check and the final tap
// all go by that index. A failure after the swipe leaves the alert scrolled but the button
// untapped.
Result tapAlertButton(const std::string& title) {
  if (auto reached = Driver::reach({Driver::Touch::On::Alert}); !reached) return reached;
  auto alert = AlertStack::top();
  std::string error;
  const int index = alert->buttonIndexTitled(title, &error);
  if (index < 0) return Result::failure(error);
  AlertLayout layout = AlertLayout::of(*alert);
  const auto* button = layout.button(index);
  if (!button) return Result::failure("the alert " + quoted(alert->title()) + " does not show [" + title + "]");
  Result done;
  if (button->scrolls && !layout.showsWhole(button->rect, true)) {
    // The scroll is relative: if the button needs offset 120 and the layout stands at 40, it asks
    // for 80. The note reports the distance returned, and a move under half a point goes
    // unmentioned.
    const double moved = alert->scrollBy(layout.offsetShowing(button->rect) - layout.offset);
    if (std::abs(moved) >= 0.5) {
      done.note = std::string("swiped the alert ") + (moved > 0 ? "up " : "down ") + pointsText(std::abs(moved)) +
                  " to bring [" + title + "] into view";
    }
    // The button's place was measured before the scroll, so layout and button are both fetched
    // again before a point is taken from them.
    layout = AlertLayout::of(*alert);
    button = layout.button(index);
  }
  const Point at = button->rect.center();
  // Only the centre counts: a button partly cut off still passes if its centre is on the screen
  // and hits this same index.
  if (!layout.screen.contains(at) || layout.buttonAt(at) != index) {
    return Result::failure("[" + title + "] of the alert " + quoted(alert->title()) + " lies off the screen, at " +
                           toString(button->rect));
  }
  if (!alert->tapButton(index, &error)) return Result::failure(error);
  return done;
}

Result swipeAlert(const std::string& direction, double distance) {
  if (auto reached = Driver::reach({Driver::Touch::On::Alert}); !reached) return reached;
  auto alert = AlertStack::top();
  if (direction != "up" && direction != "down")
    return Result::failure("an alert's text is swiped up or down, not " + direction);
  const AlertLayout layout = AlertLayout::of(*alert);
  if (!layout.scrolls()) {
    return Result::failure("the alert " + quoted(alert->title()) + " shows all it holds: there is nothing to scroll");
  }
  // Zero or less asks for the default, two thirds of the visible height: 200 for an area 300 high.
  if (distance <= 0) distance = layout.scrollArea.height() * 2 / 3;
  // The content follows the finger: up brings up what lies below.
  alert->scrollBy(direction == "up" ? distance : -distance);
  return Result::success();
}

}  // namespace driver

}  // namespace ui
