#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class HelpCenterCell;
class HelpCenterModel;

// One page of the help centre: the questions of one group of the bundle's "HelpCenterPlist",
// each opening in place. The index page ("IndexQuestion") leaves room below its table for the
// four buttons (tags 101 to 104) that open the other groups. Main run loop only.
class HelpCenterController : public BaseViewController,
                             public HelpCenterScreen,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
 public:
  static constexpr double kIndexButtonsHeight = 180;

  std::string navTitle;
  std::vector<std::shared_ptr<HelpCenterModel>> helpCenterDataSource;
  std::weak_ptr<ui::TableView> tableView;
  double tableViewBottomLayoutH = 0;

  void setHelpCenterType(const std::string& type) { helpCenterType = type; }
  void setNavTitle(const std::string& title) { navTitle = title; }

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "HelpCenterController"; }

  void dataSourceConfig();
  void helpCenterEventResponse(ui::Control& sender);
  void updateCellWithModel(const std::shared_ptr<HelpCenterModel>& model);
  void configCell(HelpCenterCell& cell, ui::IndexPath indexPath);

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void layoutTable();
};

// Registers "HelpCenterController" of "MyVorn".
void registerHelpCenterScenes();

}  // namespace vorn
