#include "search/SearchResultModel.h"

#include <string>

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

// The title label of an offer row: the screen's width less these margins, system font 15.
constexpr double kTitleMargins = 16 + 117;
constexpr double kTitleFontSize = 15;
constexpr double kOneLine = 20;

// The reply is read in place: the records' values are views of it.
std::shared_ptr<SearchResultFacetModel> facetWith(const platform::Value& facet) {
  auto model = std::make_shared<SearchResultFacetModel>();
  model->setValuesForKeysWithDictionary(facet);
  const platform::Value terms = facet["terms"];
  for (std::size_t i = 0; i < terms.count() && terms.isArray(); ++i) {
    const platform::Value element = terms[i];
    if (!element.isObject()) continue;
    auto term = std::make_shared<SearchResultTermModel>();
    term->setValuesForKeysWithDictionary(element);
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
  const double width = ui::Screen::mainScreen().bounds().width() - kTitleMargins;
  const double height = HandleHelp::textHeightFromString(model->Name.stringValue(), width, kTitleFontSize);
  const bool longTitle = height > kOneLine;
  model->equipmentTitleH = longTitle ? 42 : 22;
  if (model->ServiceType.intValue() == 5)
    return CommodityListCellConfig::cellConfigWithClassName("CommodityListAccountIdCell", model, 100);
  if (model->ImgIco.intValue() == 1)
    return CommodityListCellConfig::cellConfigWithClassName("CommodityListEquipmentCell", model, longTitle ? 101 : 81);
  return CommodityListCellConfig::cellConfigWithClassName("CommodityListMoneyCell", model, 93);
}

}  // namespace vorn
