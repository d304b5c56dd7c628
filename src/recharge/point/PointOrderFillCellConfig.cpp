/*
 * Turns a row's description into a filled table cell. The class name ties the steps together: it
 * is the identifier asked of the table, the name of the nib and the key to the class factory,
 * tried in that order until one yields a cell.
 */
#include "recharge/point/PointOrderFillCellConfig.h"

#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "recharge/point/PointOrderFillCells.h"

namespace vorn {

namespace {

template <class Cell>
PointOrderFillCellConfig::CellFactory factory() {
  // The identifier given here is the class name, so the table can hand the cell out again for that
  // name.
  return [](const std::string& identifier) { return std::make_shared<Cell>(identifier); };
}

}  // namespace

std::shared_ptr<PointOrderFillCellConfig> PointOrderFillCellConfig::cellConfigWithClassName(
    const std::string& className, long long cellType, std::shared_ptr<PointOrderFillModel> model, double heightOfCell) {
  auto config = std::make_shared<PointOrderFillCellConfig>();
  config->classNameOfCell = className;
  config->cellType = cellType;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

PointOrderFillCellConfig::CellFactory PointOrderFillCellConfig::cellClassNamed(const std::string& className) {
  if (className == "PointOrderFillGoodsInfoCell") return factory<PointOrderFillGoodsInfoCell>();
  if (className == "PointOrderFillChooseCell") return factory<PointOrderFillChooseCell>();
  if (className == "PointOrderFillQtyCell") return factory<PointOrderFillQtyCell>();
  if (className == "PointOrderFillInCell") return factory<PointOrderFillInCell>();
  // An empty factory tests false, which leaves the caller without a cell.
  return nullptr;
}

std::shared_ptr<ui::TableViewCell> PointOrderFillCellConfig::cellForRowAtIsNib(ui::TableView& tableView, bool isNib) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(classNameOfCell);
  if (!cell && isNib && ui::Nib::hasNib(classNameOfCell)) {
    auto views = ui::Nib::loadNibNamed(classNameOfCell, nullptr);
    // The nib's last view counts; one of another type casts to null and the class factory takes
    // over.
    if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
  }
  if (!cell) {
    if (auto make = cellClassNamed(classNameOfCell)) cell = make(classNameOfCell);
  }
  if (!cell) return nullptr;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  if (auto row = std::dynamic_pointer_cast<PointOrderFillBaseCell>(cell)) {
    // The code goes in before the record, because the cells' setModel picks its fields by
    // cellType.
    row->setCellType(cellType);
    row->setModel(model);
  }
  return cell;
}

}  // namespace vorn
