/*
 * Describes the request that registers a new account and takes the new login out of its reply.
 * After a successful reply the caller reads Token, UserName and UserID directly from the object.
 */
#include "account/register/NetSignUserInfoModel.h"

#include "account/common/SignInReply.h"

namespace vorn {

// The base goes first, so the method, version and other values set here replace its own.
void NetSignUserInfoModel::configMutablePamas() {
  NetRestDoBaseModel::configMutablePamas();
  vers = "1.0";
  method = "zamet.passport.facility.register";
  changesState = true;
  feild = "";
}

// The same reply is read twice: first by the base, then for its result data and ticket. Keeping
// this order lets the second reading have the last word on any field both fill.
void NetSignUserInfoModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  readResultDataAndTicket(*this, reply);
}

const platform::PropertyTable& NetSignUserInfoModel::propertyTable() const {
  using M = NetSignUserInfoModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("ResultData", &M::ResultData)
                                                   .add("Ticket", &M::Ticket)
                                                   .add("Token", &M::Token)
                                                   .add("UserID", &M::UserID)
                                                   .add("UserName", &M::UserName)
                                                   .add("SignNo", &M::SignNo);
  return table;
}

}  // namespace vorn
