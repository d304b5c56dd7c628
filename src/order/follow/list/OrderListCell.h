#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/DateFormatter.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class OrderListDataModel;

// One order of the my-orders list: kind of goods, time, title, amount, and by group the button
// "去付款" (waiting), "客服" (paid) or the mark of a finished or cancelled order. The title shows
// whole: beyond the two lines its place holds, the row grows by its further lines. Layout
// resource and reuse identifier "OrderListCell". Main run loop only.
class OrderListCell : public ui::TableViewCell {
 public:
  using Block = std::function<void(const std::shared_ptr<OrderListDataModel>&)>;
  static constexpr const char* kIdentifier = "OrderListCell";
  static constexpr double kHeight = 158;

  OrderListCell();

  std::weak_ptr<ui::ImageView> basicTypeIcon;
  std::weak_ptr<ui::Label> basicTypeTitle, orderTime, orderTitle, orderPrice;
  std::weak_ptr<ui::Button> orderButton;
  std::weak_ptr<ui::ImageView> orderMark;
  long long type = 0;
  std::shared_ptr<OrderListDataModel> model;
  Block payBlock;
  Block serverChatBlock;
  platform::DateFormatter dateFormatter;

  void awakeFromNib() override;
  void layoutSubviews() override;
  // The row's height for the order: its own, and the lines of its title beyond two.
  static double heightForOrder(const OrderListDataModel* order);
  void setOrderModel(const std::shared_ptr<OrderListDataModel>& order, long long orderType);
  void payClick(Block pay, Block linkServerChat);
  void orderButtonClick(ui::Button& sender);
  // The row's time: "HH:mm" today, "M-d" earlier this year, else "yyyy-M-d"; "" for a text
  // that does not read.
  std::string timeText(const std::string& createdDate) const;

  // Registers the layout resource "OrderListCell".
  static void registerNib();
};

}  // namespace vorn
