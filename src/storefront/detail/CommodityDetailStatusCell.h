#pragma once

#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Row 101: why the offer cannot be bought, on grey. A tap on it leads to the home tab.
class CommodityDetailStatusCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailStatusCell(const std::string& reuseIdentifier);

  std::weak_ptr<ui::ImageView> statusImage;
  std::weak_ptr<ui::Label> statusTitle;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
};

}  // namespace vorn
