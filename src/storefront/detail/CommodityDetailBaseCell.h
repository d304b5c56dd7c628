#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"
#include "storefront/records/DataCommodityDetailModel.h"

namespace vorn {

// The base of the goods detail's rows: the row type and the offer. Each row class lays out
// its views as the detail scene does and fills them in setModel, by row type. Main run loop
// only.
class CommodityDetailBaseCell : public ui::TableViewCell {
 public:
  explicit CommodityDetailBaseCell(const std::string& reuseIdentifier);

  long long cellType = 0;
  std::shared_ptr<DataCommodityDetailModel> model;

  void setCellType(long long type) { cellType = type; }
  // Stores the offer; the row classes then fill their views (set cellType first).
  virtual void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) { model = offer; }

 protected:
  // A named label on the content view.
  std::shared_ptr<ui::Label> addLabel(const std::string& name, const ui::Rect& frame, double fontSize);
};

// Registers the six row classes of the detail under their class names (the scene's prototype
// cells).
void registerCommodityDetailCells(ui::TableView& tableView);

}  // namespace vorn
