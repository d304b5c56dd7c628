/*
 * Shows the order's total with its currency sign and, in smaller type below, the time the order
 * was placed. The constructor lays out two fixed labels and setModel fills them with the server's
 * texts as they come, without formatting the amount or the date.
 */
#include "order/follow/detail/OrderDetailTotalPriceCell.h"

#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderDetailTotalPriceCell::OrderDetailTotalPriceCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 64});
  // The total spans 10 to 32 and the time 36 to 52, leaving 12 points at the foot of the 64-point
  // row.
  auto total = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 30, 22});
  total->setName("orderTotalPriceLabel");
  total->setFont(ui::Font::systemFontOfSize(17));
  total->setTextColor(ui::Color::rgb255(255, 102, 0));
  auto time = std::make_shared<ui::Label>(ui::Rect{15, 36, width - 30, 16});
  time->setName("orderCreatOrderTimeLabel");
  time->setFont(ui::Font::systemFontOfSize(12));
  contentView()->addSubview(total);
  contentView()->addSubview(time);
  orderTotalPriceLabel = total;
  orderCreatOrderTimeLabel = time;
}

void OrderDetailTotalPriceCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  // A null order keeps the texts already shown.
  if (!order) return;
  if (auto label = orderTotalPriceLabel.lock()) label->setText("￥" + order->TotalPrice.stringValue());
  if (auto label = orderCreatOrderTimeLabel.lock()) label->setText("下单时间：" + order->CreatedDate.stringValue());
}

}  // namespace vorn
