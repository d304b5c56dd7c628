#pragma once

#include <string>

namespace vorn {

// The device's up IPv4 interfaces: one process-wide table of at most 32 entries, filled from
// position 0 in the system's order, one entry per interface (an alias "eth0:1" counts as its
// interface). Main thread only.
struct InterfaceListEntry {
  std::string name;     // the interface's name, alias suffix cut
  std::string address;  // dotted text
  bool loopback = false;
};

inline constexpr int kInterfaceListCapacity = 32;

// Empties the table.
void resetInterfaceList();
// Empties the table, then fills it from the system's interface list.
void readInterfaceList();
// Releases every entry and empties the table.
void releaseInterfaceList();

int interfaceListCount();
// The entry at `index`; nullptr past the entries in use.
const InterfaceListEntry* interfaceListEntry(int index);

}  // namespace vorn
