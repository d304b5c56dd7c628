/*
 * Keeps a spinner's hidden state in step with whether it is animating; a new one starts stopped
 * and hidden, and takes no touches.
 */
#include "platform/ui/ActivityIndicator.h"

namespace ui {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::WhiteLarge ? Rect{0, 0, 37, 37} : Rect{0, 0, 20, 20}), style_(style) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // Applies to a stopped spinner at once, and false shows it; a running one stays visible until
  // stopAnimating.
  if (!animating_) setHidden(hides);
}

void ActivityIndicator::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicator::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "ActivityIndicator";
  if (animating_) d.flags.push_back("animating");
}

}  // namespace ui
