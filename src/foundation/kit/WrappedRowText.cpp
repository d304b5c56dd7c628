#include "foundation/kit/WrappedRowText.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

// The cell's margins on either side of its text.
constexpr double kRowTextMargin = 15;

}  // namespace

void WrappedRowText::wrap(ui::TableViewCell& cell) {
  auto label = cell.textLabel();
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
}

double WrappedRowText::rowHeight(const std::string& text, const ui::Font& font, double tableWidth, double least,
                                 double reserved) {
  const double width = std::max(1.0, tableWidth - 2 * kRowTextMargin - reserved);
  const double textHeight = ui::TextMetrics::boundingSize(text, font, {width, 0}).height;
  // One line keeps the row's own height; each further line adds its own.
  return std::max(least, least + textHeight - ui::TextMetrics::lineHeight(font));
}

}  // namespace vorn
