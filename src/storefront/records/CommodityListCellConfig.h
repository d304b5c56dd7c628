#pragma once

#include <memory>
#include <string>

#include "search/records/DataSearchModel.h"

namespace vorn {

// The description of one offer row of a goods list or of the search results: which cell shows
// it, how high it is and the offer it shows. Main thread only.
class CommodityListCellConfig {
 public:
  // The cell's class name, also its nib name and reuse identifier: "CommodityListAccountIdCell",
  // "CommodityListEquipmentCell" or "CommodityListMoneyCell".
  std::string classNameOfCell;
  double heightOfCell = 0;
  std::shared_ptr<DataSearchModel> model;

  static std::shared_ptr<CommodityListCellConfig> cellConfigWithClassName(const std::string& className,
                                                                          std::shared_ptr<DataSearchModel> model,
                                                                          double heightOfCell);
};

}  // namespace vorn
