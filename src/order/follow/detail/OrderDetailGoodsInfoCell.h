#pragma once

#include <memory>
#include <string>

#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The goods: title, game and servers, kind of goods; each text wraps, and the row grows with them.
class OrderDetailGoodsInfoCell : public OrderDetailBaseCell {
 public:
  OrderDetailGoodsInfoCell();

  std::weak_ptr<ui::Label> goodTitleLabel, goodTitleInfoLabel, goodDescribeLabel, goodDescribeInfoLabel, goodTypeLabel,
      goodTypeInfoLabel;

  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  void configGoodTitle(const std::string& title, const std::string& typeTitle, const std::string& typeInfo,
                       const std::shared_ptr<OrderDetailModel>& order);
  void layoutSubviews() override;

 private:
  // Places the three lines one under the other, each as tall as its text.
  void layoutLines();
};

}  // namespace vorn
