/*
 * Turns an unlock message into a record and the user's answer into request parameters.
 * configUnlockModelWithMessageDataModel fills the record from the JSON inside the message;
 * postParameterRespondType later reads the ids from it and encrypts the reply code under
 * releaseKey, which is derived from orderId. The record must therefore be filled before an answer
 * is built.
 */
#include "account/records/UserUnlockModel.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/ui/Utf16.h"

namespace vorn {

const platform::PropertyTable& UserUnlockModel::staticPropertyTable() {
  // Built once, on first use, with the base record's properties included.
  static const platform::PropertyTable table = RecordProperties<UserUnlockModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("unlockType", &UserUnlockModel::unlockType)
                                                   .add("unlockGameName", &UserUnlockModel::unlockGameName)
                                                   .add("unlockCommodityName", &UserUnlockModel::unlockCommodityName)
                                                   .add("unlockModelNumber", &UserUnlockModel::unlockModelNumber)
                                                   .add("unlockSmsContent", &UserUnlockModel::unlockSmsContent)
                                                   .add("unlockSmsRecipient", &UserUnlockModel::unlockSmsRecipient)
                                                   .add("orderId", &UserUnlockModel::orderId)
                                                   .add("gameAccount", &UserUnlockModel::gameAccount)
                                                   .add("msgId", &UserUnlockModel::msgId);
  return table;
}

void UserUnlockModel::configUnlockModelWithMessageDataModel(const MessageDataModel& message) {
  auto parameters = platform::parseJson(message.parmeters().value_or(""));
  // Missing, malformed or non-object JSON is replaced by an empty object, so the lookups below
  // find no keys instead of failing.
  if (!parameters || !parameters->is_object()) parameters = platform::Json::object();
  const platform::Value dict(std::move(*parameters));
  // Gives a plain empty Value for anything that counts as null.
  const auto field = [&](const char* key) {
    const platform::Value value = dict[key];
    return value.isNull() ? platform::Value() : value;
  };
  unlockType = dict["unlockType"].intValue();
  unlockGameName = field("gameName");
  // The message's keys differ from the member names here and in the next lines, so neither can be
  // derived from the other.
  unlockCommodityName = field("bizOfferTypeName");
  unlockModelNumber = field("phoneNumber");
  unlockSmsContent = field("unlockWafeModeContent");
  unlockSmsRecipient = field("operatorNumber");
  orderId = field("orderId");
  gameAccount = field("gameAccount");
  msgId = message.iD() ? platform::Value(*message.iD()) : platform::Value();
}

// The configured prefix plus the last three characters of the order id: "A12345" gives the prefix
// followed by "345".
std::string UserUnlockModel::releaseKey() const {
  const auto settings = platform::DeploySettings::shared();
  const std::string order = orderId.stringValue();
  const auto characters = ui::utf16::characters(order);
  // An id such as "12" is too short, so the configured fallback takes the place of the ending;
  // this also keeps end() - 3 below within the list.
  if (characters.size() < 3) return settings->string("unlockKeyPrefix") + settings->string("unlockKeyFallback");
  std::string last;
  for (auto it = characters.end() - 3; it != characters.end(); ++it) last += *it;
  return settings->string("unlockKeyPrefix") + last;
}

platform::Value UserUnlockModel::postParameterRespondType(unsigned long long type,
                                                          const std::optional<std::string>& code,
                                                          const LoginUser* user) const {
  nlohmann::json params = nlohmann::json::object();
  params["MessageId"] = msgId.stringValue();
  params["SourceType"] = 5;
  params["OrderId"] = orderId.stringValue();
  // Without a user the id is sent as an empty string.
  params["UserId"] = user ? user->UserID : "";
  params["GameAccount"] = gameAccount.stringValue();
  params["SafeModeReleaseType"] = type;
  // An absent code is sent as "OK"; a code that is present but empty is encrypted as it is. If
  // encryption gives nothing, the content key is left out and the other parameters are still
  // returned.
  if (auto content = HandleHelp::encryptionStr(code.value_or("OK"), releaseKey())) {
    params["SafeModeReleaseContent"] = *content;
  }
  return platform::Value(std::move(params));
}

}  // namespace vorn
