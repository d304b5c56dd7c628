#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "foundation/widgets/CommodityListBaseCell.h"

namespace vorn {

// The row of a game-gold offer, and of every kind without a row of its own (93 high): title,
// price, the unit-price line when it says something, game name and area line. Main run loop only.
class CommodityListMoneyCell : public CommodityListBaseCell {
 public:
  static constexpr const char* kClassName = "CommodityListMoneyCell";
  using CommodityListBaseCell::CommodityListBaseCell;

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> singlePriceLabel;
  std::weak_ptr<ui::Label> gameNameLabel;
  std::weak_ptr<ui::Label> gameInfoLabel;

  void setModel(const std::shared_ptr<DataSearchModel>& offer) override;
  void makeOutlets() override;
};

}  // namespace vorn
