#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/app/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace ui {
class TextField;
}

namespace vorn {

// The recharge forms' list picker (scene "PointFilterGameInfoController" of "Main"), shown in a
// navigation container of its own: the records as one plain list, or grouped under their
// initials A to Z and "#" with a letter index at the side. A tap hands the record to
// `seletedGameInfo` and closes the picker. The scene's search field is covered and disabled:
// the picker offers no search. Main run loop only.
class PointFilterGameInfoController : public BaseViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "PointFilterGameInfoCell";
  static constexpr double kRowHeight = 44;
  static constexpr double kHeaderHeight = 46;

  std::string className() const override { return "PointFilterGameInfoController"; }

  // Grouped form: the groups; plain form: one group of every record.
  std::vector<DataGameAreaModel::List> dataSource;
  bool isFilter = false;
  std::string navTitle;
  std::function<void(const std::shared_ptr<DataGameAreaModel>&)> seletedGameInfo;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::TextField> searchField;
  // The list's top spacing to the screen's view.
  double tableViewTopSpaceSuperViewLayoutH = 44;

  // Called once, before the picker is shown.
  void gameInfoDataSource(const DataGameAreaModel::List& records, bool filter);
  void setNavTitle(const std::string& title) { navTitle = title; }
  void setSeletedGameInfo(std::function<void(const std::shared_ptr<DataGameAreaModel>&)> block) {
    seletedGameInfo = std::move(block);
  }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void configUI();

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  long sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, long index) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<DataGameAreaModel> recordAt(ui::IndexPath indexPath) const;
  std::string letterOfSection(long section) const;
};

}  // namespace vorn
