/*
 * Gives the detail's rows a common way to add labels and ties class names to factories, so a table
 * can make a row from its name alone. Registration has to come before CommodityDetailCellConfig
 * asks the table for a cell.
 */
#include "storefront/detail/CommodityDetailBaseCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "storefront/detail/CommodityDetailCells.h"

namespace vorn {

CommodityDetailBaseCell::CommodityDetailBaseCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

std::shared_ptr<ui::Label> CommodityDetailBaseCell::addLabel(const std::string& name, const ui::Rect& frame,
                                                             double fontSize) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  contentView()->addSubview(label);
  return label;
}

namespace {
template <class Cell>
void registerCell(ui::TableView& tableView, const char* name) {
  tableView.registerCellFactory(name, [](const std::string& id) {
    auto cell = std::make_shared<Cell>(id);
    // The cells are made in code, so the factory calls awakeFromNib itself, once the constructor
    // has finished. CommodityDetailCreditCell does part of its setup there.
    cell->awakeFromNib();
    return cell;
  });
}
}  // namespace

void registerCommodityDetailCells(ui::TableView& tableView) {
  // These strings must match the class names CommodityDetailCoordinater puts into its rows.
  registerCell<CommodityDetailStatusCell>(tableView, "CommodityDetailStatusCell");
  registerCell<CommodityDetailMoneyTitleCell>(tableView, "CommodityDetailMoneyTitleCell");
  registerCell<CommodityDetailEquipmentTitleCell>(tableView, "CommodityDetailEquipmentTitleCell");
  registerCell<CommodityDetailInfoCell>(tableView, "CommodityDetailInfoCell");
  registerCell<CommodityDetailCreditCell>(tableView, "CommodityDetailCreditCell");
  registerCell<CommodityDetailSignsCell>(tableView, "CommodityDetailSignsCell");
}

}  // namespace vorn
