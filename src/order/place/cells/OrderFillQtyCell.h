#pragma once

#include "order/place/cells/OrderFillBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The quantity row: minus, the quantity and plus, kept between 1 and the units on offer; writes
// the record's Quantity and tells the form. Main run loop only.
class OrderFillQtyCell : public OrderFillBaseCell {
 public:
  explicit OrderFillQtyCell(const std::string& reuseIdentifier = "OrderFillQtyCell");

  std::weak_ptr<ui::SegmentedControl> qtySegment;

  void setModel(const std::shared_ptr<OrderConfigModel>& record) override;
  void qtySegmentChanged();
};

}  // namespace vorn
