/*
 * Names the service method that sends the recovery code, marks it as changing state, and reads
 * back only a result.
 */
#include "account/password/NetFindPwdSendSms.h"

#include "account/password/ResultReply.h"

namespace vorn {

void NetFindPwdSendSms::configMutablePamas() {
  method = "zamet.passport.facility.findpwd.sendsms";
  changesState = true;
  vers = "1.0";
  feild = "";
}

const platform::PropertyTable& NetFindPwdSendSms::propertyTable() const { return resultPropertyTable<NetFindPwdSendSms>(); }

}  // namespace vorn
