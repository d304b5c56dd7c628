/*
 * Requests the business categories of one game and turns a successful reply into records. The
 * method name and parameters are prepared first; downFinishConfigDataWith then reads the reply.
 */
#include "catalogue/requests/NetBizcategoryCateModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

void NetBizcategoryCateModel::configMutablePamas() {
  method = "zamet.lm.new.bizcategorys.get";
  vers = "1.0";
}

platform::Value NetBizcategoryCateModel::getParaInfoWithGameID(const platform::Value& gameId) const {
  platform::Json params = platform::Json::object();
  if (!gameId.isNil()) params["gm"] = gameId.json();
  return params;
}

void NetBizcategoryCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // Returning here leaves cateArr untouched, whereas an empty list with Status 0 sets it to an
  // empty vector.
  if (OpenAPIStatus.isNilOrNull() || OpenAPIStatus.intValue() != 0 || !biz.isArray()) return;
  cateArr = recordsFromArray<DataCategoryCateModel>(biz, NonDictionary::Skip);
}

}  // namespace vorn
