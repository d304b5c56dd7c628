#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One recharge method of a point-card face value: the offer that sells it, its name and price,
// the server's method type ("ConsignmentPrice", "CryptoPrice") and the name shown for it. The
// card-secret order page is opened with one naming only its offer. Main thread only.
class DataRechargeTypeModel : public BaseDataModel {
 public:
  platform::Value BizOfferId;
  platform::Value Name;
  platform::Value Price;
  platform::Value Type;
  platform::Value rechargeTypeName;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
