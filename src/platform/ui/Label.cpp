/*
 * Keeps styled text as a list of pieces and makes a label's frame follow the text it holds.
 * Setters that affect the text's size only mark the label; layoutSubviews later works out the
 * frame through frameFittingText and remembers both the frame it was given and the one it grew to.
 * Growth starts from the given frame each time, so a label can shrink back when its text gets
 * shorter. TextMetrics does the measuring for layout and for sizeThatFits alike.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16.h"

namespace ui {

AttributedString::AttributedString(std::string text, std::optional<Font> font, std::optional<Color> color) {
  append(std::move(text), font, color);
}

AttributedString& AttributedString::append(std::string text, std::optional<Font> font, std::optional<Color> color) {
  // Empty text adds no piece.
  if (!text.empty()) pieces_.push_back({std::move(text), font, color});
  return *this;
}

AttributedString& AttributedString::append(const AttributedString& other) {
  for (const auto& p : other.pieces_) pieces_.push_back(p);
  return *this;
}

// Rebuilds the list, cutting each piece the range touches into up to three parts: on one piece
// "abcd", location 1 and length 2 give "a", "bc" and "d", with only "bc" restyled. A font or
// colour left unset keeps the piece's own. A range past the end returns false before anything
// changes.
bool AttributedString::setAttributes(Range range, std::optional<Font> font, std::optional<Color> color) {
  if (range.end() > length()) return false;
  std::vector<Piece> out;
  std::size_t at = 0;
  for (const auto& p : pieces_) {
    const std::size_t len = utf16::length(p.text);
    const std::size_t from = std::max(at, range.location);
    const std::size_t to = std::min(at + len, range.end());
    // This also catches an empty range, and it must come before the subtractions below, which are
    // unsigned and would wrap if to were less than from.
    if (from >= to) {
      out.push_back(p);
    } else {
      auto before = platform::text::substring(p.text, 0, from - at);
      auto inside = platform::text::substring(p.text, from - at, to - from);
      auto after = platform::text::substringFromIndex(p.text, to - at);
      if (!before.empty()) out.push_back({before, p.font, p.color});
      out.push_back({inside, font ? font : p.font, color ? color : p.color});
      if (!after.empty()) out.push_back({after, p.font, p.color});
    }
    at += len;
  }
  pieces_ = std::move(out);
  return true;
}

std::string AttributedString::string() const {
  std::string s;
  for (const auto& p : pieces_) s += p.text;
  return s;
}

std::size_t AttributedString::length() const { return utf16::length(string()); }

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text) {
  text_ = text;
  attributed_ = AttributedString(text);
  textChanged();
}

void Label::setAttributedText(const AttributedString& text) {
  attributed_ = text;
  text_ = text.string();
  textChanged();
}

void Label::setFont(const Font& font) {
  font_ = font;
  textChanged();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  textChanged();
}

void Label::setNumberOfLines(int lines) {
  numberOfLines_ = lines;
  textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSize_ = adjusts;
  textChanged();
}

void Label::setFixedSize(bool fixed) {
  fixedSize_ = fixed;
  textChanged();
}

void Label::textChanged() {
  setNeedsDisplay();
  // The size the text asks for is settled in the layout pass, as constraints are.
  setNeedsLayout();
}

Rect Label::frameFittingText(const Rect& given) const {
  // A label not placed yet (no size) waits for its frame.
  if (text_.empty() || given.width() <= 0 || given.height() <= 0) return given;
  // How far it may grow: to its superview's edges, and not into a shown sibling that lies beside
  // it (below it, for a multi-line label), as its constraints to them would keep it.
  constexpr double kTouching = 1e-6;
  const auto super = superview();
  const double far = std::numeric_limits<double>::max();
  double leftmost = super ? super->bounds().minX() : -far;
  double rightmost = super ? super->bounds().maxX() : far;
  double lowest = super ? super->bounds().maxY() : far;
  if (super) {
    for (const auto& sibling : super->subviews()) {
      // Siblings that can't be seen don't limit growth.
      if (sibling.get() == this || sibling->isHidden() || sibling->alpha() < 0.01) continue;
      const Rect f = sibling->frame();
      // Only a sibling sharing some of the label's height limits it sideways, and only if it lies
      // wholly to one side; one that already overlaps the label sets no side limit.
      if (f.minY() < given.maxY() && f.maxY() > given.minY()) {
        if (f.minX() >= given.maxX() - kTouching) rightmost = std::min(rightmost, f.minX());
        if (f.maxX() <= given.minX() + kTouching) leftmost = std::max(leftmost, f.maxX());
      }
      if (f.minX() < given.maxX() && f.maxX() > given.minX() && f.minY() >= given.maxY() - kTouching)
        lowest = std::min(lowest, f.minY());
    }
  }
  if (numberOfLines_ == 1) {
    // Width 0 means no limit, so this is the full width of the text on one line.
    const double need = TextMetrics::layout(attributed_, font_, 0, 1).size.width;
    if (need <= given.width()) return given;
    double left = given.minX();
    double right = given.maxX();
    // For a given frame from x 100 to 150 and text needing 80, right alignment asks for 70 to 150,
    // centred for 85 to 165, and the others for 100 to 180.
    if (alignment_ == TextAlignment::Right) {
      left = right - need;
    } else if (alignment_ == TextAlignment::Center) {
      left = given.midX() - need / 2;
      right = given.midX() + need / 2;
    } else {
      right = left + need;
    }
    // The limits cut the growth, but the outer min and max never let the frame become smaller than
    // the given one. If 180 is asked for and a sibling starts at 160, the right edge stops at 160.
    left = std::min(given.minX(), std::max(left, leftmost));
    right = std::max(given.maxX(), std::min(right, rightmost));
    return {left, given.minY(), right - left, given.height()};
  }
  const auto mode = lineBreakMode_ == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping : LineBreakMode::WordWrapping;
  const double need = TextMetrics::layout(attributed_, font_, given.width(), numberOfLines_, mode).size.height;
  if (need <= given.height()) return given;
  // With a top of 10, a height of 20, a need of 60 and a limit at 50, the bottom stops at 50 and
  // the height becomes 40.
  const double bottom = std::max(given.maxY(), std::min(given.minY() + need, lowest));
  return {given.minX(), given.minY(), given.width(), bottom - given.minY()};
}

void Label::layoutSubviews() {
  View::layoutSubviews();
  const Rect now = frame();
  // A frame set since the label last grew is the one it is given now.
  if (!grown_ || now != *grown_) given_ = now;
  const Rect wanted = hasFixedSize() ? given_ : frameFittingText(given_);
  // Stored before setFrame so that a later pass finding this same frame knows it as the label's
  // own growth and leaves given_ alone. Given 50 wide and grown to 80, a label whose text then
  // needs 60 starts again from 50 and ends at 60.
  grown_ = wanted;
  if (wanted != now) setFrame(wanted);
}

Size Label::sizeThatFits(Size size) const {
  // A one-line label is as wide as its text, whatever width it is offered.
  const double width = numberOfLines_ == 1 ? 0 : size.width;
  const auto mode = lineBreakMode_ == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping : LineBreakMode::WordWrapping;
  return TextMetrics::layout(attributed_, font_, width, numberOfLines_, mode).size;
}

void Label::describe(ViewDescription& d) const {
  // The base runs first so that the kind set here is the one that stays.
  View::describe(d);
  d.kind = "Label";
  d.text = text_;
  if (!enabled_) d.flags.push_back("disabled");
}

}  // namespace ui
