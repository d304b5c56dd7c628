#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HeldRoads.h"
#include "RunningAppTest.h"

namespace vorn::test {

// What a list shows, read from the running app, beside what its criteria bring as they stand.
struct ListReading {
  std::string criteria;                // what it asks for, in words
  std::vector<std::string> rows;       // what it shows: offers by number, entries by name
  std::vector<std::string> firstPage;  // its criteria's first page, asked afresh with nothing held
};

// Reads the list on top; none when no such list shows. `settle` turns the app until a reply asked
// meanwhile is in.
using ListReader = std::function<std::optional<ListReading>(const std::function<void()>& settle)>;

// The app's lists whose criteria a finger changes: the search results, the goods list, the
// chooser's camp level (whichever shows).
std::optional<ListReading> readResultList(const std::function<void()>& settle);
std::optional<ListReading> readGoodsList(const std::function<void()>& settle);
std::optional<ListReading> readCampLevel(const std::function<void()>& settle);

// A list whose criteria a finger changes while a page of it is held, as a user on a slow network
// does: vorn commands from the home tab of a fresh start to the list, then, with its request held,
// those that ask the page and change the criteria, in the order a finger does them.
struct HeldListRoad {
  const char* name;    // what the finger does, for messages
  const char* method;  // the list's request, as `hold` names it
  const char* to;
  const char* ask;
  ListReader read;
  // Only the first request is held (`hold METHOD 1`): the page asked last is answered first, the
  // held one last. Else every one is, let go in turn.
  bool crossing = false;
  // What shows that the list asks for what the finger chose (vorn's `expect`), once let go.
  const char* shows = nullptr;
};

// One case: a road, and how its held replies are let go.
struct HeldListCase {
  const HeldListRoad* road;
  Outcome outcome;
};

// The roads of a list, walked by one test case.
struct HeldListGroup {
  const char* name;
  std::vector<HeldListRoad> roads;
};

const std::vector<HeldListGroup>& heldListGroups();
// Every road of the group with every way of letting go.
std::vector<HeldListCase> heldListCases(const HeldListGroup& group);

// What the pass finds wrong in a case:
//  (l) the list shows other rows than the first page of its criteria as they stand: rows of
//      criteria asked before, a page asked before them joined to them, or none where the reply of
//      its criteria came (where it failed, it shows none: no rows of another question);
//  (a) what the finger asked for does not show (the keyword in the bar, the sort);
//  (o) an activity overlay or spinner is left up once the replies are let go;
//  (r) the road could not be walked.
struct HeldListMisfit {
  char rule;
  std::string what;
};

// The app run by vorn's interpreter against the marketplace, walking the cases of the list pass,
// each from a fresh start.
class HeldListsTest : public RunningAppTest {
 protected:
  void SetUp() override;

  std::vector<HeldListMisfit> walk(const HeldListCase& heldCase);
  void walkAll(const std::vector<HeldListCase>& cases);

  // Run after the start and before the road (a planted screen pushed); unset for the app's lists.
  std::function<void()> beforeRoad;

 private:
  void freshStart();
  bool attempt(const std::string& line);

  double startClock_ = 0;
  std::string failure_;
};

}  // namespace vorn::test
