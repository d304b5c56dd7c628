#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/core/Value.h"
#include "search/filters/SearchOrderBaseDetailView.h"

namespace vorn {

// The sort page of both filter panels: the sort options of the current kind of goods, read from
// the bundle list "searchOrderProfile" (kinds "0", "1", "2" and "14"; any other kind gets the
// options of "0"), one 48-point row each, the option in force in orange with a check mark. A tap
// writes the option into the host's criteria (the search panel keeps its sort code, the
// goods-list panel its sort text), shows its title in the host's sort label, closes the panel
// and has the list reloaded. The host is the page's superview. Made from the nib
// "SearchOrderDetail1View" (its last object). Main run loop only.
class SearchOrderDetail1View : public SearchOrderBaseDetailView, public ui::TableViewDataSource {
 public:
  static constexpr double kRowHeight = 48;
  static constexpr const char* kReuseIdentifier = "OrderCell";

  explicit SearchOrderDetail1View(const ui::Rect& frame = {});

  // The nib's outlet.
  std::weak_ptr<ui::TableView> tableView;
  // The option dictionaries ("title", "sort") of the current kind, in the bundle list's order.
  platform::Value dataArr;

  // Loads the options of the kind and settles the option in force (see the class comment).
  void setGoodType(long long type) override;
  void setDataArrWithBasicType(long long type);
  // The sort code of an option's "sort" text (1-6), or none.
  platform::Value searchSeletedSortWithDict(const platform::Value& option) const;
  // Every row shown loses its mark.
  void setOtherCellsUnSelected();
  // (screen width, 48 times the number of options).
  ui::Size getSize() override;

  void awakeFromNib() override;
  void layoutSubviews() override;

  // Table.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override { return kRowHeight; }
  double heightForHeaderInSection(ui::TableView& table, long section) override { return 0; }
  double heightForFooterInSection(ui::TableView& table, long section) override { return 0; }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // The row marked as the option in force, if any.
  std::optional<std::size_t> markedRow() const { return markedRow_; }

 private:
  void markRow(std::size_t row);
  void chooseOption(std::size_t row);
  std::size_t optionCount() const { return dataArr.isArray() ? dataArr.count() : 0; }

  // Rows are styled from this when the table asks for them, so a reload never moves the mark.
  std::optional<std::size_t> markedRow_;
};

}  // namespace vorn
