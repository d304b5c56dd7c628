#pragma once

#include <memory>

#include "order/follow/detail/OrderDetailCellConfig.h"

namespace vorn {

class OrderDetailModel;

// The rows of the order detail for an order: two sections, the state first, then the goods.
class OrderDetailCoordinater {
 public:
  // Account orders: the account-status row once paid, else the status row; then goods, order
  // id, prices (always) and the total.
  static OrderDetailCellConfig::Sections getAccountDataSourceConfigWithModel(const std::shared_ptr<OrderDetailModel>& model);
  // Other orders: the status row and, unless the order delivers card secrets, the buyer-info
  // row; then goods, order id, prices (only with a unit price) and the total.
  static OrderDetailCellConfig::Sections getNormalDataSourceConfigWithModel(const std::shared_ptr<OrderDetailModel>& model);
};

}  // namespace vorn
