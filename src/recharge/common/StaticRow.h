#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewController.h"

namespace vorn {

// A row of the recharge pages' fixed tables: a grey title on the left and a value label (named
// `valueName`, right aligned, "未选择" until set, wrapping onto a second line when it is too long
// for one) on the right, `height` points high. Main run loop only.
struct StaticRow {
  std::shared_ptr<ui::TableViewCell> cell;
  std::shared_ptr<ui::Label> value;

  static StaticRow make(const std::string& title, const std::string& valueName, double height = 48,
                        bool disclosure = true);
  // A section of the fixed table holding these cells.
  static ui::TableViewController::StaticSection section(std::vector<std::shared_ptr<ui::TableViewCell>> cells);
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
