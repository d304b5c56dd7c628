#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The offer that the face-value lookup of the phone-credit and QQ pages found: the offer to
// order (BizofferId), its charging area (AreaId, sent with the order), the texts naming the
// number's province and operator (AreaName, GameName) and its price in yuan (a decimal text).
// Filled by key-value coding from the lookup's BizResult, values kept as they came; only
// FeedBackResult is set when no offer came. Main thread only.
class DataBizofferIdModel : public BaseDataModel {
 public:
  platform::Value AreaId, GameId, IsMatchValue, IsShowList, SubCateId;
  platform::Value AreaName, BizofferId, DueTime, GameName, Price, Ga;
  platform::Value FeedBackResult;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
