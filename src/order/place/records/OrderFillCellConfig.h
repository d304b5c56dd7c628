#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "order/place/records/OrderConfigModel.h"

namespace vorn {

// The description of one row of the order form (and of the list of receiving roles): which cell
// shows it, how high it is, its section header height, its record and its tag. The header view
// itself belongs to the order form's screens and is added there. Main thread only.
class OrderFillCellConfig {
 public:
  std::string title;
  std::string titleDescription;
  // The cell's class name, also its reuse identifier and nib name.
  std::string classNameOfCell;
  double heightOfCell = 0;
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
};

}  // namespace vorn
