#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"

namespace vorn {

class OrderDetailBaseCell;
class OrderDetailModel;

// One row of the order detail: which row class shows it (also the table's reuse identifier
// for that row) and the order it shows. The first row of a section carries its header height.
class OrderDetailCellConfig {
 public:
  using Section = std::vector<std::shared_ptr<OrderDetailCellConfig>>;
  using Sections = std::vector<Section>;

  std::string classNameOfCell;
  std::string sectionTitle;
  double sectionHeight = 0;
  std::shared_ptr<OrderDetailModel> model;

  static std::shared_ptr<OrderDetailCellConfig> cellConfigWithClassName(const std::string& className,
                                                                        const std::shared_ptr<OrderDetailModel>& model);
  // A row of this class from the table, without a selection style.
  std::shared_ptr<OrderDetailBaseCell> tableView(ui::TableView& table) const;
  // Registers the seven row classes with a table under their class names.
  static void registerCells(ui::TableView& table);
};

}  // namespace vorn
