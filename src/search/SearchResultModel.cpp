#include "search/SearchResultModel.h"

#include <array>
#include <string>
#include <string_view>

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

// The row of an offer by its trading mode, its picture flag and its title's length.
std::shared_ptr<CommodityListCellConfig> rowOf(const platform::Value& tradingType, const platform::Value& picture,
                                               bool longTitle, CommodityListOffer offer) {
  if (tradingType.intValue() == 5)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kAccountCell, std::move(offer), 100);
  if (picture.intValue() == 1)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kEquipmentCell, std::move(offer),
                                                            longTitle ? 101 : 81);
  return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kMoneyCell, std::move(offer), 93);
}

// A row from one offer of the reply: its kind and height come from three keys; the offer itself
// is read when the row is shown.
std::shared_ptr<CommodityListCellConfig> rowOfElement(const platform::Value& element) {
  // One walk along the offer's keys: it lies in memory in that order, so the walk costs less
  // than a search per key.
  enum { kHasImageIcon, kTitle, kTradingType, kKeyCount };
  static constexpr std::array<std::string_view, kKeyCount> kKeys = {"HasImageIcon", "Title", "TradingType"};
  std::array<platform::Value, kKeyCount> v;
  element.valuesForKeys(kKeys, v);
  const bool longTitle = CommodityListCellConfig::isLongTitle(v[kTitle], v[kHasImageIcon]);
  CommodityListOffer offer(
      element, [](DataSearchModel& model, const platform::Value& dict) { model.setValueWithSearchResultDictionary(dict); },
      longTitle ? CommodityListCellConfig::kLongTitleHeight : CommodityListCellConfig::kShortTitleHeight);
  return rowOf(v[kTradingType], v[kHasImageIcon], longTitle, std::move(offer));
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
      if (element.isObject()) rows.push_back(rowOfElement(element));
    }
    result->list = std::move(rows);
  }
  return result;
}

std::shared_ptr<CommodityListCellConfig> SearchResultModel::cellConfigWithModel(
    const std::shared_ptr<DataSearchModel>& model) {
  if (!model) return nullptr;
  const bool longTitle = CommodityListCellConfig::measureTitle(*model);
  return rowOf(model->ServiceType, model->ImgIco, longTitle, model);
}

}  // namespace vorn
