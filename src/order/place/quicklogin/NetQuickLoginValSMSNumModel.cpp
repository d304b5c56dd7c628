/*
 * Builds the parameters that exchange an SMS code and its token for a sign-in, then lifts the
 * outcome out of the reply's nested ticket into the model's own fields.
 */
#include "order/place/quicklogin/NetQuickLoginValSMSNumModel.h"

#include <nlohmann/json.hpp>

namespace vorn {

void NetQuickLoginValSMSNumModel::configMutablePamas() {
  method = "zamet.passport.facility.quicksignin";
  vers = "1.0";
}

platform::Value NetQuickLoginValSMSNumModel::getPamaDictWithSmsCode(const platform::Value& code,
                                                                   const platform::Value& token) {
  nlohmann::json params = nlohmann::json::object();
  if (!code.isNil()) params["ValidateValue"] = code.json();
  if (!token.isNil()) params["ValidationToken"] = token.json();
  return params;
}

void NetQuickLoginValSMSNumModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The base class handles the whole reply first; the ticket is read on top of that.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value ticket = reply["BizResult"]["Ticket"];
  // Without a ticket object the five fields below are not touched here.
  if (!ticket.isObject()) return;
  ResultNo = ticket["ResultNo"];
  ResultDescription = ticket["ResultDescription"];
  UserID = ticket["UserID"];
  UserName = ticket["UserName"];
  Token = ticket["Token"];
}

const platform::PropertyTable& NetQuickLoginValSMSNumModel::propertyTable() const {
  // Adds no fields of its own: the ticket's values are assigned by hand in
  // downFinishConfigDataWith.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetQuickLoginValSMSNumModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable());
  return table;
}

}  // namespace vorn
