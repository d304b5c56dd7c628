#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonReader.h"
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

// A reply is read into a flat document; every reading of it, all the way down, must give what the
// same value gives in the JSON library's tree.
::testing::AssertionResult readsAlike(const Value& doc, const Value& tree, const std::string& where) {
  const auto differ = [&](const char* what) {
    return ::testing::AssertionFailure() << what << " differs at " << where << ": " << doc.description() << " vs "
                                         << tree.description();
  };
  if (doc.isNil() != tree.isNil() || doc.isNull() != tree.isNull() || doc.isString() != tree.isString() ||
      doc.isNumber() != tree.isNumber() || doc.isInteger() != tree.isInteger() || doc.isBool() != tree.isBool() ||
      doc.isArray() != tree.isArray() || doc.isObject() != tree.isObject())
    return differ("type");
  if (doc.intValue() != tree.intValue()) return differ("intValue");
  const double a = doc.doubleValue(), b = tree.doubleValue();
  if (!(a == b || (std::isnan(a) && std::isnan(b))) || std::signbit(a) != std::signbit(b)) return differ("doubleValue");
  if (doc.boolValue() != tree.boolValue()) return differ("boolValue");
  if (doc.stringValue() != tree.stringValue()) return differ("stringValue");
  if (doc.string() != tree.string() || doc.stringView() != tree.stringView()) return differ("string");
  if (doc.description() != tree.description()) return differ("description");
  if (doc.count() != tree.count()) return differ("count");
  if (!(doc.json() == tree.json()) || !(doc == Value(tree.json())) || !(tree == doc)) return differ("json");
  if (doc.jsonText() != platform::jsonText(tree.json()) || tree.jsonText() != platform::jsonText(tree.json()))
    return differ("jsonText");
  if (doc["missing"].isNil() != tree["missing"].isNil() || !doc[doc.count()].isNil()) return differ("absent member");
  std::vector<std::string> docKeys, treeKeys;
  std::vector<Value> docValues;
  doc.forEachEntry([&](const std::string& key, const Value& value) {
    docKeys.push_back(key);
    docValues.push_back(value);
  });
  tree.forEachEntry([&](const std::string& key, const Value&) { treeKeys.push_back(key); });
  if (docKeys != treeKeys) return differ("keys");
  for (std::size_t i = 0; i < docKeys.size(); ++i) {
    const Value byKey = tree[docKeys[i]];
    auto inner = readsAlike(docValues[i], byKey, where + "/" + docKeys[i]);
    if (!inner) return inner;
    if (!(doc[docKeys[i]] == byKey)) return differ("member by key");
  }
  // Every key looked up in one pass, with absent keys between them.
  std::vector<std::string> wanted = {""};
  for (const auto& key : treeKeys) wanted.insert(wanted.end(), {key, key + "~"});
  std::vector<std::string_view> views(wanted.begin(), wanted.end());
  std::sort(views.begin(), views.end());
  views.erase(std::unique(views.begin(), views.end()), views.end());
  std::vector<Value> fromDoc(views.size()), fromTree(views.size());
  doc.valuesForKeys(views, fromDoc);
  tree.valuesForKeys(views, fromTree);
  for (std::size_t i = 0; i < views.size(); ++i)
    if (fromDoc[i].isNil() != fromTree[i].isNil() || !(fromDoc[i] == fromTree[i])) return differ("valuesForKeys");
  std::size_t index = 0;
  ::testing::AssertionResult elements = ::testing::AssertionSuccess();
  doc.forEachElement(
      [&](const Value& element) {
        if (elements) elements = readsAlike(element, tree[index], where + "[" + std::to_string(index) + "]");
        if (elements && !(doc[index] == element)) elements = differ("element by index");
        ++index;
      },
      64);
  if (!elements) return elements;
  if (index != (tree.isArray() ? tree.count() : 0)) return differ("elements");
  return ::testing::AssertionSuccess();
}

TEST(ValueTest, AReplyReadIntoADocumentReadsAsTheSameTree) {
  using namespace std::string_literals;
  const std::vector<std::string> replies = {
      R"({"Status":0,"BizResult":{"list":[{"OfferNo":"BN1","Title":"金币 100","UnitPrice":123400,"Quantity":"2",)"
      R"("Ok":true,"No":false,"Note":null,"Rate":0.25,"Big":12345678901234567890123,"Neg":-7,)"
      R"("Max":18446744073709551615,)"
      R"("Text":" 12abc","Yes":"YES","Zero":"0","Real":"-3.5e2","Empty":"","Esc":"a\"b\\c\u00e9\uD83D\uDE00\u0000z"}],)"
      R"("total":1,"nested":[[],{},[[1,2],[3]],{"k":{"j":[null]}}]}})",
      // Keys out of order and repeated: sorted, the last one kept.
      R"({"b":1,"a":2,"c":{"z":1,"y":2,"z":3},"a":[4],"":0,"~":1,"中":2,"A":3})",
      R"([1,-2,3.5e-2,-0.0,1e308,4.9e-324,"x",true,false,null,[],{}])", "\"only a text\"", "12", "-12", "0.5", "true",
      "null", "[]", "{}", R"({"k":1})", "\xEF\xBB\xBF{\"bom\":1}", "[1]\0tail"s};
  for (const auto& text : replies) {
    const auto doc = platform::JsonDocument::read(text, true);
    ASSERT_TRUE(doc) << text;
    json tree;
    ASSERT_TRUE(platform::BoundedJsonReader::read(text, tree, true)) << text;
    EXPECT_TRUE(readsAlike(Value::ofDocument(doc), Value(tree), ""));
  }
}

// Changing a value read from a reply gives it a tree of its own; the reply and its other views
// keep what they had.
TEST(ValueTest, ChangingAValueOfAReplyLeavesTheReplyAsItWas) {
  const std::optional<Value> reply =
      Value::ofDocument(platform::JsonDocument::read(R"({"list":[1,2],"name":"x"})", true));
  ASSERT_TRUE(reply->isObject());
  Value list = (*reply)["list"];
  list.mutableJson().push_back(3);
  EXPECT_EQ(list.count(), 3u);
  EXPECT_EQ((*reply)["list"].count(), 2u);
  Value copy = *reply;
  copy.mutableJson()["name"] = "y";
  EXPECT_EQ((*reply)["name"].stringValue(), "x");
  EXPECT_EQ(copy["name"].stringValue(), "y");
  // The library's form of a part of a reply is built once and kept.
  EXPECT_EQ(&(*reply)["list"].json(), &(*reply)["list"].json());
  EXPECT_EQ((*reply)["list"].json(), json::array({1, 2}));
}

Value replyValue(const std::string& text) { return Value::ofDocument(platform::JsonDocument::read(text, true)); }

// Every reading of a reply, its text and its comparison included, takes the reply where it lies: no
// tree of the JSON library is built until json() or a change asks for one.
TEST(ValueTest, ReadingAReplyBuildsNoTree) {
  const Value reply = replyValue(
      R"({"Status":0,"BizResult":{"list":[{"Id":"DD1","Price":"12.50","Tags":["a",{"b":null}],"Ok":true},)"
      R"({"Id":2,"Price":3.5,"Tags":[],"Ok":"YES"}],"total":2}})");
  const Value same = replyValue(
      R"({"BizResult":{"total":2.0,"list":[{"Tags":["a",{"b":null}],"Price":"12.50","Ok":true,"Id":"DD1"},)"
      R"({"Id":2,"Price":3.5,"Tags":[],"Ok":"YES"}]},"Status":0})");
  const auto before = platform::JsonDocument::treesBuilt();
  const Value list = reply["BizResult"]["list"];
  std::string seen;
  list.forEachElement([&](const Value& row) {
    row.forEachEntry([&](const std::string& key, const Value& value) {
      seen += key + "=" + value.stringValue() + value.description() + std::to_string(value.count()) + ";";
    });
  });
  EXPECT_EQ(seen,
            "Id=DD1DD10;Ok=110;Price=12.5012.500;Tags=[\"a\",{\"b\":null}]2;"
            "Id=220;Ok=YESYES0;Price=3.53.50;Tags=[]0;");
  EXPECT_EQ(reply.jsonText(), platform::jsonText(*platform::parseJson(reply.description())));
  EXPECT_TRUE(reply == same);
  EXPECT_FALSE(reply == replyValue(R"({"Status":0,"BizResult":{"list":[],"total":2}})"));
  EXPECT_EQ(list[0]["Tags"][1]["b"].isNull(), true);
  EXPECT_EQ(platform::JsonDocument::treesBuilt(), before);

  // The library's form is built on demand, once for a node; a change copies.
  (void)list.json();
  (void)list.json();
  EXPECT_EQ(platform::JsonDocument::treesBuilt(), before + 1);
  Value row = list[1];
  row.mutableJson()["Id"] = 3;
  EXPECT_EQ(platform::JsonDocument::treesBuilt(), before + 2);
  (void)list[0]["Id"].json();  // a text copied out is no tree
  EXPECT_EQ(platform::JsonDocument::treesBuilt(), before + 2);
}

// A reply's values compare as the library compares its values, whichever side is a reply's.
TEST(ValueTest, AReplysValuesCompareAsTheLibrarysValues) {
  const std::vector<std::string> values = {
      "null", "true", "false", "0", "1", "-1", "1.0", "1.5", "-0.0", "18446744073709551615", "9223372036854775807",
      "9223372036854775808", "12345678901234567890123", R"("1")", R"("")", R"("a")", "[]", "[1]", "[1.0]", "[1,2]",
      "[2,1]", "{}", R"({"a":1})", R"({"a":1.0})", R"({"a":"1"})", R"({"b":1})", R"({"a":1,"b":2})",
      R"({"a":[{"b":null}]})", R"({"a":[{"b":false}]})"};
  for (const auto& a : values) {
    for (const auto& b : values) {
      SCOPED_TRACE(a + " == " + b);
      json treeA, treeB;
      ASSERT_TRUE(platform::BoundedJsonReader::read(a, treeA, true));
      ASSERT_TRUE(platform::BoundedJsonReader::read(b, treeB, true));
      const bool expected = treeA == treeB;
      EXPECT_EQ(replyValue(a) == replyValue(b), expected);
      EXPECT_EQ(replyValue(a) == Value(treeB), expected);
      EXPECT_EQ(Value(treeA) == replyValue(b), expected);
    }
  }
  EXPECT_TRUE(Value() == Value());
  EXPECT_FALSE(Value() == replyValue("null"));
  EXPECT_FALSE(replyValue("null") == Value());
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
