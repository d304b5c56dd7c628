/*
 * Turns a row's description into a filled table cell. registerCellClass keeps factories by class
 * name in one shared map; cellOfCellConfigWithTableView tries the table's reusable cells, then a
 * nib or a factory, and last hands the cell its module. A class must be registered before a row
 * naming it needs a new cell.
 */
#include "storefront/home/IndexCellConfig.h"

#include <map>

#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "storefront/home/IndexBaseCell.h"

namespace vorn {

namespace {

// The local static is built on first use, so registering works however early it happens.
std::map<std::string, IndexCellConfig::CellFactory>& cellClasses() {
  static std::map<std::string, IndexCellConfig::CellFactory> classes;
  return classes;
}

}  // namespace

std::shared_ptr<IndexCellConfig> IndexCellConfig::cellConfigWithClassName(
    const std::string& className, const std::string& showInfoMethod,
    const std::shared_ptr<IndexModuleDataModel>& modelOfCell, double heightOfCell, double heightOfSection) {
  auto config = std::make_shared<IndexCellConfig>();
  config->className = className;
  config->showInfoMethod = showInfoMethod;
  config->model = modelOfCell;
  config->heightOfCell = heightOfCell;
  config->heightOfSection = heightOfSection;
  return config;
}

void IndexCellConfig::registerCellClass(const std::string& className, CellFactory factory) {
  // Registering a name again replaces its factory.
  cellClasses()[className] = std::move(factory);
}

std::shared_ptr<ui::TableViewCell> IndexCellConfig::cellOfCellConfigWithTableView(
    ui::TableView& tableView, const std::shared_ptr<IndexModuleDataModel>& dataModel, bool isNib) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(className);
  if (!cell) {
    if (isNib) {
      const auto views = ui::Nib::loadNibNamed(className, nullptr);
      // A last view that is not a table cell casts to null, and the method then returns none.
      if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
    } else {
      const auto& classes = cellClasses();
      if (auto found = classes.find(className); found != classes.end()) cell = found->second(className);
    }
    if (!cell) return nullptr;
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // Runs for reused cells too, replacing their old content. It passes dataModel, not the config's
  // own model.
  if (showInfoMethod == kLayoutShowInfo) {
    if (auto home = std::dynamic_pointer_cast<IndexBaseCell>(cell)) home->layoutShowInfo(dataModel);
  }
  return cell;
}

}  // namespace vorn
