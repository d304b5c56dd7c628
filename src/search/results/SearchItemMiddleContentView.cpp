/*
 * Lays the fixed text out to the view's width, draws it, then places the image from the measured
 * last line.
 */
#include "search/results/SearchItemMiddleContentView.h"

#include "platform/ui/TextMetrics.h"

namespace vorn {

void SearchItemMiddleContentView::drawRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  const ui::Font font = ui::Font::systemFontOfSize(14);
  const double width = bounds().width();
  const ui::TextLayout layout = ui::TextMetrics::layout(kText, font, width);
  context.drawText(kText, {0, 0, width, layout.size.height}, font, ui::Color::colorWithWhite(74 / 255.0));
  if (layout.lines.empty()) return;
  // The image follows the last line, level with it.
  double top = 0;
  for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) top += layout.lines[i].height;
  const auto& last = layout.lines.back();
  context.drawImage("search_item", {last.width, top + (last.height - kImageSide) / 2, kImageSide, kImageSide});
}

}  // namespace vorn
