#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// One address of one network interface, as the system lists them.
struct InterfaceAddress {
  std::string name;       // "lo", "eth0", "en0", "wwan0", ...
  int family = 4;         // 4 or 6
  std::string address;    // dotted (IPv4) or colon (IPv6) text
  bool up = false;
  bool loopback = false;
};

// The device's interface addresses, in the system's order (getifaddrs). Tests install a list
// of their own; resetAll() goes back to the real one. Main thread only.
class NetworkInterfaces {
 public:
  static std::vector<InterfaceAddress> list();
  // Replaces the real reading (none = read the system again).
  static void setListForTesting(std::optional<std::vector<InterfaceAddress>> list);
};

}  // namespace platform
