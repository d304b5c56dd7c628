#include "foundation/widgets/CommodityListBaseCell.h"

#include "foundation/TwoDecimals.h"
#include "search/records/DataSearchModel.h"
#include "foundation/widgets/CommodityListAccountIdCell.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"
#include "foundation/widgets/CommodityListMoneyCell.h"

namespace vorn {

std::shared_ptr<CommodityListBaseCell> CommodityListBaseCell::cellOfClassNamed(const std::string& className) {
  const auto style = ui::TableViewCellStyle::Default;
  if (className == CommodityListAccountIdCell::kClassName)
    return std::make_shared<CommodityListAccountIdCell>(style, className);
  if (className == CommodityListMoneyCell::kClassName) return std::make_shared<CommodityListMoneyCell>(style, className);
  if (className == CommodityListEquipmentCell::kClassName)
    return std::make_shared<CommodityListEquipmentCell>(style, className);
  return nullptr;
}

// One offer, one price: the same text as its detail and the search results show, not a rounding
// of the list's own (1.005 shows 1.00 there too).
std::string CommodityListBaseCell::priceText(const DataSearchModel& offer) { return "￥" + twoDecimals(offer.Price); }

}  // namespace vorn
