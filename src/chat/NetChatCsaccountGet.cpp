/*
 * Names the server call for an agent's account, builds its parameters and stores the account name
 * from the reply.
 */
#include "chat/NetChatCsaccountGet.h"

#include "platform/core/Json.h"

namespace vorn {

void NetChatCsaccountGet::configMutablePamas() {
  method = "zamet.mobile.internalclient.csaccount.get";
  vers = "1.0";
  feild = "";
}

void NetChatCsaccountGet::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // A reply without a text in "BizResult" leaves the earlier csChatName in place.
  if (auto name = reply["BizResult"].string()) csChatName = *name;
}

platform::Value NetChatCsaccountGet::getPamaInfoWithChatId(const std::string& chatId, const std::string& group) {
  platform::Json params = platform::Json::object();
  // Empty arguments are left out rather than sent as empty texts, so two empty ones give an empty
  // object.
  if (!chatId.empty()) params["UserAccount"] = chatId;
  if (!group.empty()) params["Group"] = group;
  return params;
}

}  // namespace vorn
