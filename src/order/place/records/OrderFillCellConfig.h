#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "order/place/records/OrderConfigModel.h"
#include "platform/ui/Forward.h"

namespace vorn {

// What a cell of the order form (and of the list of receiving roles) takes from its row, in
// this order: tag, title, value text, record. A cell may rely on its tag being set first.
class OrderFillRowCell {
 public:
  virtual ~OrderFillRowCell() = default;
  virtual void setCellTag(std::int64_t tag) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setTitleDescription(const std::string& titleDescription) = 0;
  virtual void setModel(const std::shared_ptr<OrderConfigModel>& model) = 0;
};

// The description of one row of the order form (and of the list of receiving roles): which cell
// shows it, how high it is, its section header, its record and its tag. Main thread only.
class OrderFillCellConfig {
 public:
  using CellFactory = std::function<std::shared_ptr<ui::TableViewCell>(const std::string& reuseIdentifier)>;

  std::string title;
  std::string titleDescription;
  // The cell's class name, also its reuse identifier and nib name.
  std::string classNameOfCell;
  double heightOfCell = 0;
  // The section's header; only the first row of a section carries one.
  std::shared_ptr<ui::View> sectionView;
  // Read from the first row of a section; 0 when not set.
  double sectionHeight = 0;
  std::shared_ptr<OrderConfigModel> model;
  std::int64_t cellTag = 0;

  static std::shared_ptr<OrderFillCellConfig> cellConfigWithClassName(const std::string& className,
                                                                      std::shared_ptr<OrderConfigModel> model,
                                                                      double heightOfCell);
  static std::shared_ptr<OrderFillCellConfig> cellConfigWithClassName(const std::string& className,
                                                                      const std::string& title,
                                                                      const std::string& titleDescription,
                                                                      double heightOrCell);

  // The row's cell: a reusable one of the table under `classNameOfCell`, else one loaded from
  // the nib of that name (isNib) or made from the class of that name; without selection
  // highlight, handed tag, title, value and record in that order. None when no such class is
  // known.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIsNib(ui::TableView& tableView, bool isNib) const;

  // Makes a cell class known by its name, for rows whose table has no prototype of it.
  static void registerCellClass(const std::string& className, CellFactory factory);
};

}  // namespace vorn
