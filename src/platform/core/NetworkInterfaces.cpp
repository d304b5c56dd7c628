/*
 * Answers with the list a test installed when there is one; otherwise it walks the system's linked
 * list afresh on each call and keeps nothing of it.
 */
#include "platform/core/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <mutex>

#include "platform/core/Reset.h"

namespace platform {

namespace {
// An installed empty list still counts as installed: list() then returns no addresses rather than
// reading the system.
struct Injected {
  std::optional<std::vector<InterfaceAddress>> list;
};

// An interface with an IPv4 and an IPv6 address gives two entries of one name.
std::vector<InterfaceAddress> readSystem() {
  std::vector<InterfaceAddress> out;
  ifaddrs* head = nullptr;
  if (::getifaddrs(&head) != 0) return out;
  for (ifaddrs* ifa = head; ifa; ifa = ifa->ifa_next) {
    // The system may list an interface without an address, and reading its family would follow a
    // null pointer.
    if (!ifa->ifa_addr || !ifa->ifa_name) continue;
    InterfaceAddress a;
    a.name = ifa->ifa_name;
    a.up = (ifa->ifa_flags & IFF_UP) != 0;
    a.loopback = (ifa->ifa_flags & IFF_LOOPBACK) != 0;
    char buf[INET6_ADDRSTRLEN] = {};
    if (ifa->ifa_addr->sa_family == AF_INET) {
      a.family = 4;
      if (!::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr, buf, sizeof buf)) continue;
    } else if (ifa->ifa_addr->sa_family == AF_INET6) {
      a.family = 6;
      if (!::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr)->sin6_addr, buf, sizeof buf)) continue;
    } else {
      continue;
    }
    a.address = buf;
    out.push_back(std::move(a));
  }
  ::freeifaddrs(head);
  return out;
}
}  // namespace

std::vector<InterfaceAddress> NetworkInterfaces::list() {
  auto injected = sharedInstance<Injected>();
  if (injected->list) return *injected->list;
  return readSystem();
}

void NetworkInterfaces::setListForTesting(std::optional<std::vector<InterfaceAddress>> list) {
  sharedInstance<Injected>()->list = std::move(list);
}

}  // namespace platform
