#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Range.h"
#include "platform/ui/View.h"

namespace ui {

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode { WordWrapping = 0, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// Text in pieces, each with its own font and colour (none: the label's own).
class AttributedString {
 public:
  struct Piece {
    std::string text;
    std::optional<Font> font;
    std::optional<Color> color;
    bool operator==(const Piece&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, std::optional<Font> font = {}, std::optional<Color> color = {});

  AttributedString& append(std::string text, std::optional<Font> font = {}, std::optional<Color> color = {});
  AttributedString& append(const AttributedString& other);
  // Gives a UTF-16 range a font and/or colour, splitting pieces where needed. False when the
  // range does not fit the text.
  bool setAttributes(Range range, std::optional<Font> font, std::optional<Color> color);

  const std::vector<Piece>& pieces() const { return pieces_; }
  std::string string() const;
  std::size_t length() const;  // UTF-16 units
  bool operator==(const AttributedString&) const = default;

 private:
  std::vector<Piece> pieces_;
};

// A text on the screen. Setting the text replaces any attributed pieces with one plain piece;
// setting attributed text sets the text to its characters.
//
// Its size follows its text as the phone lays out a storyboard's or a nib's label by constraints
// that give it no width (or height) of its own: in the layout pass a one-line label grows to its
// text's width (from the edge its alignment keeps: the left, the right, or about its centre), a
// multi-line label to the height of its text wrapped at its width (downwards); never below the
// frame it was given, nor past its superview's edges or into a shown sibling that lies beside it
// (or below it), as its constraints to them would keep it. A label of a fixed size (its width given
// where it is made, or placed by its container) keeps its frame and cuts what does not fit, as
// its line break mode says; so does one that shrinks its font to fit its width. One that shrinks
// draws its text with every font scaled down as a whole (down to a fifth) until it fits: one line,
// its width; several, its box and its line limit.
class Label : public View {
 public:
  explicit Label(const Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const AttributedString& attributedText() const { return attributed_; }
  void setAttributedText(const AttributedString& text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);

  // Whether the label keeps the frame it is given, whatever its text (see above).
  bool hasFixedSize() const { return fixedSize_ || adjustsFontSize_; }
  void setFixedSize(bool fixed);
  // The frame the text asks for, grown from `given` as the layout pass grows the label.
  Rect frameFittingText(const Rect& given) const;

  // The size the text needs within size.width (0: no limit) on at most numberOfLines lines (0:
  // any number), by the fixed font model of TextMetrics; a one-line label takes its text's width.
  Size sizeThatFits(Size size) const override;

  void layoutSubviews() override;
  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override { return text_; }

 private:
  void textChanged();

  std::string text_;
  AttributedString attributed_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
  bool enabled_ = true;
  bool adjustsFontSize_ = false;
  bool fixedSize_ = false;
  // The frame the label was given, and the one the layout pass grew it to (none: not grown, or
  // the frame was set anew since).
  Rect given_;
  std::optional<Rect> grown_;
};

}  // namespace ui
