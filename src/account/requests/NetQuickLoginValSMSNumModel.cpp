/*
 * Sends the typed code with its SMS token and reads the logged-in user from the reply. The base
 * class handles the reply first, then the nested ticket is spread over the same object's fields
 * through their key names.
 */
#include "account/requests/NetQuickLoginValSMSNumModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetQuickLoginValSMSNumModel::configMutablePamas() {
  method = "zamet.passport.facility.quicksignin";
  changesState = true;
  vers = "1.0";
}

platform::Value NetQuickLoginValSMSNumModel::getPamaDictWithSmsCode(const std::string& smsCode,
                                                                    const std::string& token) {
  return platform::Json{{"ValidateValue", smsCode}, {"ValidationToken", token}};
}

// The base class must run first, so that where a key occurs in both places the ticket's value is
// the one that stays. A Ticket that is not an object, such as null, leaves the fields as the base
// class set them.
void NetQuickLoginValSMSNumModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // The Ticket key of BizResult has no property of its own: its keys are the user's.
  if (const platform::Value ticket = reply["BizResult"]["Ticket"]; ticket.isObject())
    setValuesForKeysWithDictionary(ticket);
}

const platform::PropertyTable& NetQuickLoginValSMSNumModel::propertyTable() const {
  using M = NetQuickLoginValSMSNumModel;
  // The user's keys are listed here beside the result's.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("UserID", &M::UserID)
                                                   .add("UserName", &M::UserName)
                                                   .add("Token", &M::Token)
                                                   .add("SignNo", &M::SignNo)
                                                   .add("ResultData", &M::ResultData);
  return table;
}

}  // namespace vorn
