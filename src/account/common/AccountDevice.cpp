/*
 * Supplies the device id and address for account requests, each with a fallback when the stored
 * value is empty.
 */
#include "account/common/AccountDevice.h"

#include "foundation/HandleHelp.h"
#include "platform/core/UserDefaults.h"
#include "session/NetCenter.h"

namespace vorn {

std::string AccountDevice::facilityId() {
  auto center = NetCenter::defaultCenter();
  if (center->UUID.empty()) {
    const std::string uuid = HandleHelp::getUUID();
    // The id is generated once and the same text goes to both stores, so the session and the
    // keychain agree.
    center->setUUID(uuid);
    HandleHelp::saveKeyChainWithIdentifier("Device_UUID", uuid);
  }
  return center->UUID;
}

std::string AccountDevice::clientAddress() {
  std::string address = platform::UserDefaults::standard()->stringForKey("LocalHost_iP").value_or("");
  if (address.empty()) address = HandleHelp::LocalHostAddress().value_or("");
  return address;
}

}  // namespace vorn
