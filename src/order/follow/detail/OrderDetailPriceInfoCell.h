#pragma once

#include <memory>
#include <string>

#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Label.h"

namespace vorn {

// The fee lines of the order, a title and a price a line, built in code.
class OrderDetailPriceInfoCell : public OrderDetailBaseCell {
 public:
  double cellHeight_ = 22;

  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  bool reportsOwnHeight() const override { return true; }
  double cellHeight() const override { return cellHeight_; }

  static std::shared_ptr<ui::Label> creatLabelWithFrame(const ui::Rect& frame, const std::string& text,
                                                        ui::TextAlignment alignment);
};

}  // namespace vorn
