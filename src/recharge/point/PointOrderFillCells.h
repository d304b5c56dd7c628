#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"
#include "recharge/point/PointOrderFillBaseCell.h"

namespace vorn {

// The rows of the point-card order form, each filled from the order record by its row code.
// Main run loop only.

// The goods lines: 101 the offer's name, 102 the unit price ("￥%.2f").
class PointOrderFillGoodsInfoCell : public PointOrderFillBaseCell {
 public:
  explicit PointOrderFillGoodsInfoCell(const std::string& reuseIdentifier);
  std::weak_ptr<ui::Label> pointCommodityTitle;
  std::weak_ptr<ui::Label> pointCommodityInfo;
  void setModel(const std::shared_ptr<PointOrderFillModel>& record) override;
  void layoutSubviews() override;
};

// The choice rows 104-107: "游戏区", "游戏服", "充值类型", "用户类型" and the chosen value, or three
// blanks while none is chosen.
class PointOrderFillChooseCell : public PointOrderFillBaseCell {
 public:
  explicit PointOrderFillChooseCell(const std::string& reuseIdentifier);
  void setModel(const std::shared_ptr<PointOrderFillModel>& record) override;
};

// The quantity row (103): a three-segment control, lower, the quantity, raise; the quantity stays
// between 1 and the offer's limit (no upper bound when the limit is 0).
class PointOrderFillQtyCell : public PointOrderFillBaseCell {
 public:
  explicit PointOrderFillQtyCell(const std::string& reuseIdentifier);
  std::weak_ptr<ui::SegmentedControl> segmentQty;
  void setModel(const std::shared_ptr<PointOrderFillModel>& record) override;
  void qtySegmentChanged();
};

// The text rows 108 account, 109 game user name, 110 temporary game password and 111 phone
// number, each required ("必填"); the phone number is grouped 3-4-4 as it is typed.
class PointOrderFillInCell : public PointOrderFillBaseCell, public ui::TextFieldDelegate {
 public:
  explicit PointOrderFillInCell(const std::string& reuseIdentifier);
  ~PointOrderFillInCell() override;
  std::weak_ptr<ui::Label> fillInTitle;
  std::weak_ptr<ui::TextField> fillInTextField;
  void setModel(const std::shared_ptr<PointOrderFillModel>& record) override;
  void FillInTextFieldEditingChanged();
  bool textFieldShouldReturn(ui::TextField& textField) override;

 private:
  void observe();
  bool observing_ = false;
};

}  // namespace vorn
