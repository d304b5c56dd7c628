#pragma once

#include "order/place/cells/OrderFillBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The insurance row (tag 20151204) with its fee, or a value-added service row (tag 20151105 + i)
// with the service's name and price. A service's switch turns on only when the value-added form
// has confirmed the service. Main run loop only.
class OrderFillIndemnityCell : public OrderFillBaseCell {
 public:
  explicit OrderFillIndemnityCell(const std::string& reuseIdentifier = "OrderFillIndemnityCell");
  ~OrderFillIndemnityCell() override;

  std::weak_ptr<ui::Switch> indemnitySwitch;
  std::weak_ptr<ui::Label> indemnityPriceLabel;
  std::weak_ptr<OrderIdIncrementModel> idIncrementModel;

  void setModel(const std::shared_ptr<OrderConfigModel>& record) override;
  void indemnityStatusChanged();
  void updateSwitch(const std::shared_ptr<void>& object);
};

}  // namespace vorn
