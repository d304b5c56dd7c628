/*
 * Fetches a consignment offer's settings as a list of named items and copies the known ones into
 * the order record. downFinishConfigDataWith must run first: it judges the reply, sets
 * isExistBizDetail and fills arrModel, which setOrderConfigModel then walks. The second step does
 * not read the flag, so callers check it themselves.
 */
#include "order/place/requests/NetGoldBizDetailModel.h"

#include <nlohmann/json.hpp>

#include "foundation/records/RecordLists.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/OrderConfigMapping.h"
#include "recharge/records/DataGameCategoryModel.h"

namespace vorn {

using namespace order_config_detail;

void NetGoldBizDetailModel::configMutablePamas() {
  method = "Zamet.trade.order.gold.desc";
  vers = "2.0";
  feild = "";
}

platform::Value NetGoldBizDetailModel::getBizDetailParaInfo(const platform::Value& bizOfferId) {
  nlohmann::json params = nlohmann::json::object();
  // A nil id leaves the key out, giving an empty object.
  if (!bizOfferId.isNil()) params["bizofferId"] = bizOfferId.json();
  return params;
}

void NetGoldBizDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Cleared before any return, so a refused reply cannot leave an earlier reply's items behind.
  arrModel.clear();
  const platform::Value biz = reply["BizResult"];
  ErrMessage = biz["ErrMessage"];
  // Set before the reply is judged, so a good reply can carry this failure text too;
  // isExistBizDetail tells success, not ErrMessage.
  if (ErrMessage.isNull()) ErrMessage = "获取失败";
  // 0 means success; a missing or null status is refused below instead of being read as a number.
  const platform::Value status = reply["Status"];
  const platform::Value objectData = biz["ObjectData"];
  const platform::Value items = objectData["Items"];
  // A reply without its configuration (no ObjectData, no list of Items) is no configuration:
  // the form would otherwise be built from nothing and sell at a price nobody sent.
  if (!biz.isObject() || status.isNilOrNull() || status.intValue() != 0 || !objectData.isObject() || !items.isArray()) {
    isExistBizDetail = false;
    return;
  }
  isExistBizDetail = true;
  // Entries that are no dictionaries are dropped here, so arrModel holds only records built from
  // one.
  for (auto& record : recordsFromArray<DataGameCategoryModel>(items, NonDictionary::Skip))
    arrModel.push_back(std::move(record));
}

void NetGoldBizDetailModel::setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const {
  if (!model) return;
  nlohmann::json asked = nlohmann::json::object();
  // Names must match exactly and unknown ones are ignored. When a name comes twice the later item
  // wins, and a setting the reply does not name keeps its value in the record.
  for (const auto& item : arrModel) {
    const std::string name = item->ItemName.stringValue();
    const std::string value = item->ItemValue.stringValue();
    if (name == "BizOfferName") {
      model->commodityTitle = value;
      model->cellHeightOfTitle = rowHeightOfText(model->commodityTitle, textWidth(kGoodsInfoInset));
    } else if (name == "UnitPrice") {
      model->singlePrice = Money::parse(value).value_or(Money());
    } else if (name == "GameInfo") {
      model->gameInfo = value;
      model->cellHeightOfGameInfo = rowHeightOfText(model->gameInfo, textWidth(kGoodsInfoInset));
    } else if (name == "Quantity") {
      const long long quantity = item->ItemValue.intValue();
      // Zero, null or empty text counts as one piece, so "5" gives 5 and "0" gives 1.
      model->commodityQty = (quantity == 0 || item->ItemValue.isNull() || value.empty()) ? 1 : quantity;
    } else if (name == "PostSaleIndemnity") {
      // The item's presence is enough; its value is not read.
      model->isIndemnity = true;
    } else if (name == "PostSaleIndemnityRate") {
      // An unreadable rate falls back to the default Rate. The two limits below stay optional
      // instead, so "no limit given" remains distinct from a limit of zero.
      model->IndemnityRate = Rate::fraction(item->ItemValue).value_or(Rate());
    } else if (name == "MaxPostSalePrice") {
      model->MaxIndemnityPrice = Money::fromValue(item->ItemValue);
    } else if (name == "MinPostSalePrice") {
      model->MinIndemnityPrice = Money::fromValue(item->ItemValue);
    } else if (name == "ReceivingRole" || name == "BattleNetId" || name == "RoleGrade" || name == "RoleId" ||
               name == "GameAccount" || name == "BuyerQQ" || name == "BuyerTel") {
      // For these items the title matters, not the value: it becomes the label under the item's
      // name. An item without a title is not asked for.
      const std::string title = item->ItemTitle.stringValue();
      if (!title.empty()) asked[name] = title;
    }
  }
  // Replaced even when nothing was collected, so fields asked for by an earlier offer do not
  // linger.
  model->inputDict = platform::Value(std::move(asked));
}

const platform::PropertyTable& NetGoldBizDetailModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGoldBizDetailModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ErrMessage", &NetGoldBizDetailModel::ErrMessage);
  return table;
}

}  // namespace vorn
