#pragma once

#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Rows of free layout: 107 the guarantee sign tags three to a line, 110 an account's game path
// and attributes (short ones in two columns, long ones a line each), 113 the first line of the
// seller's description. The row answers its own height (cellSignHeight).
class CommodityDetailSignsCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailSignsCell(const std::string& reuseIdentifier);

  double cellSignHeight = 0;

  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
  ui::Size sizeThatFits(ui::Size size) const override;

  // A grey 14-point label of any number of lines.
  std::shared_ptr<ui::Label> accountPropertyLabelWithFrame(const ui::Rect& frame, const std::string& text);

 private:
  void layoutSigns(const DataCommodityDetailModel& offer);
  void layoutAccountSummary(const DataCommodityDetailModel& offer);
  void layoutDescription(const DataCommodityDetailModel& offer);
};

}  // namespace vorn
