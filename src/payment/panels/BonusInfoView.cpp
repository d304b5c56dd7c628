#include "payment/panels/BonusInfoView.h"

#include "platform/ui/Screen.h"

namespace vorn {

void BonusInfoView::drawRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  const ui::Color colour = ui::Color::rgba(0.780, 0.780, 0.800, 1);
  const double width = ui::screenWidth();
  const double middle = width / 2;
  const double y = 160;
  context.drawLine({0, y}, {middle, y}, colour, 1);
  context.drawLine({middle, y}, {middle + 5, y - 5}, colour, 0.5);
  context.drawLine({middle + 5, y - 5}, {middle + 10, y}, colour, 0.5);
  context.drawLine({middle + 10, y}, {width, y}, colour, 1);
}

}  // namespace vorn
