#include "account/records/UserUnlockModel.h"

#include <nlohmann/json.hpp>

#include "messages/records/MessageDataModel.h"

namespace vorn {

const platform::PropertyTable& UserUnlockModel::staticPropertyTable() {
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
  nlohmann::json parameters = nlohmann::json::parse(message.parmeters().value_or(""), nullptr, false);
  if (parameters.is_discarded() || !parameters.is_object()) parameters = nlohmann::json::object();
  const platform::Value dict(parameters);
  const auto field = [&](const char* key) {
    const platform::Value value = dict[key];
    return value.isNull() ? platform::Value() : value;
  };
  unlockType = dict["unlockType"].intValue();
  unlockGameName = field("gameName");
  unlockCommodityName = field("bizOfferTypeName");
  unlockModelNumber = field("phoneNumber");
  unlockSmsContent = field("unlockWafeModeContent");
  unlockSmsRecipient = field("operatorNumber");
  orderId = field("orderId");
  gameAccount = field("gameAccount");
  msgId = message.iD() ? platform::Value(*message.iD()) : platform::Value();
}

}  // namespace vorn
