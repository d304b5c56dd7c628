#include "platform/ui/TextView.h"

#include <algorithm>
#include <limits>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

void postAbout(const char* name, TextView& view) {
  platform::NotificationCenter::defaultCenter().post(name, platform::Value(), view.weak_from_this().lock());
}

}  // namespace

TextView::TextView(const Rect& frame) : ScrollView(frame) { fitContentToText(); }

void TextView::setText(const std::string& text) {
  text_ = text;
  measured_.reset();
  fitContentToText();
  keepCaretInView();
}

void TextView::setFont(const Font& font) {
  font_ = font;
  measured_.reset();
  fitContentToText();
}

void TextView::fitContentToText() { setContentSize({bounds().width(), contentHeight()}); }

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // A new width wraps the text anew.
  fitContentToText();
  // A view that grew or shrank around the line being typed (an input bar that follows its text)
  // shows no room past its content and keeps that line in sight.
  if (bounds().size != laidOutSize_) {
    laidOutSize_ = bounds().size;
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    const Point offset = contentOffset();
    const Point within{std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    if (within != offset && !isDragging()) setContentOffset(within);
    keepCaretInView();
  }
}

double TextView::contentHeight() const {
  const double width = bounds().width() - 2 * kLinePadding;
  // Measured once for each text and width: every key typed asks it of the view and of the
  // screen that follows the text, and each layout pass again.
  if (measured_ && measured_->width == width) return measured_->height;
  // An empty text is as high as one line.
  const double text = text_.empty() ? TextMetrics::lineHeight(font_)
                                    : TextMetrics::boundingSize(text_, font_, Size{width > 0 ? width : 1,
                                                                                   std::numeric_limits<double>::max()})
                                          .height;
  measured_ = Size{width, text + 2 * kTextInset};
  return measured_->height;
}

Rect TextView::caretLineRect() const {
  const double line = TextMetrics::lineHeight(font_);
  return {0, contentSize().height - kTextInset - line, bounds().width(), line};
}

void TextView::keepCaretInView() {
  if (!isFirstResponder() || !isScrollEnabled()) return;
  Rect line = caretLineRect();
  line.size.height += kTextInset;
  scrollRectToVisible(line, false);
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!editable_) return false;
  auto keep = weak_from_this().lock();
  // As on the phone, only a view in a window takes the keyboard; asked while in none, it takes
  // it as it comes into one; under a cover (the lock), as the cover goes.
  if (!Keyboard::canEdit(*this)) {
    Keyboard::takeWhenInWindow(keep);
    return false;
  }
  if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
  // The delegate may have taken it off the screen.
  if (!Keyboard::canEdit(*this)) return false;
  if (!Keyboard::handOverTo(keep)) return false;
  Keyboard::show();
  postAbout(kTextViewTextDidBeginEditingNotification, *this);
  return true;
}

bool TextView::resignFirstResponder() {
  Keyboard::dropWaiting(this);
  if (isFirstResponder()) {
    auto keep = weak_from_this().lock();
    Keyboard::setFirstResponder(nullptr);
    Keyboard::hide();
    postAbout(kTextViewTextDidEndEditingNotification, *this);
  }
  return true;
}

void TextView::forceResignFirstResponder() { resignFirstResponder(); }

bool TextView::requireEditing(std::string* error) const {
  if (isFirstResponder()) return true;
  if (error) *error = (name().empty() ? std::string("the text view") : name()) + " is not being edited";
  return false;
}

bool TextView::insertText(const std::string& character, std::string* error) {
  if (!requireEditing(error)) return false;
  text_ += character;
  changedByUser();
  return true;
}

bool TextView::typeText(const std::string& text, std::string* error) {
  auto keep = weak_from_this().lock();
  for (const auto& c : utf16::characters(text)) {
    if (!insertText(c, error)) return false;
  }
  return true;
}

bool TextView::paste(const std::string& text, std::string* error) {
  if (!requireEditing(error)) return false;
  if (text.empty()) return true;
  text_ += text;
  changedByUser();
  return true;
}

bool TextView::deleteAll(std::string* error) {
  if (!requireEditing(error)) return false;
  if (text_.empty()) return true;
  text_.clear();
  changedByUser();
  return true;
}

void TextView::changedByUser() {
  measured_.reset();
  fitContentToText();
  keepCaretInView();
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
