#pragma once

#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "storefront/detail/CommodityDetailBaseCell.h"

namespace vorn {

// Row 109 draws the seller's grade icons and row 111 the account's security score as a star
// bar, in the star area of the row.
class CommodityDetailCreditCell : public CommodityDetailBaseCell {
 public:
  explicit CommodityDetailCreditCell(const std::string& reuseIdentifier);

  std::weak_ptr<ui::Label> creditTitle;
  std::weak_ptr<ui::View> startView;
  // made on first use, at the star area's size
  std::shared_ptr<StarRatingBarView> rateBarView;
  std::shared_ptr<StartGradeView> gradeView;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) override;
};

}  // namespace vorn
