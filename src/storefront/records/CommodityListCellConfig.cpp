/*
 * Builds the description of one offer row in a single call; the row shares ownership of the offer,
 * and neither class name nor height is checked.
 */
#include "storefront/records/CommodityListCellConfig.h"

namespace vorn {

std::shared_ptr<CommodityListCellConfig> CommodityListCellConfig::cellConfigWithClassName(
    const std::string& className, std::shared_ptr<DataSearchModel> model, double heightOfCell) {
  auto config = std::make_shared<CommodityListCellConfig>();
  config->classNameOfCell = className;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

}  // namespace vorn
