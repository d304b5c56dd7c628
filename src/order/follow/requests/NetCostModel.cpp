/*
 * Asks for the user's funds records and turns the reply into a list of DataAccountDetailModel.
 */
#include "order/follow/requests/NetCostModel.h"

#include "foundation/HandleHelp.h"
#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

platform::Value NetCostModel::getDepositoryParaInfoCmitType(const platform::Value& cmitType,
                                                            const platform::Value& createdDateStart) {
  // The end date is the time of this call, so the parameters should be built anew for each
  // request.
  platform::Json params{{"createddateend", HandleHelp::getCurrentTime()}, {"p", "0"}, {"ps", "100"}};
  if (!cmitType.isNilOrNull()) params["CmitType"] = cmitType.json();
  if (!createdDateStart.isNilOrNull()) params["createddatestart"] = createdDateStart.json();
  return params;
}

void NetCostModel::configMutablePamas() {
  method = "zamet.depository.get";
  vers = "2.0";
  feild = "";
}

void NetCostModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Cleared first, so a failed reply leaves an empty list and not the records of an earlier one.
  dataArr.clear();
  const platform::Value status = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // A missing Status counts as a failure, not as 0.
  if (status.isNilOrNull() || status.intValue() != 0 || biz.isNilOrNull()) return;
  dataArr = recordsFromArray<DataAccountDetailModel>(biz["AccountDetails"], NonDictionary::Skip);
}

}  // namespace vorn
