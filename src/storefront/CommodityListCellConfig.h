#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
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

  // The three cells' names.
  static const std::string kAccountCell;    // "CommodityListAccountIdCell"
  static const std::string kEquipmentCell;  // "CommodityListEquipmentCell"
  static const std::string kMoneyCell;      // "CommodityListMoneyCell"

  // Whether the offer's title takes more than one line of a row's title label (the screen's
  // width less the margins and the price column, system font 15). Sets the offer's
  // equipmentTitleH: 42 for a longer title, else 22.
  static bool measureTitle(DataSearchModel& model);

  // The row's cell: a reusable one of classNameOfCell, else a new one (from the nib of that
  // name, its last top-level view, or made in code as that class when isNib is false) without
  // selection highlight; then filled with the row's offer. A plain cell when the class is
  // unknown.
  std::shared_ptr<ui::TableViewCell> tableView(ui::TableView& tableView, bool cellForRowAtIsNib) const;
};

}  // namespace vorn
