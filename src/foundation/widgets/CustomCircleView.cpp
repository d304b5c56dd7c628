/*
 * Strokes a red circle centred in the view on a clear background, sized by the view's width alone.
 */
#include "foundation/widgets/CustomCircleView.h"

namespace vorn {

CustomCircleView::CustomCircleView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clearColor());
}

void CustomCircleView::drawRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  // A width of 20 gives radius 9, leaving a point each side for the stroke.
  const double radius = bounds().width() / 2 - 1;
  const ui::Point centre = bounds().center();
  context.strokeEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, ui::Color::rgb255(255, 0, 0),
                        1);
}

}  // namespace vorn
