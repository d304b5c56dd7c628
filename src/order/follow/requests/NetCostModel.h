#pragma once

#include "net/NetRestDoBaseModel.h"
#include "order/follow/records/DataAccountDetailModel.h"

namespace vorn {

// The user's funds records since a date (zamet.depository.get "2.0"), up to 100 of them.
class NetCostModel : public NetRestDoBaseModel {
 public:
  DataAccountDetailModel::List dataArr;

  // "CmitType", "createddatestart", "createddateend" (now, "yyyy/MM/dd HH:mm:ss"), "p" "0",
  // "ps" "100"; an absent argument leaves its key out.
  static platform::Value getDepositoryParaInfoCmitType(const platform::Value& cmitType, const platform::Value& createdDateStart);

  void configMutablePamas() override;
  // Only the funds records: a list under "AccountDetails" of a Status-0 reply.
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn
