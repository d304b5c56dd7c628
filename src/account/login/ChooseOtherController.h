#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "platform/core/KeyValue.h"

namespace vorn {

// A small chooser: a list of named entries (records that answer "Name" and "Id", both texts),
// one row each; choosing one tells the opener its name and id through `cagetory` and goes back.
// The opener makes it, sets the title, the entries and the callback, and pushes it. Main run
// loop only.
class ChooseOtherController : public BaseTableViewController {
 public:
  using Entry = std::shared_ptr<platform::KeyValueCoding>;
  static constexpr const char* kCellIdentifier = "GameAreaID";
  static constexpr double kRowHeight = 50;

  std::vector<Entry> dataArr;
  std::string titles;
  std::function<void(const std::string& name, const std::string& id)> cagetory;

  void setDataArr(std::vector<Entry> entries) { dataArr = std::move(entries); }
  void setTitles(const std::string& text) { titles = text; }
  void selectedCategory(std::function<void(const std::string& name, const std::string& id)> callback) {
    cagetory = std::move(callback);
  }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }
  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 0; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "ChooseOtherController"; }
};

}  // namespace vorn
