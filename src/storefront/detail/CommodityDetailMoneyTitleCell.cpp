/*
 * Shows an offer's title beside a fixed icon, both built in the constructor and filled in
 * setModel. A missing offer or title gives an empty text, so a reused cell does not keep the
 * previous one.
 */
#include "storefront/detail/CommodityDetailMoneyTitleCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

CommodityDetailMoneyTitleCell::CommodityDetailMoneyTitleCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 30, 30});
  icon->setName("moneyIcon");
  contentView()->addSubview(icon);
  moneyIcon = icon;
  auto title = addLabel("moneyTitle", ui::Rect{55, 12, width - 70, 30}, 16);
  // Zero lifts the limit on lines, so a long title wraps.
  title->setNumberOfLines(0);
  moneyTitle = title;
}

void CommodityDetailMoneyTitleCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  if (auto icon = moneyIcon.lock()) icon->setImage(ui::Image::imageNamed("MoneyIcon"));
  if (auto title = moneyTitle.lock()) title->setText(offer ? offer->Title.value_or("") : "");
}

}  // namespace vorn
