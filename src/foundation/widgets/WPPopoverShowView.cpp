#include "foundation/widgets/WPPopoverShowView.h"

namespace vorn {

WPPopoverShowView::WPPopoverShowView(const ui::Rect& frame) : ui::View(frame) {}

void WPPopoverShowView::drawRect(const ui::Rect&, ui::GraphicsContext& context) {
  const double w = bounds().width();
  const double h = bounds().height();
  const ui::Color fill = ui::Color::rgba(0, 0, 0, 0.8);
  // The drawing record has no paths: the box and the arrow go in as named shapes whose text
  // gives what the rectangle does not (the corner radius, the arrow's corners).
  ui::DrawOp box{"fillRoundedRect", {0, 14, w, h - 14}, fill, 0, "radius 6", {}};
  context.record(box);
  ui::DrawOp arrow{"fillPolygon", {20, 4, 20, 10}, fill, 0, "20,14 30,4 40,14", {}};
  context.record(arrow);
}

}  // namespace vorn
