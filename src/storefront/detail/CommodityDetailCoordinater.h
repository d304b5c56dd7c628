#pragma once

#include <memory>
#include <vector>

#include "storefront/detail/CommodityDetailCellConfig.h"

namespace vorn {

// Turns an offer into the sections of the goods detail: each method gives the rows of one
// section. Class methods only; main run loop.
class CommodityDetailCoordinater {
 public:
  using Rows = std::vector<std::shared_ptr<CommodityDetailCellConfig>>;
  using Model = std::shared_ptr<DataCommodityDetailModel>;

  // [101 when it cannot be bought], 102 (gold) or 103, [110 for accounts], 104, 105, 106.
  static Rows commodityDetailInfoSectionWithModel(const Model& model);
  // 113, "卖家商品描述".
  static Rows sellerInfoDescribeWithModel(const Model& model);
  // 111, 112, "安全信息".
  static Rows commodityDetailAccountSecureInfoWithModel(const Model& model);
  // 107, "保障服务".
  static Rows commodityDeailSignsSectionWithModel(const Model& model);
  // 109, 108, "卖家信息".
  static Rows sellerInfoSectionWithModel(const Model& model);

  // The sections of an offer, in order: the offer, the description (when there is one), the
  // account's security (accounts), the signs (when there are any), the seller.
  static std::vector<Rows> sectionsWithModel(const Model& model);

  // False for an offer with a reason not to sell, and for the logged-in user's own offer.
  static bool commodityIsCanBuyWithModel(const Model& model);
};

}  // namespace vorn
