#pragma once

#include "account/verify/NetRestDoValDeviceModel.h"

namespace vorn {

// Binds the checked phone to the account of a held-back login and so finishes it
// (zamet.passport.facility.bindMobile), {"token": the sign-in ticket, "code"}; the reply reads
// as the device confirmation's does. Main run loop only.
class NetRestDoLoginBindPhoneNumModel : public NetRestDoValDeviceModel {
 public:
  void configMutablePamas() override;
};

}  // namespace vorn
