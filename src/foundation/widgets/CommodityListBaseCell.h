#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace vorn {

class DataSearchModel;

// Base of the offer rows of the goods list and the search results. Made in code a row has no
// outlets (and shows nothing of the offer); loaded from its nib (registerWidgetNibs) it has
// them. Subclasses fill their outlets in setModel. Main run loop only.
class CommodityListBaseCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;

  // The price column on the right of a row.
  static constexpr double kPriceColumn = 117;
  // The title label is the screen's width less its margins and the price column; the goods-list
  // reply measures each title against the same width and font.
  static constexpr double kTitleMargins = 16 + kPriceColumn;
  static constexpr double kTitleFontSize = 15;

  // Nothing sets it.
  std::weak_ptr<void> delegate;
  std::shared_ptr<DataSearchModel> model;

  // The base keeps the offer and shows nothing.
  virtual void setModel(const std::shared_ptr<DataSearchModel>& offer) { model = offer; }
  // Makes the outlets and lays them out, as the row's nib does.
  virtual void makeOutlets() {}

  // A new row of that class made in code (default style, the class name as reuse identifier);
  // none for another name.
  static std::shared_ptr<CommodityListBaseCell> cellOfClassNamed(const std::string& className);
  // "￥" and the offer's price with two decimals, as the offer's detail and the search results
  // print it (twoDecimals of foundation/TwoDecimals.h).
  static std::string priceText(const DataSearchModel& offer);
};

}  // namespace vorn
