#include "platform/ui/TextView.h"

#include "platform/ui/Keyboard.h"

namespace ui {

TextView::TextView(const Rect& frame) : ScrollView(frame) {}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!editable_) return false;
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
  if (auto previous = Keyboard::firstResponder(); previous && previous.get() != this) {
    Keyboard::HandOver handOver;
    if (!previous->resignFirstResponder()) return false;
  }
  Keyboard::setFirstResponder(keep);
  Keyboard::show();
  return true;
}

bool TextView::resignFirstResponder() {
  if (isFirstResponder()) {
    Keyboard::setFirstResponder(nullptr);
    Keyboard::hide();
  }
  return true;
}

void TextView::touchesEnded(const std::vector<Touch>& touches) {
  becomeFirstResponder();
  ScrollView::touchesEnded(touches);
}

void TextView::describe(ViewDescription& d) const {
  ScrollView::describe(d);
  d.kind = "TextView";
  d.text = text_;
}

}  // namespace ui
