/*
 * Names the server call for the user's own chat account, builds its parameters and stores the name
 * and password from the reply.
 */
#include "chat/NetChatUseraccountGetModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetChatUseraccountGetModel::configMutablePamas() {
  method = "zamet.mobile.internalclient.useraccount.get";
  vers = "2.0";
}

void NetChatUseraccountGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // The two fields are taken independently: a reply with only one of them updates that one and
  // leaves the other as it was.
  if (auto name = reply["BizResult"].string()) BizResult = *name;
  if (auto password = reply["ChatPassword"].string()) ChatPassword = *password;
}

platform::Value NetChatUseraccountGetModel::getPamaInfoWithUid(const std::string& Uid, const std::string& UserName) {
  if (Uid.empty() || UserName.empty()) return platform::Json::object();
  return platform::Json{{"UId", Uid}, {"UserName", UserName}};
}

}  // namespace vorn
