#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/KeyboardRoom.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A screen whose view is a table, and which is that table's data source and delegate. Before
// it first appears it loads the table; each time it appears it clears the selection (unless
// told not to). Subclasses answer the data source; the defaults serve a static table, whose
// sections and cells a storyboard scene (or the screen) sets once, and otherwise show no rows.
// As the phone's, it keeps what is typed above the keyboard: while its table is in a window, the
// keyboard's coming adds the part of the table it covers to the table's bottom insets and scrolls
// the row being edited into view; its going takes that part off again. It watches the keyboard
// under a key of its own, so a subclass that watches it too neither replaces nor removes this.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
  ~TableViewController() override;

  // The table (named "tableView" unless it has a name), loaded with the view.
  std::shared_ptr<TableView> tableView();
  void setTableView(const std::shared_ptr<TableView>& tableView);
  TableViewStyle tableViewStyle() const { return style_; }
  bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
  void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

  // A static table: each section's cells in order, with their frames' heights as row heights.
  struct StaticSection {
    std::optional<std::string> headerTitle;
    std::optional<std::string> footerTitle;
    double headerHeight = kTableViewAutomaticDimension;
    double footerHeight = kTableViewAutomaticDimension;
    std::vector<std::shared_ptr<TableViewCell>> cells;
  };
  void setStaticSections(std::vector<StaticSection> sections) { static_ = std::move(sections); }
  const std::vector<StaticSection>& staticSections() const { return static_; }

  void loadView() override;
  void viewWillAppear(bool animated) override;

  long numberOfSectionsInTableView(TableView& tableView) override;
  long numberOfRowsInSection(TableView& tableView, long section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(TableView& tableView, long section) override;
  std::optional<std::string> titleForFooterInSection(TableView& tableView, long section) override;
  double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  double heightForHeaderInSection(TableView& tableView, long section) override;
  double heightForFooterInSection(TableView& tableView, long section) override;

 private:
  const StaticSection* staticSection(long section) const;
  void keyboardWillShow();
  void keyboardWillHide();

  // The room the table makes for the keyboard (its address keys the watch).
  KeyboardRoom keyboardRoom_;
  TableViewStyle style_;
  bool clearsSelection_ = true;
  std::vector<StaticSection> static_;
};

}  // namespace ui
