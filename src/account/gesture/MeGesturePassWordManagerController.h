#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/RoutedScreens.h"

namespace ui {
class Control;
class Switch;
}  // namespace ui

namespace vorn {

// The gesture-lock settings page (scene "MeGesturePassWordManagerController" of "MyVorn"): the
// lock's switch and, in section 1, the row that sets or changes the pattern. It closes its
// flow when no pattern is stored or the user logs out, and runs its opener's block
// (ReloadingScreen) when it goes. Main run loop only.
class MeGesturePassWordManagerController : public BaseTableViewController,
                                           public UITabViewControllerLoginStatusDelegate,
                                           public ReloadingScreen {
 public:
  MeGesturePassWordManagerController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~MeGesturePassWordManagerController() override;

  std::shared_ptr<ui::Switch> isGesturePassWordOnSwich;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void switchValueChange(ui::Control& sender);
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void EventRespondWithUserLoginStatus(unsigned status) override;
  void SwitchConfig();
  void checkPassWordStatus();

  std::string className() const override { return "MeGesturePassWordManagerController"; }
};

}  // namespace vorn
