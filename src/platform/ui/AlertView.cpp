/*
 * Builds an alert's buttons, passes the base class's notifications on to the delegate and writes
 * the line the renderer prints. show() hands the alert to the base's stack, and the base calls
 * back through the notify methods as the alert comes and goes. The delegate is held weakly, so an
 * alert that outlives it still works and merely tells no one.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/AlertLayout.h"
#include "platform/ui/ViewController.h"

namespace ui {

AlertView::AlertView(const std::string& title, const std::string& message,
                     const std::shared_ptr<AlertViewDelegate>& delegate, const std::string& cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : message_(message), delegate_(delegate) {
  setTitle(title);
  // Added first so that it gets index 0: a cancel title and one other give 0 and 1. With an empty
  // title cancelIndex_ stays -1 and the others start at 0.
  if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
  for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
}

std::shared_ptr<AlertView> AlertView::make(const std::string& title, const std::string& message,
                                           const std::shared_ptr<AlertViewDelegate>& delegate,
                                           const std::string& cancelButtonTitle,
                                           const std::vector<std::string>& otherButtonTitles) {
  return std::make_shared<AlertView>(title, message, delegate, cancelButtonTitle, otherButtonTitles);
}

int AlertView::firstOtherButtonIndex() const {
  // Searched, since setCancelButtonIndex() may name any button. Cancel at 0 of two gives 1;
  // without a cancel button the answer is 0.
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i != cancelIndex_) return i;
  }
  return -1;
}

void AlertView::show() { showOnStack(); }

std::shared_ptr<const View> AlertView::raisedBy() const { return viewOfDelegate(delegate()); }

void AlertView::notifyWillPresent() {
  // The locked pointer keeps the delegate alive until its call returns.
  if (auto d = delegate_.lock()) d->willPresentAlertView(*this);
}
void AlertView::notifyDidPresent() {
  if (auto d = delegate_.lock()) d->didPresentAlertView(*this);
}
void AlertView::notifyClicked(int index) {
  if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
}
void AlertView::notifyWillDismiss(int index) {
  if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
}
void AlertView::notifyDidDismiss(int index) {
  if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

std::string AlertView::renderLine() const {
  std::string line = "alert: " + quoted(title()) + " " + quoted(message_);
  for (const auto& b : buttons_) line += " [" + oneLine(b) + "]";
  // Where a text too long for the screen stands as it scrolls.
  if (const auto note = AlertLayout::of(*this).scrollNote(); !note.empty()) line += " " + note;
  return line;
}

void AlertView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "AlertView";
  d.line = renderLine();
  d.showSubviews = false;
}

}  // namespace ui
