#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// Turns an order record into the order form's sections (each a list of rows) with their header
// views, heights and row tags. Class methods only; main thread only.
class OrderFillCoordinate {
 public:
  using Section = std::vector<std::shared_ptr<OrderFillCellConfig>>;

  // Row tags: the same numbers on the row and its cell.
  static constexpr std::int64_t kAccountTitleTag = 1001;
  static constexpr std::int64_t kAccountGameTag = 1002;
  static constexpr std::int64_t kAccountPriceTag = 1003;
  static constexpr std::int64_t kContactPhoneTag = 1004;
  static constexpr std::int64_t kContactQQTag = 1005;
  static constexpr std::int64_t kIndemnityTag = 20151204;
  static constexpr std::int64_t kFirstIncrementTag = 20151105;

  // Goods rows of a guarantee trade or consignment: title, game, unit price, quantity, and the
  // insurance row when the offer can be insured.
  static Section baseCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model);
  // Goods rows of an account trade: title, game, account price.
  static Section idCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model);
  // Insurance and value-added service rows of an account trade (may be empty).
  static Section incrementConfigWithModel(const std::shared_ptr<OrderConfigModel>& model);
  // Contact rows of an account trade: QQ, then phone.
  static Section infomationConfigWithModel(const std::shared_ptr<OrderConfigModel>& model);
  // Quick-login rows; `loginAction` serves the header's login button.
  static Section loginCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model,
                                          std::function<void()> loginAction);
  // The receiving-information section: one "OrderFillCustomCell" row carrying the record, header
  // height 32; 48 points high, or 25 points per entry of `inputDict` less 7 when the record has a
  // phone and its `inputDict` has other than 2 entries (and at least one).
  static Section addressCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model);

  static std::shared_ptr<ui::View> getLoginSignSectionViewTarget(std::function<void()> action);
  static std::shared_ptr<ui::View> getAddressSectionView();
  static std::shared_ptr<ui::View> getSectionTitleViewWithTitle(const std::string& title);

  // The role fields of the record that hold non-empty text, under their own names.
  static platform::Value returnDictWithConfigModel(const std::shared_ptr<OrderConfigModel>& model);
};

}  // namespace vorn
