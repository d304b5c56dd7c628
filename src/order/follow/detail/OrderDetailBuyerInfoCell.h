#pragma once

#include <memory>

#include "foundation/widgets/Forward.h"
#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// Where the goods go: the receiving role (or the number to recharge) and the delivery place
// with its picture, which opens large on a tap. Role and place wrap, and the row grows with them.
class OrderDetailBuyerInfoCell : public OrderDetailBaseCell {
 public:
  OrderDetailBuyerInfoCell();

  std::weak_ptr<ui::Label> buyerInfoTitle, buyerInfoContent, deliverPlaceName;
  std::weak_ptr<CustomImageView> deliverPlaceImageUrl;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  void tapImageRespond(CustomImageView& sender);
  void layoutSubviews() override;

 private:
  // Places the role and the place one under the other, each as tall as its text.
  void layoutLines();
};

}  // namespace vorn
