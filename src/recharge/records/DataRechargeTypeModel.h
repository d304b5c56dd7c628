#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One recharge method of a point-card face value: the offer that sells it, the server's name for
// it, its price in yuan (a decimal text), the server's method type ("ConsignmentPrice" quick
// charge by customer service, "CryptoPrice" automatic card secrets; compared as text) and the
// label shown for it, which the reply reading sets from the type. The card-secret order page is
// also opened with one naming only its offer. Main thread only.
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
