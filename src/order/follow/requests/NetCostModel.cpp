#include "order/follow/requests/NetCostModel.h"

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

platform::Value NetCostModel::getDepositoryParaInfoCmitType(const platform::Value& cmitType,
                                                            const platform::Value& createdDateStart) {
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
  dataArr.clear();
  const platform::Value status = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  if (status.isNilOrNull() || status.intValue() != 0 || biz.isNilOrNull()) return;
  const platform::Value details = biz["AccountDetails"];
  for (std::size_t i = 0; i < details.count(); ++i) {
    const platform::Value entry = details[i];
    if (!entry.isObject()) continue;
    auto record = std::make_shared<DataAccountDetailModel>();
    record->setValuesForKeysWithDictionary(entry);
    dataArr.push_back(std::move(record));
  }
}

}  // namespace vorn
