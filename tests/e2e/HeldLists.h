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
  std::string name;    // what the finger does, for messages
  const char* method;  // the list's request, as `hold` names it
  std::string to;
  std::string ask;
  ListReader read;
  // The road asks the list twice: first for criteria the finger then changes, then for those as
  // they stand. Its two replies also come back in the other order and one by one.
  bool crosses = false;
  // What shows that the list asks for what the finger chose (vorn's `expect`), once let go.
  std::string shows = {};
};

// How the held replies of a case come back.
enum class ListOrder {
  Together,    // every request held, let go in the order they came, each as the case says
  OlderLast,   // only the first held: the page asked later comes at once, the one asked first comes
               // last, as the case says
  NewerFirst,  // both held: the page asked last goes first, as the case says; then the one asked
               // first, with its reply
  OlderFirst,  // both held: the page asked first goes first, with its reply; then the one asked
               // last, as the case says
};

// One case: a road, and how its held replies are let go.
struct HeldListCase {
  const HeldListRoad* road;
  ListOrder order;
  Outcome outcome;
};

// The roads of a list, walked by one test case.
struct HeldListGroup {
  const char* name;
  std::vector<HeldListRoad> roads;
};

const std::vector<HeldListGroup>& heldListGroups();
// Every road of the group with every way of letting go: together, and, for a road that crosses,
// in each order.
std::vector<HeldListCase> heldListCases(const HeldListGroup& group);
// How a case lets its replies go, for messages.
std::string lettingGo(const HeldListCase& heldCase);

// What the pass finds wrong in a case:
//  (l) the list shows other rows than the first page of its criteria as they stand: rows of
//      criteria asked before, a page asked before them joined to them, or none where the reply of
//      its criteria came (where it failed, it shows none: no rows of another question);
//  (a) what the finger asked for does not show (the keyword in the bar, the sort);
//  (o) an activity overlay or spinner is left up once the replies are let go;
//  (r) the road could not be walked, or one that crosses asked its list once: no replies crossed.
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
