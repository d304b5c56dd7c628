#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"

namespace vorn {

// The cell of a fixed row (StaticRow::make), which knows how tall its value makes it. Main run
// loop only.
class StaticRowCell : public ui::TableViewCell {
 public:
  StaticRowCell(const std::string& reuseIdentifier, double height);
  std::weak_ptr<ui::Label> value;
  // The row's own height, or as tall as the value's lines need with its margins, whichever is more.
  double rowHeight() const;

 private:
  double height_;
};

// A row of the recharge pages' fixed tables: a grey title on the left and a value label (named
// `valueName`, right aligned, "未选择" until set, wrapping onto as many lines as it needs) on the
// right, `height` points high, or taller for a value of more lines than that holds: a page whose
// table answers its row heights with heightOf lets the row grow with its value at each reload.
// Main run loop only.
struct StaticRow {
  std::shared_ptr<StaticRowCell> cell;
  std::shared_ptr<ui::Label> value;

  static StaticRow make(const std::string& title, const std::string& valueName, double height = 48,
                        bool disclosure = true);
  // A section of the fixed table holding these cells.
  static ui::TableViewController::StaticSection section(std::vector<std::shared_ptr<ui::TableViewCell>> cells);
  // The height of a fixed table's row: a fixed row's as its value needs, another cell's its frame's.
  static double heightOf(const std::shared_ptr<ui::TableViewCell>& cell);
};

class BaseButton;

// The foot of a recharge page's table: a price line (named `priceName`, after `caption` when one
// is given; none for an empty name) over the page's orange button. Main run loop only.
struct RechargeFooter {
  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::Label> price;
  std::shared_ptr<BaseButton> button;

  static RechargeFooter make(const std::string& priceName, const std::string& buttonName, const std::string& buttonTitle,
                             const std::string& caption = "");
};

}  // namespace vorn
