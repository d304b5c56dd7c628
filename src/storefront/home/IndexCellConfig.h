#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

class IndexModuleDataModel;

// The description of one row of the home table: the cell class (also its reuse identifier),
// the message that fills the cell with the row's module, the row's height and the header
// height of a section the row opens. Main run loop only.
class IndexCellConfig {
 public:
  static constexpr const char* kLayoutShowInfo = "layoutShowInfo:";

  std::string className;
  std::string showInfoMethod;  // the message sent with the model; "" for none
  double heightOfCell = 0;
  double heightOfSection = 0;
  std::shared_ptr<IndexModuleDataModel> model;

  static std::shared_ptr<IndexCellConfig> cellConfigWithClassName(const std::string& className,
                                                                  const std::string& showInfoMethod,
                                                                  const std::shared_ptr<IndexModuleDataModel>& modelOfCell,
                                                                  double heightOfCell, double heightOfSection);

  // A reusable cell of `className` from the table, else a new one (from the nib of that name,
  // its last top-level view, or a new instance of the class with the default style), with no
  // selection look; then the show-info message with `dataModel` when the cell answers it. None
  // when no class or nib of that name is known.
  std::shared_ptr<ui::TableViewCell> cellOfCellConfigWithTableView(ui::TableView& tableView,
                                                                   const std::shared_ptr<IndexModuleDataModel>& dataModel,
                                                                   bool isNib) const;

  // The cell classes that rows may name, by class name.
  using CellFactory = std::function<std::shared_ptr<ui::TableViewCell>(const std::string& reuseIdentifier)>;
  static void registerCellClass(const std::string& className, CellFactory factory);
};

}  // namespace vorn
