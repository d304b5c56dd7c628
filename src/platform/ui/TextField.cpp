/*
 * Runs the editing life of a one-line text field: taking and giving up the keyboard, applying
 * keystrokes, and telling the delegate, the control's actions and the notification center about
 * each step. becomeFirstResponder opens editing and endEditingNow closes it; in between, typing,
 * deleting and pasting pick a range and pass it to change, which asks the delegate first. Ranges
 * count UTF-16 units while the text is stored as UTF-8, so the cached length and validity must
 * move together with the text. Methods that call out hold a shared pointer to the field, because a
 * callback may release it.
 */
#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
void postAbout(const char* name, View& field) {
  platform::NotificationCenter::defaultCenter().post(name, platform::Value(), field.weak_from_this().lock());
}
}  // namespace

// The cast also gives null when there is no first responder, so both that and a view of another
// kind end in the default.
KeyboardType shownKeyboardType() {
  const auto field = std::dynamic_pointer_cast<TextField>(Keyboard::firstResponder());
  return field ? field->keyboardType() : KeyboardType::Default;
}

std::string_view keyboardTypeName(KeyboardType type) {
  switch (type) {
    case KeyboardType::Default: return "letters";
    case KeyboardType::ASCIICapable: return "ASCII letters";
    case KeyboardType::NumbersAndPunctuation: return "numbers and punctuation";
    case KeyboardType::URL: return "URL";
    case KeyboardType::NumberPad: return "number pad";
    case KeyboardType::PhonePad: return "phone pad";
    case KeyboardType::NamePhonePad: return "name and phone pad";
    case KeyboardType::EmailAddress: return "email address";
    case KeyboardType::DecimalPad: return "decimal pad";
    case KeyboardType::Twitter: return "Twitter";
    case KeyboardType::WebSearch: return "web search";
  }
  return "letters";
}

bool keyboardHasKey(KeyboardType type, std::string_view character) {
  std::size_t at = 0;
  // nextCodePoint moves `at` past the first character, so anything left over means more than one:
  // "ab" stops at 1 of 2 and is refused.
  const char32_t c = platform::text::nextCodePoint(character, at);
  // One key types one character, and only a whole one.
  if (character.empty() || at != character.size() || !platform::text::isValidUtf8(character)) return false;
  const bool digit = c >= U'0' && c <= U'9';
  switch (type) {
    case KeyboardType::NumberPad: return digit;
    case KeyboardType::PhonePad: return digit || c == U'+' || c == U'*' || c == U'#';
    case KeyboardType::DecimalPad: return digit || c == U'.';
    case KeyboardType::ASCIICapable: return c >= 0x20 && c < 0x7f;
    // Leaves out everything below the space, and 0x7f to 0x9f, the delete character and the second
    // block of controls.
    default: return c >= 0x20 && (c < 0x7f || c > 0x9f);
  }
}

// These texts describe the cases of keyboardHasKey, so a change to one needs the same change in
// the other.
std::string_view keyboardKeys(KeyboardType type) {
  switch (type) {
    case KeyboardType::NumberPad: return "the digits 0 to 9";
    case KeyboardType::PhonePad: return "the digits 0 to 9, + * and #";
    case KeyboardType::DecimalPad: return "the digits 0 to 9 and the point";
    case KeyboardType::ASCIICapable: return "the printable ASCII characters";
    default: return "letters, digits, signs and what its input methods type, but no control characters";
  }
}

bool keyboardHasReturnKey(KeyboardType type) {
  return type != KeyboardType::NumberPad && type != KeyboardType::PhonePad && type != KeyboardType::DecimalPad;
}

TextField::TextField(const Rect& frame) : Control(frame) {}

// Length and validity are worked out again here, so code that swaps the whole text should come
// through this method; a stale length_ would misplace the caret and later ranges.
void TextField::assignText(std::string text) {
  text_ = std::move(text);
  length_ = utf16::length(text_);
  validUtf8_ = platform::text::isValidUtf8(text_);
}

void TextField::setText(const std::string& text) {
  assignText(text);
  selection_ = {length_, 0};
  replaceOnNextKey_ = false;
  setNeedsDisplay();
}

// Clamps the range to the text: with length 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
// Choosing a range also cancels the pending replacement of a secure text, so the next key acts on
// this selection.
void TextField::setSelectedRange(Range range) {
  const auto len = length_;
  if (range.location > len) range.location = len;
  if (range.end() > len) range.length = len - range.location;
  selection_ = range;
  replaceOnNextKey_ = false;
}

// A field that is already first responder answers true without asking the delegate again.
bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!isEnabled()) return false;
  auto keep = weak_from_this().lock();
  // As on the phone, only a field in a window takes the keyboard: asked while its screen loads,
  // it takes it as it comes into one; under a cover (the lock), as the cover goes.
  if (!Keyboard::canEdit(*this)) {
    Keyboard::takeWhenInWindow(keep);
    return false;
  }
  auto delegate = delegate_.lock();
  if (delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
  // The delegate may have taken it off the screen (opening another screen over it).
  if (!Keyboard::canEdit(*this)) return false;
  // Text, selection and flags are touched only after the hand-over succeeds, so a refusal leaves
  // the field as it was.
  if (!Keyboard::handOverTo(keep)) return false;
  editing_ = true;
  // Clears without sending EditingChanged. It comes before the next two lines, which read the new
  // length and whether any text is left to replace.
  if (clearsOnBeginEditing_) assignText("");
  selection_ = {length_, 0};
  replaceOnNextKey_ = secure_ && !text_.empty();
  if (delegate) delegate->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  postAbout(kTextFieldTextDidBeginEditingNotification, *this);
  // The delegate may have ended the editing as it began (a field only shown): no keyboard then.
  if (isFirstResponder()) Keyboard::show();
  return true;
}

// A request still waiting for a window is withdrawn first, even though such a field is not yet
// first responder; otherwise it could take the keyboard later. True also means there was nothing
// to end.
bool TextField::resignFirstResponder() {
  Keyboard::dropWaiting(this);
  if (!isFirstResponder()) return true;
  auto delegate = delegate_.lock();
  if (delegate && !delegate->textFieldShouldEndEditing(*this)) return false;
  endEditingNow();
  return true;
}

// Skips textFieldShouldEndEditing, so the delegate cannot refuse, but it still hears that editing
// ended.
void TextField::forceResignFirstResponder() {
  if (isFirstResponder()) endEditingNow();
}

void TextField::endEditingNow() {
  auto keep = weak_from_this().lock();
  // The state is cleared before anyone is told, so a delegate or action that looks at the field
  // finds it no longer editing.
  Keyboard::clearFirstResponder(this);
  editing_ = false;
  replaceOnNextKey_ = false;
  if (auto delegate = delegate_.lock()) delegate->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  postAbout(kTextFieldTextDidEndEditingNotification, *this);
  Keyboard::hide();
}

bool TextField::requireEditing(std::string* error) const {
  if (editing_ && isFirstResponder()) return true;
  if (error) *error = (name().empty() ? std::string("the text field") : name()) + " is not being edited";
  return false;
}

// The path shared by typing, deleting and pasting. False means the delegate refused or the range
// could not be replaced, and then no action or notification follows.
bool TextField::change(Range range, const std::string& replacement) {
  auto keep = weak_from_this().lock();
  if (auto delegate = delegate_.lock()) {
    if (!delegate->shouldChangeCharactersInRange(*this, range, replacement)) return false;
  }
  const std::size_t added = utf16::length(replacement);
  // Appending needs no reading of the old text, but only if that text is valid UTF-8; the added
  // part is sanitized, so it stays valid.
  if (range.location == length_ && range.length == 0 && validUtf8_) {
    text_ += platform::text::sanitizeUtf8(replacement);  // as a replacement at the end would read
  } else {
    if (!utf16::replace(text_, range, replacement)) return false;
    validUtf8_ = true;  // the replacement reads the text afresh
  }
  // With length 5, replacing {1, 2} by "abc" gives length 6 and the caret at 4. Both are set
  // before the action goes out, so listeners see the finished state.
  length_ = length_ - range.length + added;
  selection_ = {range.location + added, 0};
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  postAbout(kTextFieldTextDidChangeNotification, *this);
  return true;
}

// True means the key was pressed, not that the text changed: a refusal by the delegate still
// returns true, and still uses up the pending replacement.
bool TextField::insertText(const std::string& character, std::string* error) {
  if (!requireEditing(error)) return false;
  Range range = selection_;
  if (replaceOnNextKey_) range = {0, length_};
  replaceOnNextKey_ = false;
  change(range, character);
  return true;
}

// Each character is a change of its own, so the delegate may refuse some and let others in. If a
// callback ends editing midway, typing stops with false and the earlier characters stay.
bool TextField::typeText(const std::string& text, std::string* error) {
  for (const auto& c : utf16::characters(text)) {
    if (!insertText(c, error)) return false;
  }
  return true;
}

// Deletes the whole text if a replacement is pending, else the selection, else the one character
// before the caret.
bool TextField::deleteBackward(std::string* error) {
  if (!requireEditing(error)) return false;
  Range range = selection_;
  if (replaceOnNextKey_) {
    range = {0, length_};
  } else if (range.length == 0) {
    if (range.location == 0) return true;  // nothing before the caret: the platform asks nothing
    auto before = utf16::prefix(text_, range.location);
    // The length is in UTF-16 units: after "a😀" the caret is at 3, the emoji takes 2, and the
    // range becomes {1, 2}, so a surrogate pair is never split.
    std::size_t len = utf16::lastCharacterLength(before);
    range = {range.location - len, len};
  }
  replaceOnNextKey_ = false;
  if (range.length == 0) return true;
  change(range, "");
  return true;
}

bool TextField::paste(const std::string& text, std::string* error) {
  if (!requireEditing(error)) return false;
  Range range = replaceOnNextKey_ ? Range{0, length_} : selection_;
  replaceOnNextKey_ = false;
  change(range, text);
  return true;
}

// Does not go through change, so the delegate is asked textFieldShouldClear rather than
// shouldChangeCharactersInRange.
bool TextField::tapClearButton(std::string* error) {
  const bool shows = clearButtonMode_ == TextFieldViewMode::Always ||
                     (clearButtonMode_ == TextFieldViewMode::WhileEditing && editing_) ||
                     (clearButtonMode_ == TextFieldViewMode::UnlessEditing && !editing_);
  if (!shows || text_.empty()) {
    if (error) *error = (name().empty() ? std::string("the text field") : name()) + " shows no clear button";
    return false;
  }
  auto keep = weak_from_this().lock();
  // A button shown outside editing starts editing first, with all the delegate calls that brings;
  // if that is refused, the text is not cleared.
  if (!editing_ && !becomeFirstResponder()) {
    if (error) *error = (name().empty() ? std::string("the text field") : name()) + " does not begin editing";
    return false;
  }
  auto delegate = delegate_.lock();
  // A refusal still returns true, since the button was there and was tapped.
  if (delegate && !delegate->textFieldShouldClear(*this)) return true;
  assignText("");
  selection_ = {0, 0};
  replaceOnNextKey_ = false;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  postAbout(kTextFieldTextDidChangeNotification, *this);
  return true;
}

bool TextField::pressReturn(std::string* error) {
  if (!requireEditing(error)) return false;
  auto keep = weak_from_this().lock();
  auto delegate = delegate_.lock();
  // Without a delegate the key counts as accepted. Editing ends here only if something listens for
  // EditingDidEndOnExit; otherwise the field keeps the keyboard unless the delegate gave it up.
  const bool returns = delegate ? delegate->textFieldShouldReturn(*this) : true;
  if (returns && hasActionsFor(ControlEvent::EditingDidEndOnExit)) {
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    // Harmless if the action already ended editing, as the call then returns at once;
    // textFieldShouldEndEditing may still refuse.
    resignFirstResponder();
  }
  return true;
}

void TextField::touchesEnded(const std::vector<Touch>& touches) {
  Control::touchesEnded(touches);
  if (isEnabled()) becomeFirstResponder();
}

void TextField::describe(ViewDescription& d) const {
  Control::describe(d);
  d.kind = "TextField";
  if (secure_) {
    std::string dots;
    // One dot for each character rather than each byte or UTF-16 unit, so an emoji adds one dot.
    for (std::size_t i = 0, n = utf16::characters(text_).size(); i < n; ++i) dots += "•";
    d.text = dots;
  } else {
    d.text = text_;
  }
  if (text_.empty() && !placeholder_.empty()) d.details.push_back("placeholder " + quoted(placeholder_));
  if (secure_) d.flags.push_back("secure");
  if (isFirstResponder()) d.flags.push_back("editing");
}

// A secure field gives its placeholder while empty and an empty title once it holds text, so the
// secret does not appear here.
std::string TextField::shownTitle() const {
  if (text_.empty()) return placeholder_;
  return secure_ ? std::string() : text_;
}

}  // namespace ui
