#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "foundation/widgets/CommodityListBaseCell.h"

namespace vorn {

// The row of a game-account offer (100 high): title, price, game line, and the picture and
// account prompts the offer earns. Main run loop only.
class CommodityListAccountIdCell : public CommodityListBaseCell {
 public:
  static constexpr const char* kClassName = "CommodityListAccountIdCell";
  using CommodityListBaseCell::CommodityListBaseCell;

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> gameInfoLabel;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> imagePromptLabel;
  std::weak_ptr<ui::Label> accountPromptLabel;

  void setModel(const std::shared_ptr<DataSearchModel>& offer) override;
  void makeOutlets() override;
  // The prompts' borders, as the nib dresses them.
  void awakeFromNib() override;
};

}  // namespace vorn
