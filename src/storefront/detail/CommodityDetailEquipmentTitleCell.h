#pragma once

#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Row 103: the offer's first picture with the picture count on its badge, and the title.
class CommodityDetailEquipmentTitleCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailEquipmentTitleCell(const std::string& reuseIdentifier);

  std::weak_ptr<ui::ImageView> equipmentImage;
  std::weak_ptr<ui::ImageView> equipmentSubscriptImage;
  std::weak_ptr<ui::Label> equipmentTitle;
  // made on first use
  std::shared_ptr<ui::Label> equipmentImageCountLabel;

  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
};

}  // namespace vorn
