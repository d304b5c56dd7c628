/*
 * Builds the parameters of three order-placing requests from the shared order record, and reads
 * the consignment reply into a payment record. Each class pairs configMutablePamas, which names
 * the server method, with a static getParaInfoWithModel, which gives an empty object for a null
 * order. The three spell their keys differently, even for the same field, so a key cannot be
 * carried over from one to another. None of them checks that the order is complete; that has to
 * happen before the call.
 */
#include "order/place/requests/NetOrderCreatModel.h"

#include <nlohmann/json.hpp>

#include "foundation/OperationHelp.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/OrderConfigMapping.h"
#include "payment/records/DataPayModel.h"

namespace vorn {

using order_config_detail::put;

namespace {

// Nil when nobody is logged in. Read at each call, so the id is that of the user at the time the
// parameters are built.
platform::Value loggedInUserId() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? platform::Value(user->UserID) : platform::Value();
}

}  // namespace

void NetOrderCreatModel::configMutablePamas() {
  method = "zamet.trade.order.create";
  // Placing an order changes data on the server; the configuration requests, which only read,
  // leave this flag alone.
  changesState = true;
  vers = "1.0";
  feild = "";
}

// Several keys differ from the record's field names: ReceivingRole goes out as BuyerGameRole,
// BattleNetId as Passport, BattleNickName as NickName and RoleId as RoleNumId.
platform::Value NetOrderCreatModel::getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  if (!model) return params;
  put(params, "UserId", loggedInUserId());
  put(params, "BizOfferId", model->BizOfferId);
  put(params, "Quantity", model->Quantity);
  put(params, "BuyerGameRole", model->ReceivingRole);
  put(params, "RoleGrade", model->RoleGrade);
  put(params, "BuyerTel", model->BuyerTel);
  put(params, "BuyerQQ", model->BuyerQQ);
  put(params, "Gameaccount", model->GameAccount);
  put(params, "Passport", model->BattleNetId);
  put(params, "NickName", model->BattleNickName);
  put(params, "RoleNumId", model->RoleId);
  // Assigned directly, so the key is present even when the buyer declines and the value is false.
  params["IsBuyerBaoXian"] = model->isPostSaleIndemnity;
  return params;
}

const platform::PropertyTable& NetOrderCreatModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetOrderCreatModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &NetOrderCreatModel::IsSucceed)
                                                   .add("ErrorMessage", &NetOrderCreatModel::ErrorMessage)
                                                   .add("OrderId", &NetOrderCreatModel::OrderId)
                                                   .add("Key", &NetOrderCreatModel::Key);
  return table;
}

void NetGoldOrderPostModel::configMutablePamas() {
  method = "Zamet.trade.order.gold.post";
  changesState = true;
  vers = "2.0";
}

// Upper and lower case count in these keys: bizofferId and buyerQQ here, BizOfferId and BuyerQQ in
// the guarantee-trade request. The user's id is not among the parameters.
platform::Value NetGoldOrderPostModel::getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  if (!model) return params;
  put(params, "bizofferId", model->BizOfferId);
  put(params, "Quantity", model->Quantity);
  put(params, "buyerGameRole", model->ReceivingRole);
  put(params, "BuyerGameGrade", model->RoleGrade);
  put(params, "buyerTelephone", model->BuyerTel);
  put(params, "buyerQQ", model->BuyerQQ);
  put(params, "GameAccount", model->GameAccount);
  put(params, "BattleNetId", model->BattleNetId);
  put(params, "BuyerRoleId", model->RoleId);
  params["isPostSaleIndemnity"] = model->isPostSaleIndemnity;
  return params;
}

void NetGoldOrderPostModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Reset first, so each early return below means failure. The payment record is written only on
  // success; read it only when isPostOK is true.
  isPostOK = false;
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  if (biz.isNilOrNull() || status.isNilOrNull() || status.intValue() != 0) return;
  // Read before ObjectData is tested, so a reply with status 0 but no order data still passes on
  // its message.
  ErrMessage = biz["ErrMessage"];
  const platform::Value objectData = biz["ObjectData"];
  // An empty object is refused as well, since it would give a payment record with nothing in it.
  if (!objectData.isObject() || objectData.count() == 0) return;
  isPostOK = true;
  // A new record for each reply, so whoever still holds the previous one does not see it change.
  model = std::make_shared<DataPayModel>();
  model->setValuesForKeysWithDictionary(objectData);
}

// Lists ErrMessage alone; isPostOK and model are set by downFinishConfigDataWith.
const platform::PropertyTable& NetGoldOrderPostModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGoldOrderPostModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ErrMessage", &NetGoldOrderPostModel::ErrMessage);
  return table;
}

void NetIDOrderCreatModel::configMutablePamas() {
  method = "zamet.trade.id.order.create";
  changesState = true;
  vers = "1.0";
}

platform::Value NetIDOrderCreatModel::getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  if (!model) return params;
  put(params, "UserId", loggedInUserId());
  put(params, "BizOfferId", model->BizOfferId);
  if (auto tel = model->BuyerTel.string()) {
    // The display form's blanks come out; the callers check the length first.
    params["BuyerTel"] = OperationHelp::getMobleNumber(*tel);
  } else {
    // A number that is not held as text, nil included, has no blanks to remove and is handed on
    // unchanged.
    put(params, "BuyerTel", model->BuyerTel);
  }
  put(params, "BuyerQQ", model->BuyerQQ);
  put(params, "Gameaccount", model->GameAccount);
  params["IsBuyerBaoXian"] = model->isPostSaleIndemnity;
  nlohmann::json items = nlohmann::json::array();
  for (const auto& service : model->IncrementConfigArray) {
    // Only the services the buyer chose are sent: of three with the second selected,
    // IncrementItems gets one entry.
    if (!service || !service->isSeletedIncrement) continue;
    nlohmann::json entry = nlohmann::json::object();
    put(entry, "Id", service->Id);
    put(entry, "Name", service->Name);
    nlohmann::json needs = nlohmann::json::array();
    // An unanswered need still gets its entry, so the entries match service->NeedInfo one for one
    // and in order.
    for (const auto& need : service->NeedInfo) {
      nlohmann::json answer = nlohmann::json::object();
      put(answer, "Value", need->Value);
      put(answer, "Key", need->Key);
      needs.push_back(std::move(answer));
    }
    entry["NeedInfo"] = std::move(needs);
    items.push_back(std::move(entry));
  }
  // Sent even when no service was chosen, as an empty array.
  params["IncrementItems"] = std::move(items);
  return params;
}

const platform::PropertyTable& NetIDOrderCreatModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetIDOrderCreatModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &NetIDOrderCreatModel::IsSucceed)
                                                   .add("ErrorMessage", &NetIDOrderCreatModel::ErrorMessage)
                                                   .add("OrderId", &NetIDOrderCreatModel::OrderId)
                                                   .add("ServiceType", &NetIDOrderCreatModel::ServiceType);
  return table;
}

}  // namespace vorn
