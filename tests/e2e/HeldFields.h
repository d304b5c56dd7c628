#pragma once

#include <string>
#include <vector>

#include "HeldPass.h"

namespace vorn::test {

// A field or choice a reply fills, changed by a finger before that reply was asked or while it is
// held: vorn commands from the home tab of a fresh start (logged in as `login` needs), those that
// ask the request (held), those that change the field meanwhile, and what must show once the reply
// is let go.
struct HeldFieldRoad {
  std::string name;    // what the finger does, for messages
  const char* method;  // the reply that fills, as `hold` names it
  Login login;
  std::string to;      // to the screen, before the hold ("" when the ask starts there), with what
                       // the finger typed before the ask
  std::string ask;     // what asks the request
  std::string change;  // what the finger types, picks or chooses meanwhile ("" for nothing)
  std::string holds;   // vorn's `expect`s: the fields as the finger left them
  // Where the road goes on to pay: the commands, and the number the order the marketplace holds is
  // for (what the finger typed).
  std::string pay = {};
  std::string account = {};
};

// One case: a road, and how its held reply is let go.
struct HeldFieldCase {
  const HeldFieldRoad* road;
  Outcome outcome;
};

// What the pass finds wrong in a case:
//  (f) a field or choice does not hold what the finger typed or chose once the reply is let go;
//  (m) the order the marketplace holds is for another number than the one typed, or none was made;
//  (r) the road could not be walked.
struct HeldFieldMisfit {
  char rule;
  std::string what;
};

// The app's fields a reply fills that a finger can change before it is asked or while it is on its
// way.
const std::vector<HeldFieldRoad>& heldFieldRoads();
// Each road with each way of letting go.
std::vector<HeldFieldCase> heldFieldCases(const std::vector<HeldFieldRoad>& roads);

// The app run by vorn's interpreter against the marketplace, walking the cases of the field pass,
// each from a fresh start.
class HeldFieldsTest : public HeldPassTest {
 protected:
  std::vector<HeldFieldMisfit> walkField(const HeldFieldCase& heldCase);
  void walkAllFields(const std::vector<HeldFieldCase>& cases);
};

}  // namespace vorn::test
