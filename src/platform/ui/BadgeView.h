#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

enum class BadgeHorizontalAlignment { None = 0, Left = 1, Center = 2, Right = 3 };
enum class BadgeVerticalAlignment { None = 0, Top = 1, Middle = 2, Bottom = 3 };

// The badge view facility: a short text on a coloured, rounded patch (white on red unless set).
// An alignment other than None places the badge against that edge (or in the middle) of its
// superview, once set and whenever the badge joins a superview; its frame may be moved from
// there afterwards.
class BadgeView : public View {
 public:
  explicit BadgeView(const Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text) { text_ = text; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color) { textColor_ = color; }
  const Color& badgeColor() const { return badgeColor_; }
  void setBadgeColor(const Color& color) { badgeColor_ = color; }
  const Font& font() const { return font_; }
  void setFont(const Font& font) { font_ = font; }
  BadgeHorizontalAlignment horizontalAlignment() const { return horizontal_; }
  void setHorizontalAlignment(BadgeHorizontalAlignment alignment);
  BadgeVerticalAlignment verticalAlignment() const { return vertical_; }
  void setVerticalAlignment(BadgeVerticalAlignment alignment);

  // The text's size (fixed font model) with 4 points each side, at least as wide as high.
  Size sizeThatFits(Size size) const override;
  void didMoveToSuperview() override { align(); }
  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override { return text_; }

 private:
  void align();

  std::string text_;
  Color textColor_ = Color::whiteColor();
  Color badgeColor_ = Color::redColor();
  Font font_ = Font::systemFontOfSize(12);
  BadgeHorizontalAlignment horizontal_ = BadgeHorizontalAlignment::None;
  BadgeVerticalAlignment vertical_ = BadgeVerticalAlignment::None;
};

}  // namespace ui
