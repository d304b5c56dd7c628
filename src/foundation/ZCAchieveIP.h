#pragma once

#include <optional>
#include <string>

namespace vorn {

// The Wi-Fi address of the device.
class ZCAchieveIP {
 public:
  // The dotted address of the first IPv4, non-loopback address of the interface "en0"; none
  // when there is none.
  static std::optional<std::string> getWiFiIPAddress();
};

}  // namespace vorn
