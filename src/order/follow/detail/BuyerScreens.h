#pragma once

#include <memory>
#include <string>

namespace vorn {

// Told by the buyer identity check once it has succeeded and closed itself. Optional.
class OrderCheckBuyerInfoDelegate {
 public:
  virtual ~OrderCheckBuyerInfoDelegate() = default;
  virtual void validateIdentitySuccess() {}
};

// What the order detail hands the scenes of the bought account before it shows them: the
// identity check (scene "OrderCheckBuyerInfoController" of "Order") its delegate, the account
// data (scene "OrderExtractAccountInfoController" of "Order") the order id. They live with the
// order detail, which the buyer screens build on, so that the two folders never include each other.
class OrderCheckBuyerInfoScreen {
 public:
  virtual ~OrderCheckBuyerInfoScreen() = default;
  std::weak_ptr<OrderCheckBuyerInfoDelegate> delegate;
};

class OrderExtractAccountInfoScreen {
 public:
  virtual ~OrderExtractAccountInfoScreen() = default;
  std::string orderId;
};

}  // namespace vorn
