#include "storefront/CommodityListCellConfig.h"

#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "storefront/CommodityListBaseCell.h"

namespace vorn {

std::shared_ptr<CommodityListCellConfig> CommodityListCellConfig::cellConfigWithClassName(
    const std::string& className, std::shared_ptr<DataSearchModel> model, double heightOfCell) {
  auto config = std::make_shared<CommodityListCellConfig>();
  config->classNameOfCell = className;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

std::shared_ptr<ui::TableViewCell> CommodityListCellConfig::tableView(ui::TableView& tableView,
                                                                      bool cellForRowAtIsNib) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(classNameOfCell);
  if (!cell) {
    if (cellForRowAtIsNib) {
      auto views = ui::Nib::loadNibNamed(classNameOfCell, nullptr);
      if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
    } else {
      cell = CommodityListBaseCell::cellOfClassNamed(classNameOfCell);
    }
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, classNameOfCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  if (auto row = std::dynamic_pointer_cast<CommodityListBaseCell>(cell)) row->setModel(model);
  return cell;
}

}  // namespace vorn
