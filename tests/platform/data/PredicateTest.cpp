/*
 * Checks that predicates and sort descriptors give the same answer whether the objects are still
 * pending in a context or already in the store. Tables of cases pair a request with the iDs
 * expected from five fixed messages. Other tests cover what the fetch does with predicates it
 * cannot use and how a predicate prints. Building a bad predicate does not fail by itself; the
 * error comes out of the fetch.
 */
#include <nlohmann/json.hpp>

#include "DataTest.h"
#include "platform/data/FetchRequest.h"

namespace vorn::test {
namespace {

using namespace platform::data;
using platform::Date;
using platform::Value;

using Ids = std::vector<std::string>;

// Supplies five messages whose values differ enough to tell the cases apart. Changing one of them
// changes the expected lists in several tests.
class PredicateTest : public DataTest {
 protected:
  // m4 has no uid and no time.
  void insertMessages(Context& context) {
    insertMessage(context, "m1", 1, "u1", 100)->setValueForKey("p1", "pushid");
    insertMessage(context, "m2", 2, "u1", 50)->setValueForKey(true, "isRead");
    insertMessage(context, "m3", 2, "u2", 300);
    auto m4 = insertMessage(context, "m4", 5, "", 0);
    // insertMessage sets both keys, so they have to be cleared afterwards to leave m4 with nil.
    m4->setValueForKey(Value(), "uid");
    m4->setValueForKey(Value(), "time");
    insertMessage(context, "m5", 10, "u1", 200)->setValueForKey(true, "isRead");
  }

  static FetchRequest messages(Predicate predicate) {
    FetchRequest request("MessageDataModel");
    request.predicate = std::move(predicate);
    return request;
  }
};

// The same table runs twice, first against unsaved objects and then against saved rows, so any
// difference between the two ways of matching shows up.
TEST_F(PredicateTest, StoredAndUnsavedObjectsMatchAlike) {
  struct Case {
    Predicate predicate;
    Ids expected;
  };
  const std::optional<std::string> noUser;
  // Nil equals only nil: uid != "u1" includes m4, which has none. Ordered comparisons leave nil
  // out on either side, so uid < "u2" skips m4 and time <= nil matches nothing. Arguments are
  // converted to the attribute's type, so "2" finds category 2. Without a sort the results come in
  // the order of insertion.
  const Case cases[] = {
      {Predicate::format("msgCategory == %@", {2}), {"m2", "m3"}},
      {Predicate::format("msgCategory == %@", {"2"}), {"m2", "m3"}},
      {Predicate::format("msgCategory = %@ AND uid == %@", {2, "u1"}), {"m2"}},
      {Predicate::format("isRead == %@ AND msgCategory == %@", {false, 2}), {"m3"}},
      {Predicate::format("isRead == %@", {0}), {"m1", "m3", "m4"}},
      {Predicate::format("pushid == %@", {"p1"}), {"m1"}},
      {Predicate::format("uid == %@", {nullptr}), {"m4"}},
      {Predicate::format("uid == %@", {noUser}), {"m4"}},
      {Predicate::format("uid != %@", {"u1"}), {"m3", "m4"}},
      {Predicate::format("uid <> %@", {nullptr}), {"m1", "m2", "m3", "m5"}},
      {Predicate::format("uid < %@", {"u2"}), {"m1", "m2", "m5"}},
      {Predicate::format("time < %@", {at(150)}), {"m1", "m2"}},
      {Predicate::format("time >= %@", {at(200)}), {"m3", "m5"}},
      {Predicate::format("time <= %@", {nullptr}), {}},
      {Predicate::format("msgCategory > %@", {2}), {"m4", "m5"}},  // 10 > 2 as numbers
      {Predicate::format("msgCategory >= %@ && msgCategory =< %@", {2, 5}), {"m2", "m3", "m4"}},
      {Predicate::format("title == %@", {nullptr}), {"m1", "m2", "m3", "m4", "m5"}},
      {Predicate::equal("msgCategory", 2) && Predicate::notEqual("isRead", true), {"m3"}},
      {Predicate::greater("time", at(100)) && Predicate::less("time", at(300)), {"m5"}},
      {Predicate(), {"m1", "m2", "m3", "m4", "m5"}},
  };

  auto context = openContext(storePath());
  insertMessages(*context);
  // In memory: the same context before saving.
  for (const auto& c : cases) {
    SCOPED_TRACE("unsaved: " + c.predicate.description());
    EXPECT_EQ(fetchIds(*context, messages(c.predicate)), c.expected);
  }
  ASSERT_FALSE(context->save());
  // In the store: another context that has read nothing yet.
  for (const auto& c : cases) {
    SCOPED_TRACE("stored: " + c.predicate.description());
    // A new coordinator and context for each case make sure that no object read earlier can supply
    // the answer.
    auto fresh = openContext(storePath());
    EXPECT_EQ(fetchIds(*fresh, messages(c.predicate)), c.expected);
  }
}

TEST_F(PredicateTest, AnUnreadableOrUnanswerablePredicateFailsTheFetch) {
  struct Case {
    const char* what;
    Predicate predicate;
  };
  // The first eight cases are malformed as text, and joining a good predicate to a bad one does
  // not hide the fault. The last four are well formed but do not fit the model, which is known
  // only when the fetch runs. Both kinds give invalidPredicate.
  const Case cases[] = {
      {"empty", Predicate::format("", {})},
      {"dangling AND", Predicate::format("msgCategory == %@ AND", {1})},
      {"OR", Predicate::format("msgCategory == %@ OR uid == %@", {1, "u"})},
      {"unknown operator", Predicate::format("msgCategory ~ %@", {1})},
      {"literal value", Predicate::format("msgCategory == 1", {})},
      {"too many arguments", Predicate::format("msgCategory == %@", {1, 2})},
      {"too few arguments", Predicate::format("msgCategory == %@ AND uid == %@", {1})},
      {"joined with an unreadable one", Predicate::equal("uid", "u") && Predicate::format("?", {})},
      {"unknown key", Predicate::equal("nope", 1)},
      {"relationship key", Predicate::equal("newRemoteEntityModel", 1)},
      {"text for a date", Predicate::equal("time", "yesterday")},
      {"dictionary for a number", Predicate::equal("msgCategory", Value(nlohmann::json::object()))},
  };
  auto context = openContext(storePath());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = context->fetch(messages(c.predicate));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, ErrorCode::invalidPredicate);
    EXPECT_FALSE(result.error().message.empty());
  }
  // Binary and JSON attributes are not compared by order.
  FetchRequest samples("Sample");
  samples.predicate = Predicate::less("bytes", "a");
  EXPECT_FALSE(context->fetch(samples).ok());
  samples.predicate = Predicate::equal("extra", 1);
  EXPECT_FALSE(context->fetch(samples).ok());
  // Binary still allows equality, unlike JSON, for which the equality test just above is refused.
  samples.predicate = Predicate::equal("bytes", "a");
  EXPECT_TRUE(context->fetch(samples).ok());

  FetchRequest unknown("NoSuchEntity");
  // A wrong entity name is reported under its own code, so a caller can tell it from a bad
  // predicate.
  auto result = context->fetch(unknown);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, ErrorCode::unknownEntity);
}

TEST_F(PredicateTest, DescriptionReadsLikeTheFormat) {
  // A lower-case "and" is accepted and printed as AND; text is quoted while numbers are not.
  EXPECT_EQ(Predicate::format("msgCategory == %@ and uid == %@", {5, "u1"}).description(),
            "msgCategory == 5 AND uid == \"u1\"");
  EXPECT_EQ(Predicate::format("isRead == %@", {false}).description(), "isRead == NO");
  EXPECT_EQ(Predicate::equal("uid", nullptr).description(), "uid == nil");
}

TEST_F(PredicateTest, SortDescriptorsOrderStoredAndUnsavedObjectsTogether) {
  auto context = openContext(storePath());
  insertMessages(*context);
  ASSERT_FALSE(context->save());
  // Its time of 150 belongs between m1 at 100 and m5 at 200, so simply adding pending objects
  // after the stored rows would give the wrong order.
  insertMessage(*context, "new", 2, "u3", 150);  // unsaved

  struct Case {
    std::vector<SortDescriptor> sort;
    std::size_t limit;
    Ids expected;
  };
  // Later descriptors break ties: within category 2, descending time gives m3 at 300, new at 150
  // and m2 at 50. Ties left over keep the order of insertion, as m1, m2 and m5 do under uid. Nil
  // sorts lowest, so it comes last when descending, and false comes before true.
  const Case cases[] = {
      {{}, 0, {"m1", "m2", "m3", "m4", "m5", "new"}},
      {{{"time", true}}, 0, {"m4", "m2", "m1", "new", "m5", "m3"}},  // nil first
      {{{"time", false}}, 0, {"m3", "m5", "new", "m1", "m2", "m4"}},
      {{{"msgCategory", true}, {"time", false}}, 0, {"m1", "m3", "new", "m2", "m4", "m5"}},
      {{{"uid", false}}, 0, {"new", "m3", "m1", "m2", "m5", "m4"}},
      {{{"isRead", true}, {"iD", false}}, 0, {"new", "m4", "m3", "m1", "m5", "m2"}},
      {{{"time", false}}, 2, {"m3", "m5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected));
    FetchRequest request("MessageDataModel");
    request.sortDescriptors = c.sort;
    // Zero means no limit. A limit of 2 is applied after sorting, so it keeps the two latest
    // messages, m3 and m5.
    request.fetchLimit = c.limit;
    EXPECT_EQ(fetchIds(*context, request), c.expected);
  }
  FetchRequest bad("MessageDataModel");
  // A relationship has no value to sort by; the fetch reports it as invalidPredicate even though
  // the request carries no predicate.
  bad.sortDescriptors = {{"newRemoteEntityModel", true}};
  auto result = context->fetch(bad);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, ErrorCode::invalidPredicate);
}

}  // namespace
}  // namespace vorn::test
