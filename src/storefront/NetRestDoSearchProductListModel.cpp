#include "storefront/NetRestDoSearchProductListModel.h"

#include <utility>

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

// An empty text would ask for offers whose field is empty, that is for none.
bool hasValue(const platform::Value& value) {
  if (value.isNilOrNull()) return false;
  return !value.isString() || !value.stringValue().empty();
}

}  // namespace

void NetRestDoSearchProductListModel::configMutablePamas() {
  method = "zamet.trade.bizoffer.get";
  vers = "3.2";
}

platform::Value NetRestDoSearchProductListModel::getParaInfoWithListModel(
    const std::shared_ptr<DataGameListModel>& model) const {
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
    const platform::Value offers = bizResult["OfferList"];
    for (const auto& offer : recordsFromArray<DataSearchModel>(offers, NonDictionary::Skip))
      dataArray.push_back(getCellConfigWithmodel(offer));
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
  const long long basicType = model->BizofferBasicType.intValue();
  if (basicType == 0)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kEquipmentCell, model,
                                                            longTitle ? 101 : 81);
  if (basicType == 2)
    return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kAccountCell, model, 100);
  return CommodityListCellConfig::cellConfigWithClassName(CommodityListCellConfig::kMoneyCell, model, 93);
}

}  // namespace vorn
