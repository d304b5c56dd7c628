/*
 * Describes the password sign-in to the base model and takes its reply apart. The configuration
 * step names the server method and its version; when the reply arrives, the base class handles it
 * first and a shared reader then fills in the result and the ticket. The property table ties the
 * reply's key names to the fields.
 */
#include "account/login/NetRestDoLoginModel.h"

#include "account/common/SignInReply.h"

namespace vorn {

void NetRestDoLoginModel::configMutablePamas() {
  NetRestDoBaseModel::configMutablePamas();
  vers = "1.0";
  method = "zamet.passport.facility.signin";
  // Marks the call as one that changes state; the login token request does not set this.
  changesState = true;
}

void NetRestDoLoginModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The base class goes first, so that what is read from the result and the ticket has the last
  // word on the fields.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  readResultDataAndTicket(*this, reply);
}

const platform::PropertyTable& NetRestDoLoginModel::propertyTable() const {
  using M = NetRestDoLoginModel;
  // Built once, on the first call, and shared by all instances. A field added to the class also
  // needs a row here to be found by its name.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("Token", &M::Token)
                                                   .add("UserID", &M::UserID)
                                                   .add("UserName", &M::UserName)
                                                   .add("SignNo", &M::SignNo)
                                                   .add("SecurityType", &M::SecurityType)
                                                   .add("MaskedMobile", &M::MaskedMobile)
                                                   .add("IsQuickSignInUser", &M::IsQuickSignInUser)
                                                   .add("HasFindPassword", &M::HasFindPassword)
                                                   .add("HasSecurityQA", &M::HasSecurityQA)
                                                   .add("ResultData", &M::ResultData)
                                                   .add("Ticket", &M::Ticket)
                                                   .add("Validation", &M::Validation);
  return table;
}

}  // namespace vorn
