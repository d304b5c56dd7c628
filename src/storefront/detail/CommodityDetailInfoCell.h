/*
 * Declares a caption and value row whose setModel picks the text by cellType, so the type has to
 * be set before the model is.
 */
#pragma once

#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Rows 104-106, 108 and 112: a caption and its value.
class CommodityDetailInfoCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailInfoCell(const std::string& reuseIdentifier);

  std::weak_ptr<ui::Label> commodityInfoTitle;
  std::weak_ptr<ui::Label> commodityInfoTitleDescription;

  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
};

}  // namespace vorn
