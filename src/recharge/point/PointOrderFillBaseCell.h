#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ActivityIndicator;
}

namespace vorn {

class PointOrderFillModel;

// What the point-card order form's cells report to the form; every call is optional.
class PointOrderFillBaseCellDelegate {
 public:
  virtual ~PointOrderFillBaseCellDelegate() = default;
  // The quantity went up or down by one.
  virtual void orderQtyIncrease() {}
  virtual void orderQtyReduce() {}
  // The accessory button of a row was tapped.
  virtual void triggerAccessoryModel(const std::shared_ptr<PointOrderFillModel>& model) {}
};

// Posted by the form when a row is selected: every text row gives up the keyboard.
inline constexpr const char* kNotificationPointFillInTextFieldResign = "NotificationPointFillInTextFieldResign";

// The base of the point-card order form's cells: the order record the row shows and edits, the
// row code (given before the record, which the cells read by it), the form as delegate, and two
// accessory kinds of its own: 5 a running grey spinner, 6 a clear button that reports
// triggerAccessoryModel. Main run loop only.
class PointOrderFillBaseCell : public ui::TableViewCell {
 public:
  static constexpr int kAccessoryActivity = 5;
  static constexpr int kAccessoryButton = 6;

  using ui::TableViewCell::TableViewCell;

  std::shared_ptr<PointOrderFillModel> model;
  long long cellType = 0;
  std::weak_ptr<PointOrderFillBaseCellDelegate> delegate;

  virtual void setModel(const std::shared_ptr<PointOrderFillModel>& record) { model = record; }
  void setCellType(long long type) { cellType = type; }
  std::shared_ptr<ui::ActivityIndicator> activityIndicatorView();
  // The platform's accessory types by their number, and the two kinds above.
  void setPointAccessoryType(int kind);

 private:
  std::shared_ptr<ui::ActivityIndicator> activityIndicatorView_;
};

}  // namespace vorn
