/*
 * Describes form rows and turns each description into a cell when the table needs it. A cell comes
 * from the table's reusable ones, then a nib, then a registry of factories shared by all rows;
 * whichever source serves, it then receives the row's data. A class that has neither a reusable
 * cell nor a nib must be registered before its row is shown.
 */
#include "order/place/records/OrderFillCellConfig.h"

#include <map>

#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

// Being local to the function, the map is created on first use, so classes may be registered
// during static initialisation in whatever order.
std::map<std::string, OrderFillCellConfig::CellFactory>& cellClasses() {
  static std::map<std::string, OrderFillCellConfig::CellFactory> classes;
  return classes;
}

}  // namespace

std::shared_ptr<OrderFillCellConfig> OrderFillCellConfig::cellConfigWithClassName(
    const std::string& className, std::shared_ptr<OrderConfigModel> model, double heightOfCell) {
  auto config = std::make_shared<OrderFillCellConfig>();
  config->classNameOfCell = className;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

// Rows made this way carry fixed texts and no record, so their cell is handed a null model.
std::shared_ptr<OrderFillCellConfig> OrderFillCellConfig::cellConfigWithClassName(const std::string& className,
                                                                                  const std::string& title,
                                                                                  const std::string& titleDescription,
                                                                                  double heightOrCell) {
  auto config = std::make_shared<OrderFillCellConfig>();
  config->classNameOfCell = className;
  config->title = title;
  config->titleDescription = titleDescription;
  config->heightOfCell = heightOrCell;
  return config;
}

void OrderFillCellConfig::registerCellClass(const std::string& className, CellFactory factory) {
  // Registering a name again replaces its factory.
  cellClasses()[className] = std::move(factory);
}

std::shared_ptr<ui::TableViewCell> OrderFillCellConfig::cellForRowAtIsNib(ui::TableView& tableView, bool isNib) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(classNameOfCell);
  if (!cell && isNib && ui::Nib::hasNib(classNameOfCell)) {
    auto views = ui::Nib::loadNibNamed(classNameOfCell, nullptr);
    // Takes the nib's last top-level object. If that is not a table cell the cast gives null, and
    // the registry is tried next.
    if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
  }
  if (!cell) {
    auto it = cellClasses().find(classNameOfCell);
    if (it != cellClasses().end()) cell = it->second(classNameOfCell);
  }
  if (!cell) return nullptr;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // A reused cell may still show another row's data, so all four values are handed over even when
  // empty. A cell that does not implement OrderFillRowCell is returned without them.
  if (auto row = std::dynamic_pointer_cast<OrderFillRowCell>(cell)) {
    row->setCellTag(cellTag);
    row->setTitle(title);
    row->setTitleDescription(titleDescription);
    row->setModel(model);
  }
  return cell;
}

}  // namespace vorn
