#include "storefront/CommodityListBaseCell.h"

#include <cstdio>

#include "search/records/DataSearchModel.h"
#include "storefront/CommodityListAccountIdCell.h"
#include "storefront/CommodityListEquipmentCell.h"
#include "storefront/CommodityListMoneyCell.h"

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

std::string CommodityListBaseCell::priceText(const DataSearchModel& offer) {
  const float price = static_cast<float>(offer.Price.doubleValue());
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
  return std::string("￥") + text;
}

}  // namespace vorn
