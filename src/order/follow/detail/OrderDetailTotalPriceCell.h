#pragma once

#include <memory>

#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The total to pay and when the order was placed.
class OrderDetailTotalPriceCell : public OrderDetailBaseCell {
 public:
  OrderDetailTotalPriceCell();

  std::weak_ptr<ui::Label> orderTotalPriceLabel, orderCreatOrderTimeLabel;

  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
};

}  // namespace vorn
