#pragma once

#include <memory>
#include <optional>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class SearchOrderDetail3CellModel;

// What a sift row tells its page; both calls are optional.
class SearchOrderDetail3CellDelegateMothod {
 public:
  virtual ~SearchOrderDetail3CellDelegateMothod() = default;
  // After every chip tap: the chip dictionaries now chosen in the row, and the row's index path
  // (none when the row is not found in the page's table).
  virtual void currentSeletedItems(const platform::Value& items, std::optional<ui::IndexPath> indexPath) {}
  // The row's height changed.
  virtual void updateRowHeightWithIndexPath(ui::IndexPath indexPath) {}
};

// One row of the sift page: a title over chips, four to a line. A chip is chosen when the row
// model's `selectedItem` holds its tag; a touch on a chip (on touch down) toggles it, clears the
// other chips of a single-choice row, rebuilds the page's rows and hands the row's choice to the
// page. Made from the nib "SearchOrderDetail3View" (its second object). Main run loop only.
class SearchOrderDetail3Cell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SearchOrderDetail3Cell";
  static constexpr double kChipHeight = 26;
  static constexpr double kLineHeight = 33;
  static constexpr double kContainerTop = 44;
  static constexpr double kSideMargin = 8;

  explicit SearchOrderDetail3Cell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = kReuseIdentifier);

  // The nib's outlets.
  std::weak_ptr<ui::Label> title;
  std::weak_ptr<ui::View> containerView;
  std::weak_ptr<SearchOrderDetail3CellModel> model;
  std::weak_ptr<SearchOrderDetail3CellDelegateMothod> delegate;
  bool isMultipleSelected = false;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<SearchOrderDetail3CellModel>& rowModel) { model = rowModel; }
  // Shows the model's title and makes its chips.
  void loadDataWithModel(const std::shared_ptr<SearchOrderDetail3CellModel>& rowModel);
  void itemClick(ui::Button& item);
  // The chip dictionaries of the chosen chips, in the order of `selectedItem`'s keys.
  platform::Value getCurrentSelectedItem();

  // The frame of chip `index` in the container, for a screen `screenWidth` wide.
  static ui::Rect chipFrame(long index, double screenWidth);

  void layoutSubviews() override;
};

}  // namespace vorn
