/*
 * Sends the device confirmation's request under another method and inherits its reply handling
 * unchanged.
 */
#include "account/verify/NetRestDoLoginBindPhoneNumModel.h"

namespace vorn {

void NetRestDoLoginBindPhoneNumModel::configMutablePamas() {
  // Has to run first, since the base writes its own method, which the next line replaces.
  NetRestDoValDeviceModel::configMutablePamas();
  method = "zamet.passport.facility.bindMobile";
  changesState = true;
}

}  // namespace vorn
