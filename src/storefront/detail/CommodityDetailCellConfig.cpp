/*
 * Describes a detail row as plain data and fetches the cell for it; filling that cell with
 * cellType and model is left to the caller.
 */
#include "storefront/detail/CommodityDetailCellConfig.h"

#include "platform/ui/TableView.h"

namespace vorn {

std::shared_ptr<CommodityDetailCellConfig> CommodityDetailCellConfig::cellConfigWithClassName(
    const std::string& className, const std::shared_ptr<DataCommodityDetailModel>& model, long long cellType) {
  // sectionTitle and sectionHeight keep their empty defaults, which CommodityDetailCoordinater
  // overwrites on a titled section's first row.
  auto config = std::make_shared<CommodityDetailCellConfig>();
  config->classNameOfCell = className;
  config->model = model;
  config->cellType = cellType;
  return config;
}

std::shared_ptr<ui::TableViewCell> CommodityDetailCellConfig::tableView(ui::TableView& tableView) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(classNameOfCell);
  if (cell) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

}  // namespace vorn
