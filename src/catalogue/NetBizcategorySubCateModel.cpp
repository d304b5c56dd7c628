/*
 * Asks for the types under one business category and turns the BizResult array of the reply into
 * DataCategorySubCateModel records, following the same steps as NetBizcategoryCateModel.
 */
#include "catalogue/NetBizcategorySubCateModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetBizcategorySubCateModel::configMutablePamas() {
  method = "zamet.lm.new.bizcategorytype.get";
  vers = "1.0";
}

platform::Value NetBizcategorySubCateModel::getParaInfoWithCate(const platform::Value& cateId) const {
  platform::Json params = platform::Json::object();
  // A nil category leaves BizCate out, and the request then carries no parameters from here.
  if (!cateId.isNil()) params["BizCate"] = cateId.json();
  return params;
}

void NetBizcategorySubCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // Callers can tell a failed reply by OpenAPIStatus, which is set before this return; subCateArr
  // still holds the list from the last good reply.
  if (OpenAPIStatus.isNilOrNull() || OpenAPIStatus.intValue() != 0 || !biz.isArray()) return;
  std::vector<std::shared_ptr<DataCategorySubCateModel>> list;
  for (const auto& entry : biz.json()) {
    if (!entry.is_object()) continue;
    auto model = std::make_shared<DataCategorySubCateModel>();
    model->setValuesForKeysWithDictionary(entry);
    list.push_back(std::move(model));
  }
  // Replaces the list instead of adding to it, so repeated requests do not pile up duplicates.
  subCateArr = std::move(list);
}

}  // namespace vorn
