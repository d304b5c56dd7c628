#pragma once

#include <string>

#include "foundation/app/BaseTableViewController.h"

namespace vorn {

// The trade-password menu shown when a password is set (scene "TradePassWordManagerController"
// of "MyVorn"): section 0 changes it, section 1 replaces a forgotten one after an SMS check.
// Main run loop only.
class TradePassWordManagerController : public BaseTableViewController {
 public:
  TradePassWordManagerController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}

  void viewDidLoad() override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "TradePassWordManagerController"; }
};

}  // namespace vorn
