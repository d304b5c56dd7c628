#pragma once

#include "order/place/cells/OrderFillBaseCell.h"

namespace vorn {

// A goods row: a title and its value; the account price (tag 1003) in orange. Main run loop only.
class OrderFillGoodsInfoCell : public OrderFillBaseCell {
 public:
  explicit OrderFillGoodsInfoCell(const std::string& reuseIdentifier = "OrderFillGoodsInfoCell");

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> goodsInfoLabel;

  void setTitle(const std::string& text) override;
  void setTitleDescription(const std::string& text) override;
};

}  // namespace vorn
