/*
 * Builds a sheet of buttons, puts it on the stack of alerts and passes its events on to a
 * delegate. The constructor settles the order of the buttons, showInView records where the sheet
 * belongs and shows it, and the notify methods hand each event over. The delegate and the view are
 * held weakly, so either may go before the sheet does.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/AlertLayout.h"
#include "platform/ui/ViewController.h"

namespace ui {

ActionSheet::ActionSheet(const std::string& title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : delegate_(delegate) {
  setTitle(title);
  // An empty title means no button, and the index then keeps its -1. With all three kinds and two
  // others, the destructive button is 0, the others 1 and 2, and cancel 3.
  if (!destructiveButtonTitle.empty()) destructiveIndex_ = addButtonWithTitle(destructiveButtonTitle);
  for (const auto& t : otherButtonTitles) addButtonWithTitle(t);
  if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
}

std::shared_ptr<ActionSheet> ActionSheet::make(const std::string& title,
                                               const std::shared_ptr<ActionSheetDelegate>& delegate,
                                               const std::string& cancelButtonTitle,
                                               const std::string& destructiveButtonTitle,
                                               const std::vector<std::string>& otherButtonTitles) {
  return std::make_shared<ActionSheet>(title, delegate, cancelButtonTitle, destructiveButtonTitle, otherButtonTitles);
}

// Skips the two special buttons wherever they stand; -1 when there is no other button.
int ActionSheet::firstOtherButtonIndex() const {
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i != cancelIndex_ && i != destructiveIndex_) return i;
  }
  return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
  // Stored before the sheet is shown, so that raisedBy can already answer with this view.
  shownIn_ = view;
  showOnStack();
}

std::shared_ptr<const View> ActionSheet::raisedBy() const {
  if (auto in = shownIn_.lock()) return in;
  // With no view given, or one that is gone, the delegate's own view stands in.
  return viewOfDelegate(delegate());
}

void ActionSheet::notifyWillPresent() {
  // The locked pointer keeps the delegate alive during the call; when it is gone the event is
  // dropped.
  if (auto d = delegate_.lock()) d->willPresentActionSheet(*this);
}
void ActionSheet::notifyDidPresent() {
  if (auto d = delegate_.lock()) d->didPresentActionSheet(*this);
}
void ActionSheet::notifyClicked(int index) {
  if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
}
void ActionSheet::notifyWillDismiss(int index) {
  if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
}
void ActionSheet::notifyDidDismiss(int index) {
  if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

std::string ActionSheet::renderLine() const {
  std::string line = "sheet: " + quoted(title());
  for (const auto& b : buttons_) line += " [" + oneLine(b) + "]";
  // Where a text too long for the screen stands as it scrolls.
  if (const auto note = AlertLayout::of(*this).scrollNote(); !note.empty()) line += " " + note;
  return line;
}

void ActionSheet::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "ActionSheet";
  d.line = renderLine();
  // The line already names the title and the buttons, so the subviews would only repeat them.
  d.showSubviews = false;
}

}  // namespace ui
