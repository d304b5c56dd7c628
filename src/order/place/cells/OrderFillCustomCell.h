#pragma once

#include "order/place/cells/OrderFillBaseCell.h"

namespace vorn {

// The receiving-information row, drawn in code: the prompt "填写收货信息", or the chosen role's
// asked lines and the contact line. Also a row of the receiving-role list. Main run loop only.
class OrderFillCustomCell : public OrderFillBaseCell {
 public:
  explicit OrderFillCustomCell(const std::string& reuseIdentifier = "OrderFillCustomCell");

  void setModel(const std::shared_ptr<OrderConfigModel>& record) override;
  void configAddressCellWithModel(const std::shared_ptr<OrderConfigModel>& record);
  void configDefaultCell();
  std::shared_ptr<ui::Label> labelWithRect(const ui::Rect& rect, const std::string& message);
};

}  // namespace vorn
