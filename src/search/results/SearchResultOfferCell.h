#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class CommodityListCellConfig;
class DataSearchModel;

// The row of one offer in the search results, until the goods list's own rows (the cells that
// CommodityListCellConfig names) come with the storefront: the offer's title, then its price,
// the "1元=" line when there is one, and its game, area and server. Reused under the row's class
// name. Main run loop only.
class SearchResultOfferCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;

  void setModel(const std::shared_ptr<DataSearchModel>& model);

  // The cell of a row: a reusable cell of the row's class name, else a new one without selection
  // highlight; filled from the row's offer.
  static std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const CommodityListCellConfig& row);
  // The stand-in's second line.
  static std::string detailLine(const DataSearchModel& model);
};

}  // namespace vorn
