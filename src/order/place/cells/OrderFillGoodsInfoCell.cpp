/*
 * Shows a caption and its value side by side, both labels made once and refilled on reuse. The
 * setters store the text in the base before they pass it to the label.
 */
#include "order/place/cells/OrderFillGoodsInfoCell.h"

#include "order/place/records/OrderFillCoordinate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderFillGoodsInfoCell::OrderFillGoodsInfoCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto title = std::make_shared<ui::Label>(ui::Rect(15, 14, 70, 20));
  title->setName("titleLabel");
  title->setFont(ui::Font::systemFontOfSize(15));
  title->setTextColor(ui::Color::rgb255(154, 154, 154));
  // Starts where the 70-point title ends and stops 15 points before the right edge.
  auto info = std::make_shared<ui::Label>(ui::Rect(85, 14, width - 100, 20));
  info->setName("goodsInfoLabel");
  info->setFont(ui::Font::systemFontOfSize(15));
  info->setNumberOfLines(0);
  contentView()->addSubview(title);
  contentView()->addSubview(info);
  titleLabel = title;
  goodsInfoLabel = info;
}

void OrderFillGoodsInfoCell::setTitle(const std::string& text) {
  OrderFillBaseCell::setTitle(text);
  if (auto label = titleLabel.lock()) label->setText(text);
}

// The colour depends on cellTag, so the tag must be set first. It is chosen again on every call,
// which keeps a reused cell from carrying the price's orange into another row.
void OrderFillGoodsInfoCell::setTitleDescription(const std::string& text) {
  OrderFillBaseCell::setTitleDescription(text);
  auto label = goodsInfoLabel.lock();
  if (!label) return;
  label->setText(text);
  label->setTextColor(cellTag == OrderFillCoordinate::kAccountPriceTag ? ui::Color::rgb255(255, 102, 0)
                                                                       : ui::Color::rgb255(74, 74, 74));
}

}  // namespace vorn
