/*
 * Exercises property lists as they pass from Value to XML or binary and back, in memory and
 * through files under the test's home folder. Dates and raw bytes have no JSON type, so they go in
 * through dateJson and data and come out through dateOf and dataOf. Input that cannot be read
 * gives nil; readStored also moves the file aside and logs it, while a refused write leaves the
 * old file alone. A hand-built binary list supplies keys that a normal write would not produce.
 */
#include "platform/core/PropertyList.h"

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "support/AppTest.h"

namespace {

using nlohmann::json;
using platform::Date;
using platform::PropertyList;
using platform::Value;

class PropertyListTest : public vorn::test::AppTest {};

// Null is left out because a list holding it cannot be written. 0.1 has no exact binary form, so
// the XML must carry enough digits to restore the same double. The explicit length 4 keeps the
// bytes from ending at their leading NUL.
json sample() {
  return json{{"gestureSet", {{"isGesturePassWordOn", true}, {"gesturePassWordStr", "1-2-5-8"}}},
              {"version", "0"},
              {"count", 42},
              {"negative", -7},
              {"ratio", 0.1},
              {"names", json::array({"推荐", "游戏", json::array({1, 2})})},
              {"when", PropertyList::dateJson(Date{1768471200})},
              {"blob", PropertyList::data(std::string("\x00\x01\xFFz", 4)).json()},
              {"empty", json::object()}};
}

TEST_F(PropertyListTest, XmlAndBinaryRoundTripKeepEveryType) {
  for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
    SCOPED_TRACE(format == PropertyList::Format::Xml ? "xml" : "binary");
    const auto path = home() / "Documents" / "list.plist";
    ASSERT_TRUE(PropertyList::write(Value(sample()), path, true, format));
    Value back = PropertyList::read(path);
    ASSERT_TRUE(back.isObject());
    EXPECT_EQ(back.json(), sample());
    // JSON equality takes 42 and 42.0 as the same, so the comparison above would not notice an
    // integer that came back as a real.
    EXPECT_TRUE(back["count"].isInteger());
    EXPECT_EQ(PropertyList::dateOf(back["when"]), Date{1768471200});
    EXPECT_EQ(PropertyList::dataOf(back["blob"]), std::string("\x00\x01\xFFz", 4));
  }
}

TEST_F(PropertyListTest, DatesKeepTheirPrecisionByFormat) {
  // Quarters are exact in a double, so the dates can be compared for equality. The second lies
  // before 2001-01-01, the zero of binary list dates, and is stored as -31622399.25 seconds.
  const Date when{1450000800.25};
  const Date before2001{946684800.75};  // 2000-01-01, before the list epoch
  json list = json::array({PropertyList::dateJson(when), PropertyList::dateJson(before2001)});
  auto bin = PropertyList::serialize(Value(list), PropertyList::Format::Binary);
  ASSERT_TRUE(bin);
  Value fromBin = PropertyList::parse(*bin);
  EXPECT_EQ(PropertyList::dateOf(fromBin[0]), when);
  EXPECT_EQ(PropertyList::dateOf(fromBin[1]), before2001);
  // XML writes whole seconds, as the format has it.
  auto xml = PropertyList::serialize(Value(list), PropertyList::Format::Xml);
  // The .25 is dropped in XML: 1450000800.25 is written as 10:00:00 and reads back as 1450000800.
  ASSERT_TRUE(xml);
  EXPECT_NE(xml->find("<date>2015-12-13T10:00:00Z</date>"), std::string::npos);
  EXPECT_EQ(PropertyList::dateOf(PropertyList::parse(*xml)[0]), Date{1450000800});
}

TEST_F(PropertyListTest, ReadsHandWrittenXml) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>name</key><string>装备 &amp; 道具</string><key>id</key><integer>2</integer>
        <key>on</key><false/><key>price</key><real>12.5</real>
        <key>since</key><date>2015-12-13T10:00:00Z</date></dict>
</array></plist>)";
  Value v = PropertyList::parse(xml);
  ASSERT_TRUE(v.isArray());
  EXPECT_EQ(v[0]["name"].stringValue(), "装备 & 道具");
  EXPECT_EQ(v[0]["id"].intValue(), 2);
  // The type is checked as well, since false must not turn into the number 0.
  EXPECT_TRUE(v[0]["on"].isBool());
  EXPECT_DOUBLE_EQ(v[0]["price"].doubleValue(), 12.5);
  EXPECT_EQ(PropertyList::dateOf(v[0]["since"]), Date{1450000800});
}

TEST_F(PropertyListTest, UnreadableInputGivesNil) {
  EXPECT_TRUE(PropertyList::read(home() / "missing.plist").isNil());
  EXPECT_TRUE(PropertyList::parse("").isNil());
  EXPECT_TRUE(PropertyList::parse("not a property list").isNil());
  // The right header alone is not enough: these ten bytes have no room for the 32-byte trailer.
  EXPECT_TRUE(PropertyList::parse(std::string("bplist00\x01\x02", 10)).isNil());
  const auto path = home() / "Documents" / "junk.plist";
  ASSERT_TRUE(platform::writeFileAtomically(path, "{\"json\": true}"));
  EXPECT_TRUE(PropertyList::read(path).isNil());
}

// A binary list of one dictionary {key: true}: header, three objects, offsets, trailer.
std::string binaryListWithKey(const std::string& keyObject) {
  // The header takes 8 bytes, so the dictionary starts at offset 8 and the key at 11. A three-byte
  // key puts the value at 14 and the offset table at 15.
  std::string list = "bplist00";
  // 0xD1 is a dictionary of one entry; 1 and 2 are the object numbers of its key and value.
  list += std::string("\xD1\x01\x02", 3);
  const auto keyAt = list.size();
  list += keyObject;
  const auto valueAt = list.size();
  list += '\x09';
  const auto table = list.size();
  // Each offset is a single byte, so the key must be short enough to keep them all below 256.
  list += std::string{'\x08', static_cast<char>(keyAt), static_cast<char>(valueAt)};
  // The 32-byte trailer: six unused bytes, one-byte offsets, one-byte object numbers, then three
  // big-endian 64-bit fields for 3 objects, root object 0 and the position of the offset table.
  list += std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + "\x03" + std::string(8, '\0') +
          std::string(7, '\0') + static_cast<char>(table);
  return list;
}

TEST_F(PropertyListTest, ABinaryListTheLibraryCannotTakeIsNotHandedToIt) {
  // A UTF-16 key holding U+0000 made the list library abort the process.
  struct Case {
    const char* what;
    std::string bytes;
    bool readable;
  };
  // The first byte of a key gives its kind and length: 0x61 is one UTF-16 unit, 0x62 two, 0x52 two
  // ASCII characters, 0x10 a one-byte integer. 0x5F says the length follows as an integer, here
  // eight bytes of 0xFF.
  const Case cases[] = {
      {"UTF-16 key \"a\"", binaryListWithKey(std::string("\x61\x00\x61", 3)), true},
      {"UTF-16 key U+0000", binaryListWithKey(std::string("\x61\x00\x00", 3)), false},
      {"UTF-16 key \"a\" U+0000", binaryListWithKey(std::string("\x62\x00\x61\x00\x00", 5)), false},
      {"ASCII key with a NUL", binaryListWithKey(std::string("\x52\x61\x00", 3)), false},
      {"a key that is a number", binaryListWithKey(std::string("\x10\x01", 2)), false},
      {"a key longer than the file", binaryListWithKey(std::string("\x5F\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Value list = PropertyList::parse(c.bytes);
    EXPECT_EQ(list.isObject(), c.readable);
    // Cut anywhere, the list is refused, never a crash.
    for (std::size_t n = 0; n < c.bytes.size(); ++n) EXPECT_FALSE(PropertyList::parse(c.bytes.substr(0, n)).isObject());
  }
  // The one readable case must also yield its value, not merely some dictionary.
  EXPECT_EQ(PropertyList::parse(cases[0].bytes)["a"].json(), json(true));
  // Keys beyond ASCII are written as UTF-16 and read back.
  auto bytes = PropertyList::serialize(Value(json{{"装备", 1}, {"道具", json{{"é", true}}}}), PropertyList::Format::Binary);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(PropertyList::parse(*bytes).json(), (json{{"装备", 1}, {"道具", json{{"é", true}}}}));
}

TEST_F(PropertyListTest, AStoredListThatCannotBeReadIsSetAsideNotDeleted) {
  const auto path = home() / "Documents" / "SettingProfile.plist";
  const std::string bytes = binaryListWithKey(std::string("\x61\x00\x00", 3));
  ASSERT_TRUE(platform::writeFileAtomically(path, bytes));
  EXPECT_TRUE(PropertyList::read(path).isNil());
  EXPECT_TRUE(std::filesystem::exists(path)) << "a plain read leaves the file";
  EXPECT_TRUE(PropertyList::readStored(path).isNil());
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto errors = platform::takeLoggedErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The suffix is the test clock's time in whole seconds, which lets the test know the name
  // beforehand.
  const std::string aside = "SettingProfile.plist.unreadable-" + std::to_string(static_cast<long long>(at(0).seconds));
  EXPECT_EQ(errors[0], "the property list SettingProfile.plist cannot be read: set aside as " + aside);
  std::string kept;
  ASSERT_TRUE(platform::readFile(path.parent_path() / aside, kept));
  EXPECT_EQ(kept, bytes);
  // A missing list is no fault; a second damaged one in the same second gets a name of its own.
  EXPECT_TRUE(PropertyList::readStored(path).isNil());
  ASSERT_TRUE(platform::writeFileAtomically(path, "garbage"));
  EXPECT_TRUE(PropertyList::readStored(path).isNil());
  EXPECT_TRUE(std::filesystem::exists(path.parent_path() / (aside + "-1")));
  // The earlier error was already taken, so this one belongs to the second damaged file; the
  // missing list logged nothing.
  EXPECT_EQ(platform::takeLoggedErrors().size(), 1u);
}

TEST_F(PropertyListTest, NullCannotBeWrittenAndLeavesTheFileAsItWas) {
  const auto path = home() / "Documents" / "keep.plist";
  ASSERT_TRUE(PropertyList::write(Value(json{{"a", 1}}), path));
  // One null refuses the whole list. The refused list has a = 2, so reading 1 at the end proves
  // that nothing of it was written.
  EXPECT_FALSE(PropertyList::write(Value(json{{"a", 2}, {"b", nullptr}}), path));
  EXPECT_FALSE(PropertyList::write(Value(), path));
  EXPECT_EQ(PropertyList::read(path).json(), (json{{"a", 1}}));
}

TEST_F(PropertyListTest, InvalidUtf8TextIsRepairedNotPassedOn) {
  const auto path = home() / "Documents" / "utf.plist";
  ASSERT_TRUE(PropertyList::write(Value(json{{"name", std::string("ab\xFF")}}), path));
  Value back = PropertyList::read(path);
  // 0xFF never occurs in UTF-8; it becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(back["name"].stringValue(), "ab\xEF\xBF\xBD");
  // The JSON library's dump throws on invalid UTF-8 by default, so unrepaired text could fail far
  // from where it was read.
  EXPECT_NO_THROW(back.description());
}

}  // namespace
