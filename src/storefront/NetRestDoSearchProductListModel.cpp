#include "storefront/NetRestDoSearchProductListModel.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Json.h"

namespace vorn {

namespace {

// An empty text would ask for offers whose field is empty, that is for none.
bool hasValue(const platform::Value& value) {
  if (value.isNilOrNull()) return false;
  return !value.isString() || !value.stringValue().empty();
}

// The row of an offer by its kind of goods and its title's length.
std::shared_ptr<CommodityListCellConfig> rowOf(const platform::Value& basicType, bool longTitle,
                                               CommodityListOffer offer) {
  const long long kind = basicType.intValue();
  if (kind == 0)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kEquipmentCell, std::move(offer),
                                                            longTitle ? 101 : 81);
  if (kind == 2)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kAccountCell, std::move(offer), 100);
  return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kMoneyCell, std::move(offer), 93);
}

// A row reads an offer's keys up to "Name", in its first two kilobytes or so. Asking for those
// bytes of the offers ahead builds 10,000 rows about three times faster; the search results'
// rows, which walk all of an offer, were slower with it.
constexpr std::size_t kOfferReadAhead = 2048;

// A row from one offer of the reply: its kind and height come from three keys; the offer itself,
// filled by key, is read when the row is shown.
std::shared_ptr<CommodityListCellConfig> rowOfElement(const platform::Value& element) {
  // One walk along the offer's keys: it lies in memory in that order, so the walk costs less
  // than a search per key.
  enum { kBizofferBasicType, kImgIco, kName, kKeyCount };
  static constexpr std::array<std::string_view, kKeyCount> kKeys = {"BizofferBasicType", "ImgIco", "Name"};
  std::array<platform::Value, kKeyCount> v;
  element.valuesForKeys(kKeys, v);
  const bool longTitle = CommodityListCellConfig::isLongTitle(v[kName], v[kImgIco]);
  CommodityListOffer offer(
      element, [](DataSearchModel& model, const platform::Value& dict) { model.setValuesForKeysWithDictionary(dict); },
      longTitle ? CommodityListCellConfig::kLongTitleHeight : CommodityListCellConfig::kShortTitleHeight);
  return rowOf(v[kBizofferBasicType], longTitle, std::move(offer));
}

}  // namespace

void NetRestDoSearchProductListModel::configMutablePamas() {
  method = "zamet.trade.bizoffer.get";
  vers = "3.2";
}

platform::Value NetRestDoSearchProductListModel::getParaInfoWithListModel(
    const std::shared_ptr<DataGameListModel>& model) {
  platform::Json params = platform::Json::object();
  if (model) {
    const std::pair<const char*, const platform::Value*> fields[] = {
        {"gm", &model->gm},           {"ga", &model->ga},           {"gs", &model->gs},
        {"raceid", &model->raceid},   {"cate", &model->cate},       {"p", &model->page},
        {"ps", &model->ps},           {"lp", &model->lp},           {"hp", &model->hp},
        {"sort", &model->sort},       {"Nakedico", &model->Nakedico}, {"Retrieveico", &model->Retrieveico},
        {"Flag", &model->Flag},       {"subcate", &model->subcate}, {"keyword", &model->keyword},
    };
    for (const auto& [key, value] : fields)
      if (hasValue(*value)) params[key] = value->json();
  }
  params["ts"] = "2,1,5";
  return params;
}

void NetRestDoSearchProductListModel::downFinishConfigDataWith(const platform::Value& reply) {
  dataArray = Rows{};
  const platform::Value bizResult = reply["BizResult"];
  const platform::Value status = reply["Status"];
  const bool ok = !bizResult.isNilOrNull() && (status.isNumber() || status.isString()) && status.intValue() == 0;
  if (ok) {
    if (const platform::Value offers = bizResult["OfferList"]; offers.isArray()) {
      dataArray.reserve(offers.count());
      offers.forEachElement(
          [this](const platform::Value& element) {
            if (element.isObject()) dataArray.push_back(rowOfElement(element));
          },
          kOfferReadAhead);
    }
    isExist = !dataArray.empty();
    if (!isExist) FeedBackResult = kNothingMore;
    return;
  }
  isExist = false;
  const std::string text = reply["FeedBackResult"].stringValue();
  FeedBackResult = text.empty() ? kNothingMore : text;
}

std::shared_ptr<CommodityListCellConfig> NetRestDoSearchProductListModel::getCellConfigWithmodel(
    const std::shared_ptr<DataSearchModel>& model) const {
  if (!model) return nullptr;
  const bool longTitle = CommodityListCellConfig::measureTitle(*model);
  return rowOf(model->BizofferBasicType, longTitle, model);
}

}  // namespace vorn
