/*
 * Places a badge within its superview and sizes it around its text. Both alignment setters and
 * joining a superview lead to align, which moves the frame but keeps its size.
 */
#include "platform/ui/BadgeView.h"

#include <algorithm>

#include "platform/ui/TextMetrics.h"

namespace ui {

BadgeView::BadgeView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void BadgeView::setHorizontalAlignment(BadgeHorizontalAlignment alignment) {
  horizontal_ = alignment;
  align();
}

void BadgeView::setVerticalAlignment(BadgeVerticalAlignment alignment) {
  vertical_ = alignment;
  align();
}

void BadgeView::align() {
  auto parent = superview();
  // Without a superview the alignment is only remembered; didMoveToSuperview applies it later.
  if (!parent) return;
  const Size outer = parent->bounds().size;
  Rect f = frame();
  switch (horizontal_) {
    case BadgeHorizontalAlignment::Left: f.origin.x = 0; break;
    case BadgeHorizontalAlignment::Center: f.origin.x = (outer.width - f.width()) / 2; break;
    // A badge 20 wide in a parent 100 wide gets x = 80; with None the axis keeps its origin.
    case BadgeHorizontalAlignment::Right: f.origin.x = outer.width - f.width(); break;
    default: break;
  }
  switch (vertical_) {
    case BadgeVerticalAlignment::Top: f.origin.y = 0; break;
    case BadgeVerticalAlignment::Middle: f.origin.y = (outer.height - f.height()) / 2; break;
    case BadgeVerticalAlignment::Bottom: f.origin.y = outer.height - f.height(); break;
    default: break;
  }
  setFrame(f);
}

Size BadgeView::sizeThatFits(Size) const {
  const Size text = TextMetrics::sizeWithFont(text_, font_);
  const double height = std::max(text.height, TextMetrics::lineHeight(font_));
  // Text 5 wide and 15 high gives 15 by 15, as 13 would be narrower than high; text 20 wide gives
  // 28 by 15.
  return {std::max(text.width + 8, height), height};
}

void BadgeView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Badge";
  d.text = text_;
}

}  // namespace ui
