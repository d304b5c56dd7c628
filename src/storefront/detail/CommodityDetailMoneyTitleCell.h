#pragma once

#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Row 102: the title of a game-gold offer beside the money icon.
class CommodityDetailMoneyTitleCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailMoneyTitleCell(const std::string& reuseIdentifier);

  std::weak_ptr<ui::ImageView> moneyIcon;
  std::weak_ptr<ui::Label> moneyTitle;

  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
};

}  // namespace vorn
