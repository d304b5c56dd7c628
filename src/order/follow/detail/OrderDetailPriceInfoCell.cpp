/*
 * Builds one title and one price label for each entry of the order's fee list, and works out the
 * row's height from how many there were. The table can only learn that height after setModel has
 * run; until then cellHeight_ keeps its starting 22.
 */
#include "order/follow/detail/OrderDetailPriceInfoCell.h"

#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

namespace vorn {

std::shared_ptr<ui::Label> OrderDetailPriceInfoCell::creatLabelWithFrame(const ui::Rect& frame, const std::string& text,
                                                                        ui::TextAlignment alignment) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFixedSize(true);  // each half of the row, cut at its end
  label->setText(text);
  label->setTextAlignment(alignment);
  label->setTextColor(ui::Color::rgb255(74, 74, 74));
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setNumberOfLines(1);
  return label;
}

void OrderDetailPriceInfoCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  // The content is emptied first because a reused row still holds the labels of its last order,
  // and new ones would pile up on top of them.
  auto content = contentView();
  while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
  // The 35 is a margin of 15 on each side and a gap of 5 between the halves. At 320 wide each half
  // is 142.5, and the price runs from 162.5 to 305.
  const double w = (ui::screenWidth() - 35) / 2;
  std::size_t count = 0;
  if (order && order->serveFeeList.isArray()) {
    for (std::size_t i = 0; i < order->serveFeeList.count(); ++i) {
      const platform::Value line = order->serveFeeList[i];
      const double y = 15 + 25.0 * static_cast<double>(i);
      auto title = creatLabelWithFrame({15, y, w, 17}, line["title"].stringValue(), ui::TextAlignment::Left);
      title->setName("feeTitle" + std::to_string(i));
      auto price = creatLabelWithFrame({w + 20, y, w, 17}, line["price"].stringValue(), ui::TextAlignment::Right);
      price->setName("feePrice" + std::to_string(i));
      content->addSubview(title);
      content->addSubview(price);
      ++count;
    }
  }
  // Two fees give 72: the second line starts at 40 and ends at 57, leaving 15 below it. A missing
  // list or one that is not an array gives 22.
  cellHeight_ = 25.0 * static_cast<double>(count) + 22;
}

}  // namespace vorn
