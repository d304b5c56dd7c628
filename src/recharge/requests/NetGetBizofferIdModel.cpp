/*
 * Looks up the offer for a phone number and price, or for a QQ service type and face, through one
 * server method. The two builders differ only in their keys; both replies are read the same way
 * into a DataBizofferIdModel.
 */
#include "recharge/requests/NetGetBizofferIdModel.h"

#include <nlohmann/json.hpp>

#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

void NetGetBizofferIdModel::configMutablePamas() {
  method = "Zamet.trade.order.card.fast.get";
  vers = kPhoneVersion;
}

platform::Value NetGetBizofferIdModel::getPhoneBizofferWithPhoneNumber(const std::string& phoneNumber,
                                                                        const std::string& price) {
  return nlohmann::json{{"mobile", phoneNumber}, {"subCateValue", price}};
}

platform::Value NetGetBizofferIdModel::getQQBizofferIdWithParaInfo(const std::string& cateId, const std::string& subCateId) {
  // "ga" is sent as a single space, and the key case is mixed: "ga" but "Gm".
  return nlohmann::json{{"ga", " "}, {"Gm", cateId}, {"SubCateId", subCateId}};
}

void NetGetBizofferIdModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // A new record for each reply, so no value of an earlier offer remains and model is non-null
  // even after a refusal.
  model = std::make_shared<DataBizofferIdModel>();
  const platform::Value biz = reply["BizResult"];
  // A BizResult that is no dictionary carries no offer either.
  isExistBizofferID = recharge_replies::served(reply) && biz.isObject();
  // The flag says that a dictionary came, not that it holds a BizofferId.
  if (isExistBizofferID) model->setValuesForKeysWithDictionary(biz);
  else model->FeedBackResult = reply["FeedBackResult"];
}

const platform::PropertyTable& NetGetBizofferIdModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGetBizofferIdModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("isExistBizofferID", &NetGetBizofferIdModel::isExistBizofferID);
  return table;
}

}  // namespace vorn
