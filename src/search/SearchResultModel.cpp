#include "search/SearchResultModel.h"

#include <string>

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

// The reply is read in place: the records' values are views of it.
std::shared_ptr<SearchResultFacetModel> facetWith(const platform::Value& facet) {
  auto model = std::make_shared<SearchResultFacetModel>();
  model->setValuesForKeysWithDictionary(facet);
  for (auto& term : recordsFromArray<SearchResultTermModel>(facet["terms"], NonDictionary::Skip)) {
    if (auto text = term->term.string()) {
      // The id comes first, the name last; a term without "|" is both.
      term->Id = text->substr(0, text->find('|'));
      const auto last = text->rfind('|');
      term->Name = last == std::string::npos ? *text : text->substr(last + 1);
    }
    model->terms.push_back(std::move(term));
  }
  return model;
}

}  // namespace

std::shared_ptr<SearchResultModel> SearchResultModel::resultModelWithReply(const platform::Value& reply) {
  const platform::Value bizResult = reply["BizResult"];
  const platform::Value status = reply["Status"];
  if (!bizResult.isObject() || !(status.isNumber() || status.isString()) || status.intValue() != 0) return nullptr;

  auto result = std::make_shared<SearchResultModel>();
  if (const platform::Value facet = bizResult["facet"]; facet.isObject()) result->facetModel = facetWith(facet);
  if (const platform::Value list = bizResult["list"]; list.isArray()) {
    Rows rows;
    rows.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i) {
      const platform::Value element = list[i];
      if (!element.isObject()) continue;
      auto offer = std::make_shared<DataSearchModel>();
      offer->setValueWithSearchResultDictionary(element);
      rows.push_back(cellConfigWithModel(offer));
    }
    result->list = std::move(rows);
  }
  return result;
}

std::shared_ptr<CommodityListCellConfig> SearchResultModel::cellConfigWithModel(
    const std::shared_ptr<DataSearchModel>& model) {
  if (!model) return nullptr;
  const bool longTitle = CommodityListCellConfig::measureTitle(*model);
  if (model->ServiceType.intValue() == 5)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kAccountCell, model, 100);
  if (model->ImgIco.intValue() == 1)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kEquipmentCell, model,
                                                            longTitle ? 101 : 81);
  return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kMoneyCell, model, 93);
}

}  // namespace vorn
