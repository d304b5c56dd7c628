#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
class TableViewCell;
class View;
}  // namespace ui

namespace vorn {

class PointOrderFillModel;

// One row of the point-card order form: the cell class that shows it (also its reuse
// identifier and nib name), its row code, the form's order record (every row holds the same
// one), its height, and the header of its section, which the section's first row carries.
// Main run loop only.
class PointOrderFillCellConfig {
 public:
  using Section = std::vector<std::shared_ptr<PointOrderFillCellConfig>>;
  using CellFactory = std::function<std::shared_ptr<ui::TableViewCell>(const std::string& reuseIdentifier)>;

  std::string classNameOfCell;
  long long cellType = 0;
  std::shared_ptr<PointOrderFillModel> model;
  double heightOfCell = 0;
  std::string sectionTitle;
  double sectionHeight = 0;
  std::shared_ptr<ui::View> sectionView;

  static std::shared_ptr<PointOrderFillCellConfig> cellConfigWithClassName(const std::string& className,
                                                                           long long cellType,
                                                                           std::shared_ptr<PointOrderFillModel> model,
                                                                           double heightOfCell);
  // The row's cell: a reusable one of the table, else one loaded from the nib of the class name
  // (isNib) or made from the class of that name; no selection highlight, then the row code and
  // then the record. None when no such class is known.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIsNib(ui::TableView& tableView, bool isNib) const;

  // The cell classes by name (the four of the form).
  static CellFactory cellClassNamed(const std::string& className);
};

}  // namespace vorn
