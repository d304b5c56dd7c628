/*
 * Keeps a snapshot of the platform's interface list in one shared table, which the read, reset,
 * count and lookup functions all work on. Nothing refreshes it by itself: callers see what the
 * last readInterfaceList() found. A pointer from interfaceListEntry() points into the table, so
 * the next read or reset changes what it shows.
 */
#include "foundation/InterfaceList.h"

#include <array>

#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"

namespace vorn {

namespace {

struct Table {
  std::array<InterfaceListEntry, kInterfaceListCapacity> entries;
  int count = 0;
};

Table& table() { return *platform::sharedInstance<Table>(); }

}  // namespace

void resetInterfaceList() {
  Table& t = table();
  t.entries.fill({});
  t.count = 0;
}

void readInterfaceList() {
  resetInterfaceList();
  Table& t = table();
  std::string last;
  for (const auto& a : platform::NetworkInterfaces::list()) {
    if (a.family != 4) continue;
    std::string name = a.name.substr(0, a.name.find(':'));
    if (name == last) continue;
    // Remembered before the up check, so the first IPv4 entry of a run of equal names decides for
    // its aliases: with eth0 down, an eth0:1 right after it is left out too.
    last = name;
    if (!a.up || t.count >= kInterfaceListCapacity) continue;
    t.entries[static_cast<std::size_t>(t.count++)] = InterfaceListEntry{std::move(name), a.address, a.loopback};
  }
}

void releaseInterfaceList() { resetInterfaceList(); }

int interfaceListCount() { return table().count; }

const InterfaceListEntry* interfaceListEntry(int index) {
  const Table& t = table();
  if (index < 0 || index >= t.count) return nullptr;
  return &t.entries[static_cast<std::size_t>(index)];
}

}  // namespace vorn
