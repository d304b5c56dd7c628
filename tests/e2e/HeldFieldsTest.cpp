// What a field or choice holds when a reply that fills it comes after the finger changed it: with
// the reply held by vorn's `hold`, a finger types a number, picks a contact or chooses from a panel
// (or typed the number before a choice asked the reply), then the reply is let go, dropped or
// refused. The field holds what the finger typed or chose, and
// the order paid afterwards is for it.
#include "HeldFields.h"

namespace vorn::test {
namespace {

TEST_F(HeldFieldsTest, AFieldHoldsWhatTheFingerTypedOrChoseWhateverTheReply) {
  walkAllFields(heldFieldCases(heldFieldRoads()));
}

}  // namespace
}  // namespace vorn::test
