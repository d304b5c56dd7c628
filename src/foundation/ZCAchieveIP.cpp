/*
 * Walks the interface list in order and stops at the first match, ignoring further addresses of
 * en0.
 */
#include "foundation/ZCAchieveIP.h"

#include "platform/core/NetworkInterfaces.h"

namespace vorn {

std::optional<std::string> ZCAchieveIP::getWiFiIPAddress() {
  for (const auto& a : platform::NetworkInterfaces::list()) {
    if (a.family != 4 || a.loopback) continue;
    if (a.name == "en0") return a.address;
  }
  return std::nullopt;
}

}  // namespace vorn
