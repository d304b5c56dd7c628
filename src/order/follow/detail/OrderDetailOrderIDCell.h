#pragma once

#include <memory>

#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The order id, with a button that copies it.
class OrderDetailOrderIDCell : public OrderDetailBaseCell {
 public:
  OrderDetailOrderIDCell();

  std::weak_ptr<ui::Label> orderIDLabel;
  std::weak_ptr<ui::Button> orderIDCopyButton;

  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  void orderIDCopyClick(ui::Button& sender);
};

}  // namespace vorn
