/*
 * Fetches the faces offered for one QQ service type. The caller passes the type id through
 * getQQSubCateParaInfo, and the reply handler turns BizResult into records or leaves the list
 * empty with a message.
 */
#include "recharge/requests/NetQQSubCateModel.h"

#include <nlohmann/json.hpp>

#include "foundation/records/RecordLists.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

void NetQQSubCateModel::configMutablePamas() {
  method = "Zamet.lm.card.categoryType.get";
  vers = "1.2";
}

// The double braces matter: nlohmann reads a list of pairs that start with a string as an object,
// so id "5" gives {"Gm": "5"}, whereas single braces would give the array ["Gm", "5"].
platform::Value NetQQSubCateModel::getQQSubCateParaInfo(const std::string& cateId) { return nlohmann::json{{"Gm", cateId}}; }

void NetQQSubCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  dataModel.clear();
  isExistSubCate = false;
  if (!recharge_replies::served(reply)) {
    // Passed on as it came, without a fallback, so the message may be missing.
    FeedBackResult = reply["FeedBackResult"];
    return;
  }
  // A list that is no array of dictionaries counts as no faces.
  dataModel = recordsFromArray<DataGameCategoryModel>(reply["BizResult"], NonDictionary::Skip);
  isExistSubCate = !dataModel.empty();
  if (!isExistSubCate) FeedBackResult = "充值面额信息获取失败";
}

const platform::PropertyTable& NetQQSubCateModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetQQSubCateModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetQQSubCateModel::FeedBackResult)
                                                   .add("isExistSubCate", &NetQQSubCateModel::isExistSubCate);
  return table;
}

}  // namespace vorn
