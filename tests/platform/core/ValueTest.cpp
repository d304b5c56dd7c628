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
