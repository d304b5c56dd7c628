#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// What the game chooser tells its delegate, in this order; both optional.
class CategoryChooseDelegate {
 public:
  virtual ~CategoryChooseDelegate() = default;
  virtual void chooseGameWithModel(const std::shared_ptr<BaseDataModel>& model) {}
  // The chosen entry's Name and Id.
  virtual void chooseGame(const std::string& name, const platform::Value& gameId) {}
};

// A game chooser pushed on a navigation stack: the entries (any record with Name, Id and
// section) grouped under their initials A to Z and "#" with an A-Z index on the right; a tap
// tells the delegate and goes back one screen. Grouped anew before each showing. Main run loop
// only.
class CategoryChooseController : public BaseTableViewController {
 public:
  static constexpr const char* kCellIdentifier = "CategoryID";
  static constexpr double kRowHeight = 50;
  static constexpr double kHeaderHeight = 20;

  ~CategoryChooseController() override;
  std::string className() const override { return "CategoryChooseController"; }

  std::vector<std::shared_ptr<BaseDataModel>> dataArr;
  std::string titles;
  std::weak_ptr<CategoryChooseDelegate> delegate;
  std::vector<std::vector<std::shared_ptr<BaseDataModel>>> sourceArr;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void codeData();

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  long long groupOfSection(long section) const;
};

}  // namespace vorn
