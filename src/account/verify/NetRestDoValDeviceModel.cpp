/*
 * Sets up the confirmation request and fills the model from the reply, first through the base
 * model and then through readResultDataAndTicket. NetRestDoLoginBindPhoneNumModel derives from
 * this class, so a change to the set-up or to the reply reading reaches the phone binding too.
 */
#include "account/verify/NetRestDoValDeviceModel.h"

#include "account/common/SignInReply.h"

namespace vorn {

void NetRestDoValDeviceModel::configMutablePamas() {
  method = "zamet.passport.facility.validate";
  changesState = true;
  vers = "1.0";
  feild = "";
  // Clears the user token; a caller that needs one sets it after this call.
  pamaToken = "";
}

void NetRestDoValDeviceModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  readResultDataAndTicket(*this, reply);
}

const platform::PropertyTable& NetRestDoValDeviceModel::propertyTable() const {
  using M = NetRestDoValDeviceModel;
  // Ties each key to its field. A field added to the class needs its own entry here before it can
  // be filled by key.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("Ticket", &M::Ticket)
                                                   .add("Token", &M::Token)
                                                   .add("UserID", &M::UserID)
                                                   .add("UserName", &M::UserName)
                                                   .add("SignNo", &M::SignNo);
  return table;
}

}  // namespace vorn
