#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/KeyValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "support/AppTest.h"

namespace {

using nlohmann::json;
using platform::Value;

TEST(ValueTest, ReadingsFollowThePlatformsConversions) {
  struct Case {
    json in;
    long long i;
    double d;
    bool b;
    const char* s;
  };
  const Case cases[] = {
      {"12abc", 12, 12, true, "12abc"}, {"abc", 0, 0, false, "abc"},  {" -3.5", -3, -3.5, true, " -3.5"},
      {12.5, 12, 12.5, true, "12.5"},   {7, 7, 7, true, "7"},         {true, 1, 1, true, "1"},
      {nullptr, 0, 0, false, ""},        {"YES", 0, 0, true, "YES"},    {"0", 0, 0, false, "0"},
      // A reply mangled into JSON where a text belongs shows no JSON.
      {json::array({""}), 0, 0, false, ""}, {json{{"a", 1}}, 0, 0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.dump());
    Value v(c.in);
    EXPECT_EQ(v.intValue(), c.i);
    EXPECT_DOUBLE_EQ(v.doubleValue(), c.d);
    EXPECT_EQ(v.boolValue(), c.b);
    EXPECT_EQ(v.stringValue(), c.s);
  }
  EXPECT_TRUE(Value().isNil());
  EXPECT_FALSE(Value::null().isNil());
  EXPECT_TRUE(Value::null().isNull());
  EXPECT_EQ(Value().description(), "(null)");
}

TEST(ValueTest, DescribingAContainerWithBrokenUtf8NeverThrows) {
  // Texts can hold any bytes (a device name, a pasted text); a description must not throw.
  Value v(json{{"name", std::string("ab\xFF")}});
  std::string d;
  EXPECT_NO_THROW(d = v.description());
  EXPECT_EQ(d, "{\"name\":\"ab\xEF\xBF\xBD\"}");
  EXPECT_NO_THROW(Value(json::array({std::string("\xC0")})).stringValue());
}

// A reply nested far deeper than any stack could copy it recursively: reading it key by key,
// copying the Value and filling a record from it only take views of the one tree.
TEST(ValueTest, ADeepReplyIsReadCopiedAndMappedWithoutCopyingIt) {
  constexpr int kDepth = 200000;
  json tree = "bottom";
  for (int i = 0; i < kDepth; ++i) {
    json level = json::object();
    level["a"] = std::move(tree);
    tree = std::move(level);
  }
  const Value reply(std::move(tree));
  const Value copy = reply;  // NOLINT: the copy is the point
  EXPECT_EQ(&copy.json(), &reply.json());
  Value walk = copy;
  for (int i = 0; i < kDepth; ++i) walk = walk["a"];
  EXPECT_EQ(walk.stringValue(), "bottom");
  EXPECT_EQ(&reply["a"]["a"].json(), &reply.json()["a"]["a"]);

  struct Record : platform::KeyValueCoding {
    Value a;
    const platform::PropertyTable& propertyTable() const override {
      static const platform::PropertyTable table = platform::PropertyTable::of<Record>().add("a", &Record::a);
      return table;
    }
  } record;
  record.setValuesForKeysWithDictionary(reply);
  EXPECT_EQ(&record.a.json(), &reply.json()["a"]);
}

TEST(ValueTest, ChangingAViewOrACopyLeavesTheSharedTreeAsItWas) {
  const Value reply(json{{"list", json::array({1, 2})}, {"name", "x"}});
  Value list = reply["list"];
  list.mutableJson().push_back(3);
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ(reply["list"].count(), 2u);

  Value copy = reply;
  copy.mutableJson()["name"] = "y";
  EXPECT_EQ(reply["name"].stringValue(), "x");
  EXPECT_EQ(copy["name"].stringValue(), "y");
  // A value that owns its tree alone changes it in place.
  const json* before = &copy.json();
  copy.mutableJson()["more"] = true;
  EXPECT_EQ(&copy.json(), before);
}

// A model that sets its own member from the dictionary that member holds (a reply whose
// "Response" names a "Response" of its own) reassigns the Value being walked.
TEST(ValueTest, AWalkSurvivesTheWalkedValueBeingReassigned) {
  Value held(json{{"A", 1}, {"Response", {{"B", 2}}}, {"Z", 3}});
  std::vector<std::string> keys;
  held.forEachEntry([&](const std::string& key, const Value& value) {
    keys.push_back(key);
    if (key == "Response") held = value;
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "Response", "Z"}));
  EXPECT_EQ(held.json(), (json{{"B", 2}}));
}

// Reading ahead changes nothing that is handed out: every element, in order, whatever it holds,
// and an array as short as the look-ahead or shorter.
TEST(ValueTest, ElementsComeInOrderWithOrWithoutReadingAhead) {
  const json mixed = json::array({json{{"a", 1}}, 2, "three", json::array({4}), nullptr, json{{"b", json::array()}},
                                  json::object(), 8.5});
  for (const json& array : {mixed, json::array({json{{"a", 1}}}), json::array()}) {
    for (const std::size_t ahead : {std::size_t{0}, std::size_t{64}, std::size_t{4096}}) {
      std::vector<json> seen;
      Value(array).forEachElement([&](const Value& element) { seen.push_back(element.json()); }, ahead);
      EXPECT_EQ(json(seen), array) << array << " reading ahead " << ahead;
    }
  }
  for (const json& notArray : {json{{"a", 1}}, json("text"), json(nullptr)}) {
    int calls = 0;
    Value(notArray).forEachElement([&](const Value&) { ++calls; }, 4096);
    EXPECT_EQ(calls, 0) << notArray;
  }
  int calls = 0;
  Value().forEachElement([&](const Value&) { ++calls; }, 4096);
  EXPECT_EQ(calls, 0);
}

TEST(ValueTest, ElementWalkSurvivesTheWalkedValueBeingReassigned) {
  Value held(json::array({json{{"A", 1}}, 2, 3}));
  std::vector<json> seen;
  held.forEachElement(
      [&](const Value& element) {
        seen.push_back(element.json());
        if (element.isObject()) held = element;
      },
      2048);
  EXPECT_EQ(json(seen), (json::array({json{{"A", 1}}, 2, 3})));
  EXPECT_EQ(held.json(), (json{{"A", 1}}));
}

TEST(JsonTest, ParsingAndWritingNeverThrow) {
  EXPECT_EQ(platform::parseJson(R"({"b":1,"a":[true,null]})"), (json{{"a", {true, nullptr}}, {"b", 1}}));
  EXPECT_EQ(platform::parseJson("{not json"), std::nullopt);
  EXPECT_EQ(platform::parseJson(""), std::nullopt);
  EXPECT_EQ(platform::parseJson("\"ab\xFF\""), std::nullopt);  // invalid UTF-8 is not JSON
  // Keys come out sorted whatever the order of insertion, so digests of the text are stable.
  json j;
  j["zeta"] = 1;
  j["alpha"] = std::string("x\xFF");
  EXPECT_EQ(platform::jsonText(j), "{\"alpha\":\"x\xEF\xBF\xBD\",\"zeta\":1}");
}

struct Record : platform::KeyValueCoding {
  Value Id;
  std::string Name;
  int Count = 0;
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table =
        platform::PropertyTable::of<Record>().add("Id", &Record::Id).add("Name", &Record::Name).add("Count", &Record::Count);
    return table;
  }
};

struct SubRecord : Record {
  Value Extra;
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table =
        platform::PropertyTable::of<SubRecord>().inherit(Record().propertyTable()).add("Extra", &SubRecord::Extra);
    return table;
  }
};

TEST(KeyValueTest, FillingKeepsValuesAsTheyCameAndIgnoresUnknownKeys) {
  SubRecord r;
  r.setValuesForKeysWithDictionary(json{{"Id", 42}, {"Name", 7}, {"Count", "12"}, {"Extra", nullptr}, {"Unknown", 1}});
  EXPECT_TRUE(r.Id.isNumber());
  EXPECT_EQ(r.Id.intValue(), 42);
  EXPECT_EQ(r.Name, "7");
  EXPECT_EQ(r.Count, 12);
  EXPECT_TRUE(r.Extra.isNull());
  json back = r.toDictionary();
  EXPECT_EQ(back, (json{{"Id", 42}, {"Name", "7"}, {"Count", 12}, {"Extra", nullptr}}));
  EXPECT_TRUE(r.valueForKey("Unknown").isNil());
}

TEST(KeyValueTest, NonDictionaryInputChangesNothing) {
  Record r;
  r.setValuesForKeysWithDictionary(json::array({1, 2}));
  r.setValuesForKeysWithDictionary(json("text"));
  EXPECT_TRUE(r.Id.isNil());
  EXPECT_EQ(r.Name, "");
}

class NotificationTest : public vorn::test::AppTest {};

TEST_F(NotificationTest, ObserversHeldWeaklyAndRemovableByOwner) {
  auto owner = std::make_shared<int>(1);
  int heard = 0;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(std::static_pointer_cast<void>(owner), "N", [&](const platform::Notification& n) {
    heard += static_cast<int>(n.userInfo["k"].intValue());
  });
  center.post("N", Value(json{{"k", 2}}));
  EXPECT_EQ(heard, 2);
  owner.reset();
  center.post("N", Value(json{{"k", 2}}));
  EXPECT_EQ(heard, 2);

  int other = 0;
  center.addObserver(&other, "N", [&](const platform::Notification&) { ++other; });
  center.post("N");
  center.removeObserver(&other);
  center.post("N");
  EXPECT_EQ(other, 1);
}

}  // namespace
