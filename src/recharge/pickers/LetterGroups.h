#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PinyinInitials.h"
#include "platform/core/Value.h"

namespace vorn {

// The A-Z grouping of the recharge choosers: each record goes to the group of its Name's
// initial (0-25 A-Z, 26 "#"), which is written into its `section`; the groups that have records
// come in the order A to Z, then "#", each keeping the order in which the records came. A record
// is any key-value record with "Name" and "section". Main run loop only.
template <class Record>
std::vector<std::vector<std::shared_ptr<Record>>> letterGroups(const std::vector<std::shared_ptr<Record>>& records) {
  std::array<std::vector<std::shared_ptr<Record>>, kOtherLetterGroup + 1> groups;
  for (const auto& record : records) {
    if (!record) continue;
    const int group = letterGroupOfName(record->valueForKey("Name").stringValue());
    record->setValueForKey(platform::Value(group), "section");
    groups[static_cast<std::size_t>(group)].push_back(record);
  }
  std::vector<std::vector<std::shared_ptr<Record>>> present;
  for (auto& group : groups)
    if (!group.empty()) present.push_back(std::move(group));
  return present;
}

// The index letter of a group: "#" for 26, else "A" + the group.
inline std::string letterOfGroup(long long group) {
  return group == kOtherLetterGroup || group < 0 || group > kOtherLetterGroup
             ? std::string("#")
             : std::string(1, static_cast<char>('A' + group));
}

}  // namespace vorn
