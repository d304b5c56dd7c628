#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "foundation/widgets/CommodityListBaseCell.h"

namespace vorn {

// The row of an equipment offer (81 high, 101 for a title of two lines): the title (with the
// picture sign when the offer has pictures), price, game name and area line. Main run loop only.
class CommodityListEquipmentCell : public CommodityListBaseCell {
 public:
  static constexpr const char* kClassName = "CommodityListEquipmentCell";
  static constexpr double kOneLineTitle = 22;
  using CommodityListBaseCell::CommodityListBaseCell;

  std::weak_ptr<ui::AttributedLabel> titleView;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> gameInfoLabel;
  std::weak_ptr<ui::Label> gameNameLabel;
  // The height of the title area; the lines under it follow it.
  double titleLabelLayoutH = kOneLineTitle;

  void setModel(const std::shared_ptr<DataSearchModel>& offer) override;
  void makeOutlets() override;
  void layoutSubviews() override;
};

}  // namespace vorn
