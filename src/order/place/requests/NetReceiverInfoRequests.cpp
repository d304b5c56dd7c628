/*
 * Names the five receiver-info calls, turns role records into request parameters and turns replies
 * back into role records. Callers build the parameters with a request's static function and send
 * them. When the reply comes, downFinishConfigDataWith lets the base class take it in first, then
 * judges `code` and either puts in a fallback message or builds the role list. The parameter
 * builders go through put, so a nil field is left out of the request.
 */
#include "order/place/requests/NetReceiverInfoRequests.h"

#include <nlohmann/json.hpp>

#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/OrderConfigMapping.h"

namespace vorn {

using order_config_detail::put;

namespace {


// The location and role fields of the create and update requests, in their order.
void putRoleFields(nlohmann::json& params, const OrderConfigModel& model) {
  // Create and update both send this block, so a field added here reaches both requests. Update
  // puts the record's Id in front of it.
  put(params, "GameId", model.GameId);
  put(params, "ServiceId", model.ServiceId);
  put(params, "AreaId", model.AreaId);
  put(params, "ReceivingRole", model.ReceivingRole);
  put(params, "RoleGrade", model.RoleGrade);
  put(params, "BuyerTel", model.BuyerTel);
  put(params, "BuyerQQ", model.BuyerQQ);
  put(params, "GameAccount", model.GameAccount);
  put(params, "BattleNetId", model.BattleNetId);
  put(params, "RoleId", model.RoleId);
  put(params, "RoleReputation", model.RoleReputation);
  put(params, "BattleNickName", model.BattleNickName);
}

void configure(NetRestDoBaseModel& request, const char* method) {
  request.method = method;
  request.vers = "1.0";
  request.feild = "";
}

// A value that gives no string and one that gives an empty string both count as no text.
bool hasText(const platform::Value& value) {
  auto text = value.string();
  return text && !text->empty();
}

}  // namespace

std::shared_ptr<OrderConfigModel> NetReceiverInfoBase::roleWithDictionary(const platform::Value& dict) {
  auto role = std::make_shared<OrderConfigModel>();
  role->setValuesForKeysWithDictionary(dict);
  // These two are set by hand because the reply's keys differ from the member names: a reply with
  // "Id" 12 and "UserId" 7 gives serial 12 and userId 7. The serial is what update and delete
  // later send back as "Id".
  role->serial = dict["Id"];
  role->userId = dict["UserId"];
  return role;
}

void NetReceiverInfoBase::fillRefusalMessage(const char* text) {
  // A reason sent by the server wins over the local text, and a reply that was not refused keeps
  // its message untouched. Call it only after the base class has read the reply, since both tests
  // look at reply fields.
  if (isRefused() && !hasText(message)) message = text;
}

const platform::PropertyTable& NetReceiverInfoBase::propertyTable() const {
  // Built once, on the first call. The five requests don't override this, so they share the table;
  // the role lists are not in it because they are built by hand from Response.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetReceiverInfoBase>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetReceiverInfoBase::code)
                                                   .add("message", &NetReceiverInfoBase::message)
                                                   .add("Response", &NetReceiverInfoBase::Response);
  return table;
}

void NetReceiverInfoUserGet::configMutablePamas() { configure(*this, "zamet.mobileservice.receiverinfo.user.get"); }

void NetReceiverInfoUserGet::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  if (isRefused()) {
    fillRefusalMessage("收货角色列表获取失败");
    return;
  }
  // Created before the shape of Response is checked, so a reply without roles leaves an empty
  // list, while a refusal leaves the pointer as it was. Callers can tell the two apart.
  receiveArray = std::make_shared<Roles>();
  if (!Response.isArray()) return;
  // The limit counts kept roles across groups, so both loops test it: with two groups of 300 valid
  // roles, the first gives 300 and the second its first 200.
  for (std::size_t g = 0; g < Response.count() && receiveArray->size() < kMaxRoles; ++g) {
    const platform::Value group = Response[g];
    // Groups are lists of role dictionaries; anything else is skipped.
    for (std::size_t i = 0; group.isArray() && i < group.count(); ++i) {
      if (receiveArray->size() >= kMaxRoles) break;
      const platform::Value dict = group[i];
      if (!dict.isObject()) continue;
      auto role = roleWithDictionary(dict);
      // A role without a game id is dropped and takes no place in the limit.
      if (role->GameId.stringValue().empty()) continue;
      receiveArray->push_back(std::move(role));
    }
  }
}

void NetReceiverInfoGet::configMutablePamas() { configure(*this, "zamet.mobileservice.receiverinfo.info.get"); }

platform::Value NetReceiverInfoGet::getReceiverInfoWithOrderModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  if (!model) return params;
  put(params, "GameId", model->GameId);
  put(params, "AreaId", model->AreaId);
  put(params, "ServiceId", model->ServiceId);
  return params;
}

void NetReceiverInfoGet::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Here Response is one flat array, not groups. On a refusal, an empty reply or another shape,
  // receiveList is left untouched, so check it for null before use.
  if (isRefused() || Response.count() == 0 || !Response.isArray()) return;
  receiveList = std::make_shared<Roles>();
  for (std::size_t i = 0; i < Response.count(); ++i) {
    const platform::Value dict = Response[i];
    if (dict.isObject()) receiveList->push_back(roleWithDictionary(dict));
  }
}

void NetReceiverInfoCreate::configMutablePamas() {
  configure(*this, "zamet.mobileservice.receiverinfo.create");
  changesState = true;
}

platform::Value NetReceiverInfoCreate::getReceiverInfoCreateWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  // No Id is sent, since a new role has none until the server answers. Without a record the
  // parameters are an empty object.
  if (model) putRoleFields(params, *model);
  return params;
}

void NetReceiverInfoCreate::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  fillRefusalMessage("收货信息保存失败，请重试");
}

void NetReceiverInfoUpdate::configMutablePamas() {
  configure(*this, "zamet.mobileservice.receiverinfo.update");
  changesState = true;
}

platform::Value NetReceiverInfoUpdate::getParamterWithOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json params = nlohmann::json::object();
  if (!model) return params;
  put(params, "Id", model->serial);
  putRoleFields(params, *model);
  return params;
}

void NetReceiverInfoUpdate::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  fillRefusalMessage("更新收货信息失败，请重试");
}

void NetReceiverInfoDelete::configMutablePamas() {
  configure(*this, "zamet.mobileservice.receiverinfo.delete");
  changesState = true;
}

platform::Value NetReceiverInfoDelete::getReceiverInfoDeleteParamterWithSerial(const platform::Value& serial) {
  nlohmann::json params = nlohmann::json::object();
  // The serial alone identifies the role; a nil serial leaves the object empty.
  put(params, "Id", serial);
  return params;
}

void NetReceiverInfoDelete::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  fillRefusalMessage("删除收货信息失败，请重试");
}

}  // namespace vorn
