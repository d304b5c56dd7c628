#include "platform/ui/TextView.h"

#include <limits>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

namespace {

void postAbout(const char* name, TextView& view) {
  platform::NotificationCenter::defaultCenter().post(name, platform::Value(), view.weak_from_this().lock());
}

}  // namespace

TextView::TextView(const Rect& frame) : ScrollView(frame) { fitContentToText(); }

void TextView::setText(const std::string& text) {
  text_ = text;
  fitContentToText();
}

void TextView::setFont(const Font& font) {
  font_ = font;
  fitContentToText();
}

void TextView::fitContentToText() { setContentSize({bounds().width(), contentHeight()}); }

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // A new width wraps the text anew.
  fitContentToText();
}

double TextView::contentHeight() const {
  const double width = bounds().width() - 2 * kLinePadding;
  // An empty text is as high as one line.
  const double text = text_.empty() ? TextMetrics::lineHeight(font_)
                                    : TextMetrics::boundingSize(text_, font_, Size{width > 0 ? width : 1,
                                                                                   std::numeric_limits<double>::max()})
                                          .height;
  return text + 2 * kTextInset;
}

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
  postAbout(kTextViewTextDidBeginEditingNotification, *this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (isFirstResponder()) {
    Keyboard::setFirstResponder(nullptr);
    Keyboard::hide();
    postAbout(kTextViewTextDidEndEditingNotification, *this);
  }
  return true;
}

bool TextView::typeText(const std::string& text, std::string* error) {
  if (!isFirstResponder()) {
    if (error) *error = "the text view is not being edited";
    return false;
  }
  text_ += text;
  changedByUser();
  return true;
}

bool TextView::deleteAll(std::string* error) {
  if (!isFirstResponder()) {
    if (error) *error = "the text view is not being edited";
    return false;
  }
  if (text_.empty()) return true;
  text_.clear();
  changedByUser();
  return true;
}

void TextView::changedByUser() {
  fitContentToText();
  postAbout(kTextViewTextDidChangeNotification, *this);
}

void TextView::touchesEnded(const std::vector<Touch>& touches) {
  becomeFirstResponder();
  ScrollView::touchesEnded(touches);
}

void TextView::describe(ViewDescription& d) const {
  ScrollView::describe(d);
  d.kind = "TextView";
  d.text = text_;
  if (isFirstResponder()) d.flags.push_back("editing");
}

}  // namespace ui
