// What a list shows when the user changes what it asks for while a page of it is on its way: with
// the list's request held by vorn's `hold`, a finger corrects the keyword from the bar, chooses a
// sort or a filter while a page loads or flicks before the list reloads for it, or chooses another
// game while the camps of the first are on their way. The replies are let go in turn; where the
// list was asked twice, also the other way round (the page asked first answered last, or let go
// last with the page asked last held too) and one by one in their own order; each let go, dropped
// or refused. Each list ends with exactly the first page of what was asked last, and never a row
// of what was asked before.
#include <string>
#include <vector>

#include "HeldLists.h"

namespace vorn::test {
namespace {

class HeldListGroupsTest : public HeldListsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HeldListGroupsTest, EachListEndsWithTheFirstPageOfWhatWasAskedLast) {
  for (const auto& group : heldListGroups()) {
    if (group.name == GetParam()) return walkAll(heldListCases(group));
  }
  FAIL() << "no lists named " << GetParam();
}

std::vector<std::string> listGroupNames() {
  std::vector<std::string> names;
  for (const auto& group : heldListGroups()) names.push_back(group.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Lists, HeldListGroupsTest, ::testing::ValuesIn(listGroupNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn::test
