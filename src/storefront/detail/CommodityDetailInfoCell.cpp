#include "storefront/detail/CommodityDetailInfoCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

CommodityDetailInfoCell::CommodityDetailInfoCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto title = addLabel("commodityInfoTitle", ui::Rect{15, 12, 70, 20}, 14);
  title->setTextColor(ui::Color::rgb255(153, 153, 153));
  commodityInfoTitle = title;
  auto value = addLabel("commodityInfoTitleDescription", ui::Rect{90, 12, width - 105, 20}, 14);
  value->setTextColor(ui::Color::rgb255(74, 74, 74));
  // A game's, an area's or a server's name of any length shows whole: it wraps, and the row,
  // measured from its layout, grows with it.
  value->setNumberOfLines(0);
  value->setLineBreakMode(ui::LineBreakMode::WordWrapping);
  commodityInfoTitleDescription = value;
}

void CommodityDetailInfoCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  auto title = commodityInfoTitle.lock();
  auto value = commodityInfoTitleDescription.lock();
  if (!title || !value || !offer) return;
  switch (cellType) {
    case 104:
      title->setText("游戏名");
      value->setText(offer->GameName.value_or(""));
      break;
    case 105:
      title->setText("游戏区");
      value->setText(offer->AreaName.value_or(""));
      break;
    case 106:
      title->setText("游戏服");
      value->setText(offer->ServerName.value_or(""));
      break;
    case 108: {
      // "15.00" deals read as 15; an offer without a count shows none.
      const std::string count = offer->TransQty.value_or("0");
      title->setText("成交笔数");
      value->setText(count.substr(0, count.find('.')) + "笔");
      break;
    }
    case 112: {
      const long long times = offer->TradeCount.value_or(0);
      title->setText("出售次数");
      value->setText(times != 0 ? std::to_string(times) + "次" : "首次");
      break;
    }
    default:
      break;
  }
}

}  // namespace vorn
