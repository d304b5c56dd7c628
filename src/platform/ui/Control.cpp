/*
 * Turns a control's touches into calls of its registered actions and reports its state as a bit
 * mask. A tap is first checked by refusal() and then goes to View::tap(); touchesBegan() and
 * touchesEnded() send the events, and the targets whose mask matches run. touchInside_ tells
 * touchesEnded() whether the finger lifted inside.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

ControlState Control::state() const {
  ControlState s = ControlStates::Normal;
  if (!enabled_) s |= ControlStates::Disabled;
  if (selected_) s |= ControlStates::Selected;
  if (highlighted_) s |= ControlStates::Highlighted;
  return s;
}

void Control::addTarget(Action action, ControlEvents events, const void* owner) {
  if (!action || events == 0) return;
  targets_.push_back({std::move(action), events, owner});
}

void Control::removeTarget(const void* owner, ControlEvents events) {
  for (auto& t : targets_) {
    // Clears only the given bits: a target for TouchDown and TouchUpInside, 1 | 64 = 65, keeps 1
    // when 64 is removed. One left with no events is dropped below.
    if (owner == nullptr || t.owner == owner) t.events &= ~events;
  }
  std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

bool Control::hasActionsFor(ControlEvents events) const {
  return std::any_of(targets_.begin(), targets_.end(), [events](const Target& t) { return (t.events & events) != 0; });
}

ControlEvents Control::allControlEvents() const {
  ControlEvents all = 0;
  for (const auto& t : targets_) all |= t.events;
  return all;
}

void Control::sendActionsForControlEvents(ControlEvents events) {
  auto keep = weak_from_this().lock();  // an action may remove this control from its screen
  // Copy: an action may add or remove targets.
  auto targets = targets_;
  for (const auto& t : targets) {
    // A target runs once per call even when several of its events match.
    if ((t.events & events) != 0) t.action(*this);
  }
}

std::string Control::refusal() const {
  std::string why;
  if (!isVisibleOnScreen()) return "it is not shown";
  if (!enabled_) return "it is disabled";
  if (!canReceiveTouches(&why)) return why;
  return {};
}

bool Control::tap(std::string* error) {
  auto why = refusal();
  if (!why.empty()) {
    if (error) *error = (name().empty() ? className() : name()) + " takes no tap: " + why;
    return false;
  }
  touchInside_ = true;
  return View::tap(error);
}

bool Control::touchUpOutside(std::string* error) {
  auto why = refusal();
  if (!why.empty()) {
    if (error) *error = (name().empty() ? className() : name()) + " takes no touch: " + why;
    return false;
  }
  // Must be set before View::tap(), as touchesEnded() reads it to choose the event; afterwards
  // true is put back as the default.
  touchInside_ = false;
  bool ok = View::tap(error);
  touchInside_ = true;
  return ok;
}

void Control::touchesBegan(const std::vector<Touch>&) {
  if (!enabled_) return;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesEnded(const std::vector<Touch>&) {
  if (!enabled_) return;
  // Cleared before the actions run, so they see state() without the highlighted bit.
  setHighlighted(false);
  sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::describe(ViewDescription& d) const {
  View::describe(d);
  if (!enabled_) d.flags.push_back("disabled");
  if (selected_) d.flags.push_back("selected");
}

}  // namespace ui
