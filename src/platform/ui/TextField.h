#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Range.h"

namespace ui {

class TextField;

// Posted with the field as object, after the matching delegate call and action.
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "TextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "TextFieldTextDidEndEditingNotification";

// The text field's delegate; every call is optional (the defaults allow everything).
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField& textField) { return true; }
  virtual void textFieldDidBeginEditing(TextField& textField) {}
  virtual bool textFieldShouldEndEditing(TextField& textField) { return true; }
  virtual void textFieldDidEndEditing(TextField& textField) {}
  // Asked before each change; `range` is in UTF-16 units of the text before the change.
  virtual bool shouldChangeCharactersInRange(TextField& textField, Range range, const std::string& replacementString) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField& textField) { return true; }
  virtual bool textFieldShouldReturn(TextField& textField) { return true; }
};

enum class TextBorderStyle { None = 0, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never = 0, WhileEditing, UnlessEditing, Always };
enum class KeyboardType {
  Default = 0, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad,
  Twitter, WebSearch
};
// The keyboard up now asks for the first responder's type (a view without one gets the default);
// its name as the screen listing shows it.
KeyboardType shownKeyboardType();
std::string_view keyboardTypeName(KeyboardType type);
// Whether the keyboard of that type has a key for the character (one Unicode scalar): a number pad
// only the digits, a phone pad the digits and + * #, a decimal pad the digits and the point, the
// ASCII keyboard the printable ASCII characters; the letters' keyboards every character but the
// controls (the Chinese and other scripts through their input methods). A new line is no
// character key: the return key gives it, in a text view alone.
bool keyboardHasKey(KeyboardType type, std::string_view character);
// The keys it has, as keyboardHasKey tells them ("the digits 0 to 9").
std::string_view keyboardKeys(KeyboardType type);
// Whether it has a return key: the number, phone and decimal pads have none, the keyboards of
// letters (the name and phone pad included) have one.
bool keyboardHasReturnKey(KeyboardType type);
enum class ReturnKeyType { Default = 0, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// A one-line text entry. Typing goes through the delegate in the platform's order:
//   tap: textFieldShouldBeginEditing, textFieldDidBeginEditing, EditingDidBegin, keyboard shows;
//   each keystroke: shouldChangeCharactersInRange (text not yet changed), then the change,
//     then the EditingChanged action (text changed) and the did-change notification;
//   clear button: textFieldShouldClear, then the change and EditingChanged;
//   return key: textFieldShouldReturn, then EditingDidEndOnExit (which ends editing when
//     anything listens to it);
//   end: textFieldShouldEndEditing, textFieldDidEndEditing, EditingDidEnd, keyboard hides.
// Setting `text` in code calls nothing. As on the platform, the first keystroke after editing
// begins again in a secure field that holds text replaces the whole text.
class TextField : public Control {
 public:
  explicit TextField(const Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure) { secure_ = secure; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(const std::shared_ptr<View>& view) { leftView_ = view; }
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode mode) { leftViewMode_ = mode; }
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(const std::shared_ptr<View>& view) { rightView_ = view; }
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode mode) { rightViewMode_ = mode; }

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }

  bool isEditing() const { return editing_; }
  // The selection (caret when empty), in UTF-16 units; typing replaces it.
  Range selectedRange() const { return selection_; }
  void setSelectedRange(Range range);

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void forceResignFirstResponder() override;

  // A user's input while editing (false, with the reason, when the field is not editing).
  // Each keystroke is one character (a Unicode scalar).
  bool insertText(const std::string& character, std::string* error = nullptr);
  bool typeText(const std::string& text, std::string* error = nullptr);
  bool deleteBackward(std::string* error = nullptr);
  // Pastes a whole text as one change.
  bool paste(const std::string& text, std::string* error = nullptr);
  // The clear button (false when the field shows none).
  bool tapClearButton(std::string* error = nullptr);
  bool pressReturn(std::string* error = nullptr);

  void touchesEnded(const std::vector<Touch>& touches) override;
  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override;

 private:
  bool change(Range range, const std::string& replacement);
  // Replaces the whole text, keeping its UTF-16 length.
  void assignText(std::string text);
  void endEditingNow();
  bool requireEditing(std::string* error) const;

  std::string text_;
  // The text's UTF-16 length, and whether it is valid UTF-8: typing at the end then appends
  // without reading the text again, so typing a long text takes time in proportion to it.
  std::size_t length_ = 0;
  bool validUtf8_ = true;
  std::string placeholder_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  bool secure_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> rightView_;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
  bool replaceOnNextKey_ = false;
  Range selection_;
};

}  // namespace ui
