/*
 * Measures a row from the frames of its visible content subviews, for rows that give no height of
 * their own.
 */
#include "order/follow/detail/OrderDetailBaseCell.h"

#include <algorithm>

namespace vorn {

OrderDetailBaseCell::OrderDetailBaseCell() : ui::TableViewCell(ui::TableViewCellStyle::Default) {}

// With no visible view the result is 12, the bottom margin alone.
double OrderDetailBaseCell::cellHeight() const {
  double bottom = 0;
  for (const auto& view : contentView()->subviews())
    if (!view->isHidden()) bottom = std::max(bottom, view->frame().maxY());
  return bottom + 12;
}

}  // namespace vorn
