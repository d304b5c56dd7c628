/*
 * Turns the class name kept in a row description into a live table cell. One string does both
 * jobs: registerCells files a factory under it and tableView dequeues with it, so a table goes
 * through registerCells before its rows are asked for. The order travels in the config beside the
 * name, and tableView returns the cell without putting that order into it.
 */
#include "order/follow/detail/OrderDetailCellConfig.h"

#include "order/follow/detail/OrderDetailAccountStatusCell.h"
#include "order/follow/detail/OrderDetailBuyerInfoCell.h"
#include "order/follow/detail/OrderDetailGoodsInfoCell.h"
#include "order/follow/detail/OrderDetailOrderIDCell.h"
#include "order/follow/detail/OrderDetailPriceInfoCell.h"
#include "order/follow/detail/OrderDetailStatusCell.h"
#include "order/follow/detail/OrderDetailTotalPriceCell.h"
#include "platform/ui/TableView.h"

namespace vorn {

namespace {

// A row made as its layout would make it: views first, then woken.
template <class Cell>
void registerRow(ui::TableView& table, const char* name) {
  // The lambda copies the pointer, not the characters, so the name must outlive the table's
  // factories; the string literals passed by registerCells do.
  table.registerCellFactory(name, [name](const std::string&) -> std::shared_ptr<ui::TableViewCell> {
    auto cell = std::make_shared<Cell>();
    cell->setReuseIdentifier(name);
    cell->awakeFromNib();
    return cell;
  });
}

}  // namespace

std::shared_ptr<OrderDetailCellConfig> OrderDetailCellConfig::cellConfigWithClassName(
    const std::string& className, const std::shared_ptr<OrderDetailModel>& model) {
  auto config = std::make_shared<OrderDetailCellConfig>();
  config->classNameOfCell = className;
  config->model = model;
  return config;
}

std::shared_ptr<OrderDetailBaseCell> OrderDetailCellConfig::tableView(ui::TableView& table) const {
  // The cast gives null when the dequeued cell is not an OrderDetailBaseCell, so callers have to
  // check the result.
  auto cell = std::dynamic_pointer_cast<OrderDetailBaseCell>(table.dequeueReusableCellWithIdentifier(classNameOfCell));
  if (cell) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

void OrderDetailCellConfig::registerCells(ui::TableView& table) {
  registerRow<OrderDetailStatusCell>(table, "OrderDetailStatusCell");
  registerRow<OrderDetailAccountStatusCell>(table, "OrderDetailAccountStatusCell");
  registerRow<OrderDetailBuyerInfoCell>(table, "OrderDetailBuyerInfoCell");
  registerRow<OrderDetailGoodsInfoCell>(table, "OrderDetailGoodsInfoCell");
  registerRow<OrderDetailOrderIDCell>(table, "OrderDetailOrderIDCell");
  registerRow<OrderDetailPriceInfoCell>(table, "OrderDetailPriceInfoCell");
  registerRow<OrderDetailTotalPriceCell>(table, "OrderDetailTotalPriceCell");
}

}  // namespace vorn
