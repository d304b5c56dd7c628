#include "platform/ui/Label.h"

#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16.h"

namespace ui {

AttributedString::AttributedString(std::string text, std::optional<Font> font, std::optional<Color> color) {
  append(std::move(text), font, color);
}

AttributedString& AttributedString::append(std::string text, std::optional<Font> font, std::optional<Color> color) {
  if (!text.empty()) pieces_.push_back({std::move(text), font, color});
  return *this;
}

AttributedString& AttributedString::append(const AttributedString& other) {
  for (const auto& p : other.pieces_) pieces_.push_back(p);
  return *this;
}

bool AttributedString::setAttributes(Range range, std::optional<Font> font, std::optional<Color> color) {
  if (range.end() > length()) return false;
  std::vector<Piece> out;
  std::size_t at = 0;
  for (const auto& p : pieces_) {
    const std::size_t len = utf16::length(p.text);
    const std::size_t from = std::max(at, range.location);
    const std::size_t to = std::min(at + len, range.end());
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
  setNeedsDisplay();
}

void Label::setAttributedText(const AttributedString& text) {
  attributed_ = text;
  text_ = text.string();
  setNeedsDisplay();
}

Size Label::sizeThatFits(Size size) const {
  // A one-line label is as wide as its text, whatever width it is offered.
  const double width = numberOfLines_ == 1 ? 0 : size.width;
  const auto mode = lineBreakMode_ == LineBreakMode::CharWrapping ? LineBreakMode::CharWrapping : LineBreakMode::WordWrapping;
  return TextMetrics::layout(attributed_, font_, width, numberOfLines_, mode).size;
}

void Label::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Label";
  d.text = text_;
  if (!enabled_) d.flags.push_back("disabled");
}

}  // namespace ui
