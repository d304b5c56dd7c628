/*
 * Requests the sub-categories of one business category and turns a successful reply into records,
 * with the category id as the only parameter.
 */
#include "catalogue/requests/NetBizcategorySubCateModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

void NetBizcategorySubCateModel::configMutablePamas() {
  method = "zamet.lm.new.bizcategorytype.get";
  vers = "1.0";
}

platform::Value NetBizcategorySubCateModel::getParaInfoWithCate(const platform::Value& cateId) const {
  platform::Json params = platform::Json::object();
  if (!cateId.isNil()) params["BizCate"] = cateId.json();
  return params;
}

void NetBizcategorySubCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // A missing Status counts as a failure. subCateArr is then left as it was, which keeps "no list
  // came" distinct from a list without entries.
  if (OpenAPIStatus.isNilOrNull() || OpenAPIStatus.intValue() != 0 || !biz.isArray()) return;
  subCateArr = recordsFromArray<DataCategorySubCateModel>(biz, NonDictionary::Skip);
}

}  // namespace vorn
