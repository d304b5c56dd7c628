#include "platform/core/UserDefaults.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "support/AppTest.h"
#include "support/FileSizeLimit.h"

namespace {

using nlohmann::json;
using platform::Date;
using platform::UserDefaults;
using platform::Value;

class UserDefaultsTest : public vorn::test::AppTest {};

TEST_F(UserDefaultsTest, SettingsSurviveAReload) {
  auto d = UserDefaults::standard();
  d->setBool(true, "isHadShowedGuide3.2.0");
  d->setInteger(20260115, "Game_ListLocalVersion");
  d->setDouble(2.5, "ratio");
  d->setString("192.168.1.20", "LocalHost_iP");
  d->setDate(Date{1768471200.5}, "10086gestureDate");
  d->setObject(Value(json{{"2", 2}, {"7", 7}}), "CategoryHistory");
  d->setObject(Value(json::array({"a", "b"})), "recent");

  platform::resetAll();  // the process ends; the home folder stays

  auto again = UserDefaults::standard();
  ASSERT_NE(again.get(), d.get());
  EXPECT_TRUE(again->boolForKey("isHadShowedGuide3.2.0"));
  EXPECT_EQ(again->integerForKey("Game_ListLocalVersion"), 20260115);
  EXPECT_DOUBLE_EQ(again->doubleForKey("ratio"), 2.5);
  EXPECT_EQ(again->stringForKey("LocalHost_iP"), "192.168.1.20");
  EXPECT_EQ(again->dateForKey("10086gestureDate"), Date{1768471200.5});
  EXPECT_EQ(again->dictionaryForKey("CategoryHistory").json(), (json{{"2", 2}, {"7", 7}}));
  EXPECT_EQ(again->arrayForKey("recent").json(), json::array({"a", "b"}));
  EXPECT_EQ(again->file(), home() / "Library" / "Preferences" / "com.vorn.buyer.plist");
}

TEST_F(UserDefaultsTest, MissingAndMistypedKeysReadAsThePlatformDoes) {
  auto d = UserDefaults::standard();
  EXPECT_FALSE(d->boolForKey("nothing"));
  EXPECT_EQ(d->integerForKey("nothing"), 0);
  EXPECT_EQ(d->doubleForKey("nothing"), 0.0);
  EXPECT_EQ(d->stringForKey("nothing"), std::nullopt);
  EXPECT_EQ(d->dateForKey("nothing"), std::nullopt);
  EXPECT_TRUE(d->objectForKey("nothing").isNil());
  EXPECT_TRUE(d->dictionaryForKey("nothing").isNil());

  d->setString("YES", "flag");
  d->setString("12abc", "num");
  d->setInteger(7, "seven");
  d->setDate(Date{100}, "when");
  EXPECT_TRUE(d->boolForKey("flag"));
  EXPECT_EQ(d->integerForKey("num"), 12);
  EXPECT_EQ(d->stringForKey("seven"), "7");            // a number reads as its description
  EXPECT_EQ(d->stringForKey("when"), std::nullopt);    // a date is not a text
  EXPECT_TRUE(d->dictionaryForKey("when").isNil());    // nor a dictionary
  EXPECT_TRUE(d->arrayForKey("flag").isNil());
}

TEST_F(UserDefaultsTest, RemovingAndRefusingValues) {
  auto d = UserDefaults::standard();
  d->setString("tok&10086", "deviceTokenStrKey");
  d->removeObjectForKey("deviceTokenStrKey");
  EXPECT_TRUE(d->setObject(Value("x"), "other"));
  EXPECT_TRUE(d->setObject(Value(), "other"));  // nil removes
  // A null has no property-list form: refused, and the earlier value stays.
  d->setInteger(1, "keep");
  EXPECT_FALSE(d->setObject(Value(json{{"a", nullptr}}), "keep"));
  EXPECT_TRUE(d->synchronize());

  platform::resetAll();
  auto again = UserDefaults::standard();
  EXPECT_TRUE(again->objectForKey("deviceTokenStrKey").isNil());
  EXPECT_TRUE(again->objectForKey("other").isNil());
  EXPECT_EQ(again->integerForKey("keep"), 1);
}

TEST_F(UserDefaultsTest, ACorruptFileIsSetAsideAndTheSettingsStartEmpty) {
  const auto file = home() / "Library" / "Preferences" / "com.vorn.buyer.plist";
  // Garbage, and a binary list whose key holds a NUL (which the list library cannot take).
  const std::string binaryNulKey("bplist00\xD1\x01\x02\x61\x00\x00\x09\x08\x0B\x0E"
                                 "\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03"
                                 "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0F",
                                 50);
  for (const std::string& bytes : {std::string("garbage"), binaryNulKey}) {
    SCOPED_TRACE(bytes.size());
    platform::resetAll();
    ASSERT_TRUE(platform::writeFileAtomically(file, bytes));
    auto d = UserDefaults::standard();
    EXPECT_TRUE(d->objectForKey("anything").isNil());
    const auto errors = platform::takeLoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("com.vorn.buyer.plist cannot be read: set aside as com.vorn.buyer.plist.unreadable-"),
              std::string::npos)
        << errors[0];
    d->setBool(true, "fresh");
    platform::RunLoop::main().run_pending();  // the change is written at the end of the turn
    EXPECT_TRUE(platform::PropertyList::read(file)["fresh"].boolValue());
  }
  // Both files were kept, as they were.
  std::vector<std::string> aside;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const auto name = entry.path().filename().string();
    if (name.find(".unreadable-") == std::string::npos) continue;
    std::string bytes;
    ASSERT_TRUE(platform::readFile(entry.path(), bytes));
    aside.push_back(bytes);
  }
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{binaryNulKey, "garbage"}));
}

}  // namespace

TEST_F(UserDefaultsTest, ChangesOfOneTurnAreWrittenTogetherAndUnchangedValuesNotAtAll) {
  const auto file = home() / "Library" / "Preferences" / "com.vorn.buyer.plist";
  auto inode = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  auto d = UserDefaults::standard();
  d->setString("192.168.1.20", "LocalHost_iP");
  d->setInteger(3, "count");
  EXPECT_TRUE(d->hasUnsavedChanges());
  EXPECT_TRUE(platform::PropertyList::read(file)["LocalHost_iP"].isNil());  // not before the turn ends
  platform::RunLoop::main().run_pending();
  EXPECT_FALSE(d->hasUnsavedChanges());
  EXPECT_EQ(platform::PropertyList::read(file)["LocalHost_iP"].stringValue(), "192.168.1.20");
  EXPECT_EQ(platform::PropertyList::read(file)["count"].intValue(), 3);

  const auto written = inode();  // every write replaces the file
  ASSERT_NE(written, 0u);
  d->setString("192.168.1.20", "LocalHost_iP");
  d->setInteger(3, "count");
  d->removeObjectForKey("never-set");
  EXPECT_FALSE(d->hasUnsavedChanges());
  platform::RunLoop::main().run_pending();
  EXPECT_EQ(inode(), written);

  // A change still waiting is not lost when the process ends (here: the reset between tests).
  d->setBool(true, "late");
  platform::resetAll();
  EXPECT_TRUE(platform::PropertyList::read(file)["late"].boolValue());
  EXPECT_TRUE(UserDefaults::standard()->boolForKey("late"));
}

// The settings file is replaced whole or not at all: a write the disk cannot take leaves the file
// as it was, and the change, kept in memory, is written once the disk has room again.
TEST_F(UserDefaultsTest, AWriteTheDiskCannotTakeLeavesTheFileAsItWas) {
  auto d = UserDefaults::standard();
  d->setString("192.168.1.20", "LocalHost_iP");
  ASSERT_TRUE(d->synchronize());
  std::string kept;
  ASSERT_TRUE(platform::readFile(d->file(), kept));

  d->setString(std::string(64 * 1024, 'x'), "large");
  d->setString("192.168.1.21", "LocalHost_iP");
  {
    vorn::test::FileSizeLimit full(kept.size() + 100);
    EXPECT_FALSE(d->synchronize());
    platform::RunLoop::main().run_pending();
  }
  EXPECT_TRUE(d->hasUnsavedChanges());
  std::string now;
  ASSERT_TRUE(platform::readFile(d->file(), now));
  EXPECT_EQ(now, kept);
  for (const auto& entry : std::filesystem::directory_iterator(d->file().parent_path()))
    EXPECT_EQ(entry.path().filename(), d->file().filename()) << "nothing half written stays beside it";
  EXPECT_EQ(UserDefaults(d->file()).stringForKey("LocalHost_iP"), "192.168.1.20");
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  EXPECT_TRUE(d->synchronize());
  UserDefaults again(d->file());
  EXPECT_EQ(again.stringForKey("LocalHost_iP"), "192.168.1.21");
  EXPECT_EQ(again.stringForKey("large")->size(), 64u * 1024);
}
