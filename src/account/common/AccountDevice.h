#pragma once

#include <string>

namespace vorn {

// What the account requests tell the server of the device. Main run loop only.
class AccountDevice {
 public:
  // The device id (NetCenter.UUID); when it is empty, a new one is made and stored first, as the
  // session centre's and in the keychain item "Device_UUID".
  static std::string facilityId();
  // The device's address: the user default "LocalHost_iP", else the address of its network.
  static std::string clientAddress();
};

}  // namespace vorn
