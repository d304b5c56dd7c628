#include "foundation/widgets/CommodityListBaseCell.h"

#include "foundation/Money.h"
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

// The price by its decimal digits: a binary fraction would show 1234567.89 as 1234567.88. A
// price that is no number shows as nothing, as the platform reads it.
std::string CommodityListBaseCell::priceText(const DataSearchModel& offer) {
  return "￥" + Money::fromValue(offer.Price).value_or(Money()).roundedToFen().text();
}

}  // namespace vorn
