#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vorn {

class OrderDetailModel;

// What the order detail's rows report to their screen. All optional.
class OrderDetailCellDelegate {
 public:
  virtual ~OrderDetailCellDelegate() = default;
  // The pay countdown ran out while it was showing.
  virtual void reloadOrderDetailData() {}
  // The account-status row's screenshots were asked for.
  virtual void showAccountImages() {}
  // The delivery-place picture was tapped.
  virtual void showJSReceiveInfoDeliverPlaceImageUrl() {}
};

// The base of the order detail's rows: it holds the order and the delegate; each row fills its
// views from the order in setModel. Main run loop only.
class OrderDetailBaseCell : public ui::TableViewCell {
 public:
  OrderDetailBaseCell();

  std::shared_ptr<OrderDetailModel> model;
  std::weak_ptr<OrderDetailCellDelegate> delegate;

  virtual void setModel(const std::shared_ptr<OrderDetailModel>& order) { model = order; }
  // Rows that report their own height give it here; the others are measured from their views.
  virtual bool reportsOwnHeight() const { return false; }
  // The height the row needs (its own report, or the bottom of its lowest view plus a margin).
  virtual double cellHeight() const;
  ui::Size sizeThatFits(ui::Size size) const override { return {size.width, cellHeight()}; }
};

}  // namespace vorn
