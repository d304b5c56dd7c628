/*
 * Flips on or off when touches end while enabled, before ValueChanged goes out; an empty frame
 * keeps its origin and becomes 51 by 31.
 */
#include "platform/ui/Switch.h"

namespace ui {

Switch::Switch(const Rect& frame) : Control(frame.isEmpty() ? Rect{frame.origin, {51, 31}} : frame) {}

void Switch::touchesEnded(const std::vector<Touch>& touches) {
  if (!isEnabled()) return;
  on_ = !on_;
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  Control::touchesEnded(touches);
}

void Switch::describe(ViewDescription& d) const {
  Control::describe(d);
  d.kind = "Switch";
  d.flags.insert(d.flags.begin(), on_ ? "on" : "off");
}

}  // namespace ui
