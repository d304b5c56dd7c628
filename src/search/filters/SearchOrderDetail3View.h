#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "search/filters/SearchOrderBaseDetailView.h"
#include "search/filters/SearchOrderDetail3Cell.h"

namespace vorn {

class SearchOrderDetail3CellModel;

// The sift page of both filter panels: rows of option chips. The first rows come from the
// bundle list "searchConditionProfile" under the sift type (1 search panel, 2 goods-list panel);
// the panel appends rows of categories from the server. Chip taps go to the panel (its
// superview) as the row's chosen chips; the reset button empties every row and has the panel
// clear its working values; the confirm button has the panel close, write its working values
// into its criteria and reload its list. Made from the nib "SearchOrderDetail3View" (its first
// object). Main run loop only.
class SearchOrderDetail3View : public SearchOrderBaseDetailView,
                               public ui::TableViewDataSource,
                               public SearchOrderDetail3CellDelegateMothod {
 public:
  static constexpr double kConfirmHeight = 44;
  static constexpr double kResetHeight = 48;

  explicit SearchOrderDetail3View(const ui::Rect& frame = {});

  unsigned long long siftType = 0;
  std::vector<std::shared_ptr<SearchOrderDetail3CellModel>> dataArr;
  // The nib's outlets.
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Button> confirmBtn;
  // The table's footer with the reset button; made on first use.
  std::shared_ptr<ui::View> resetView();

  // Rebuilds the rows from the bundle list under `type` and puts the reset footer under them.
  void setSiftType(unsigned long long type);
  // A new row model from a row dictionary, with its height and no chip chosen.
  std::shared_ptr<SearchOrderDetail3CellModel> configSiftModelWithDict(const platform::Value& dict);
  // The page does not depend on the kind of goods.
  void setGoodType(long long type) override {}
  // From the page's top to the foot of the panel it lies in, which fills the list's view below its
  // bar (screen height - 104 where that view reaches the screen's foot); without a panel,
  // (screen width, screen height - 104).
  ui::Size getSize() override;

  void awakeFromNib() override;
  void resetClick();
  void confirmOrCommitClick(ui::Button& sender);

  // Table.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // Rows.
  void currentSeletedItems(const platform::Value& items, std::optional<ui::IndexPath> indexPath) override;
  void updateRowHeightWithIndexPath(ui::IndexPath indexPath) override;

  // The table over the confirm button along the bottom.
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::View> resetView_;
};

}  // namespace vorn
