#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

namespace ui {
class Label;
}

namespace vorn {

// A row of the recharge pages' fixed tables: a grey title on the left and a value label (named
// `valueName`, right aligned, "未选择" until set) on the right, `height` points high. Main run
// loop only.
struct StaticRow {
  std::shared_ptr<ui::TableViewCell> cell;
  std::shared_ptr<ui::Label> value;

  static StaticRow make(const std::string& title, const std::string& valueName, double height = 48,
                        bool disclosure = true);
  // A section of the fixed table holding these cells.
  static ui::TableViewController::StaticSection section(std::vector<std::shared_ptr<ui::TableViewCell>> cells);
};

}  // namespace vorn
