#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "storefront/records/DataCommodityDetailModel.h"

namespace vorn {

// One row of the goods detail: which cell class shows it (also its reuse identifier), its row
// type, the offer, and, on a section's first row, the section's header title and height.
// Main run loop only.
class CommodityDetailCellConfig {
 public:
  std::string classNameOfCell;
  std::string sectionTitle;
  double sectionHeight = 0;
  long long cellType = 0;
  std::shared_ptr<DataCommodityDetailModel> model;

  static std::shared_ptr<CommodityDetailCellConfig> cellConfigWithClassName(
      const std::string& className, const std::shared_ptr<DataCommodityDetailModel>& model, long long cellType);

  // A reusable cell of the row's class, without selection highlight.
  std::shared_ptr<ui::TableViewCell> tableView(ui::TableView& tableView) const;
};

}  // namespace vorn
