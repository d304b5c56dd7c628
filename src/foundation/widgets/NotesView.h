#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

namespace vorn {

// Told of a choice in a NotesView; both optional.
class NotesViewDelegate {
 public:
  virtual ~NotesViewDelegate() = default;
  // The text of the row the user tapped.
  virtual void chooseNum(const std::string& text) {}
  // Declared for the screens that adopt it; the view never sends it.
  virtual void clearButtonClick() {}
};

// The drop-down list of texts under a text field (keyword suggestions, earlier entries): a
// white view with a plain table of one row per text, 50 points each, and a hairline along its
// top and bottom edges. A tap hands the row's text to the delegate. Main run loop only.
class NotesView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 50;
  static constexpr const char* kCellIdentifier = "NotesCell";

  // A new view with its table laid out (the frame's height less one point).
  static std::shared_ptr<NotesView> initWithFrame(const ui::Rect& frame);
  explicit NotesView(const ui::Rect& frame = {});

  std::weak_ptr<ui::TableView> notesTableView;
  std::vector<std::string> dataArr;
  std::weak_ptr<NotesViewDelegate> delegate;

  void setDelegate(const std::shared_ptr<NotesViewDelegate>& newDelegate) { delegate = newDelegate; }
  // Shows these texts.
  void reloadData(const std::vector<std::string>& texts);

  void layoutSubviews() override;
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override;

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void setUp();
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace vorn
