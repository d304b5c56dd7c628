/*
 * Forwards the steps of a search request, naming the service call, building its parameters and
 * reading its reply, to RequestTemplate and SearchResultModel, and keeps only the result.
 */
#include "search/NetSearchModel.h"

#include "platform/core/Json.h"
#include "search/requests/RequestTemplate.h"

namespace vorn {

void NetSearchModel::configMutablePamas() {
  method = "zamet.mobileservice.search.post";
  vers = "1.0";
}

platform::Value NetSearchModel::getParaInfoWithSearchModel(const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return platform::Value(platform::Json::object());
  return RequestTemplate::requestWithSearchModel(*model)->toDictionary();
}

void NetSearchModel::downFinishConfigDataWith(const platform::Value& reply) {
  // A reply that cannot be used gives none, so it also clears the result of an earlier search.
  resultModel = SearchResultModel::resultModelWithReply(reply);
}

std::shared_ptr<CommodityListCellConfig> NetSearchModel::getCellConfigWithmodel(
    const std::shared_ptr<DataSearchModel>& model) const {
  return SearchResultModel::cellConfigWithModel(model);
}

}  // namespace vorn
