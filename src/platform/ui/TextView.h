#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TextView;

// Posted through the platform's notification centre with the text view as the object.
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
};

// A scrolling block of text that may be edited. A tap asks the delegate before it takes the
// keyboard; taking it posts the begin-editing notification, every change by the user the
// change notification. Its content size follows its text, as the phone's does: as wide as the
// view and as high as its text needs at that width, plus the text's inset of 8 points above and
// below, so that a text longer than the view scrolls. The caret stands at the end of the text;
// while the view is being edited, every change of the text (typed, pasted or set) and every new
// size of the view scroll the least that brings the caret's line into view, as the phone keeps
// the line being typed in sight. Main thread only.
class TextView : public ScrollView {
 public:
  static constexpr double kTextInset = 8;
  // The text's side margins within the view.
  static constexpr double kLinePadding = 5;

  explicit TextView(const Rect& frame = {});

  const std::string& text() const { return text_; }
  // Sets the text in code: no notification, as on the platform.
  void setText(const std::string& text);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

  // The height the content needs: the text's at the view's width, with the insets.
  double contentHeight() const;

  // A user's input at the end of the text (the view must be editing); false, with the reason,
  // when it cannot be done. A keystroke is one character (a Unicode scalar) and one change;
  // typing a text is a keystroke for each of its characters; a paste is one change.
  bool insertText(const std::string& character, std::string* error = nullptr);
  bool typeText(const std::string& text, std::string* error = nullptr);
  bool paste(const std::string& text, std::string* error = nullptr);
  // A user's clearing of the whole text.
  bool deleteAll(std::string* error = nullptr);

  // Where the caret's line lies in the content: the last line of the text, with the view's
  // width.
  Rect caretLineRect() const;

  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  // Leaving the window or hidden, it ends editing as a resignation does.
  void forceResignFirstResponder() override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void layoutSubviews() override;
  void describe(ViewDescription& d) const override;

 private:
  bool requireEditing(std::string* error) const;
  void changedByUser();
  // The content size the text asks for at the view's width.
  void fitContentToText();
  // Scrolls the caret's line into view while editing, with the inset below it.
  void keepCaretInView();

  std::string text_;
  bool editable_ = true;
  Font font_ = Font::systemFontOfSize(12);
  Color textColor_ = Color::blackColor();
  std::weak_ptr<TextViewDelegate> delegate_;
  Size laidOutSize_;  // the size at the last layout: a new one brings the caret back into view
  mutable std::optional<Size> measured_;  // the content height of the text and font at a text width
};

}  // namespace ui
