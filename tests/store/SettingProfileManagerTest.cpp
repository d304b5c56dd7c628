/*
 * Tests the per-user settings list, its gesture password, the device token and the news channels
 * handled by SettingProfileManager. A settings list is a property list file seeded from the app
 * bundle, while the password hash sits in the keychain; the manager joins the two on reading and
 * parts them on writing. The tests therefore look at both stores directly, next to what the
 * manager answers. Most gesture calls need createSettingProfileWithUserId to have run first, as a
 * user without a list gets no settings. Channel updates are compared with the stored list and also
 * trim the user's chosen channels.
 */
#include <fstream>
#include <sstream>

#include "StoreTest.h"
#include "foundation/StringMD5.h"
#include "news/records/NewsItem.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Log.h"
#include "store/SettingProfileManager.h"
#include "support/FileSizeLimit.h"

namespace {

using platform::Json;
using platform::Keychain;
using platform::PropertyList;
using platform::Value;
using vorn::SettingProfileManager;

class SettingProfileManagerTest : public vorn::test::StoreTest {
 protected:
  // A file that cannot be opened yields an empty string, the same as an empty file.
  static std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Reads the file past the manager, so it shows what is on disk, without the password hash that
  // getSettingProfileWithUid fills in.
  static Value storedList(const std::string& uid) {
    return PropertyList::read(SettingProfileManager::getSettingProfilePathWith(uid));
  }
  // Has to build the same item name as the manager does, because tests both read the manager's
  // hash under it and plant passwords there for the manager to find.
  static std::string gestureItem(const std::string& uid) { return "GesturePassWord" + vorn::MD5Encryption(uid); }
  static std::filesystem::path newsFile(const std::string& name) {
    return platform::Home::documents() / (name + ".plist");
  }
  static Json channel(long long id, const std::string& name) {
    return Json{{"id", id}, {"name", name}, {"url", "http://news/" + std::to_string(id)}};
  }
  // id -> isNewItem of the stored channels, in order.
  static std::vector<std::pair<long long, bool>> storedChannels() {
    std::vector<std::pair<long long, bool>> list;
    auto all = SettingProfileManager::getAllNewsItems();
    if (!all) return list;
    for (const auto& item : all->allItems) list.emplace_back(item->id.intValue(), item->isNewItem.boolValue());
    return list;
  }
  using Channels = std::vector<std::pair<long long, bool>>;
};

// The list of a new user that the disk refused as it was made (a login on a full disk), or that a
// run ended in the middle of making: nothing the next start takes for damage and sets aside for
// good; the list is made once there is room.
TEST_F(SettingProfileManagerTest, AListTheDiskRefusedToMakeIsNoDamage) {
  const auto path = SettingProfileManager::getSettingProfilePathWith("u1");
  struct Case {
    const char* what;
    std::size_t room;  // bytes a file may hold while the list is made
    bool emptyLeft;    // an empty file left in its place, as by a run ended after making it
  };
  const Case cases[] = {{"no room at all", 0, false},
                        {"room for a part of it", 64, false},
                        {"an empty file left", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the whole documents folder, so each case begins as a new user and the file listing
    // further down can be compared exactly.
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      std::filesystem::remove_all(entry.path());
    {
      // The limit holds for this block alone. It has to be lifted before the later steps, which
      // need to write the list for real.
      vorn::test::FileSizeLimit full(c.room);
      SettingProfileManager::createSettingProfileWithUserId("u1");
    }
    if (c.emptyLeft) std::ofstream(path).flush();
    // A refused creation leaves no file behind, not even a part when 64 bytes were allowed. The
    // one file that may exist here is the empty one planted above.
    EXPECT_EQ(std::filesystem::exists(path), c.emptyLeft);
    // Starts over as a new run would, so the answers below come from what is on disk.
    relaunch();
    EXPECT_TRUE(SettingProfileManager::getSettingProfileWithUid("u1").isNil());
    EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId("u1"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      files.push_back(entry.path().filename().string());
    // The vector is built from a count and a value: one file name when the empty file was left,
    // none otherwise. A copy set aside as damaged would show up as an extra name.
    EXPECT_EQ(files, std::vector<std::string>(c.emptyLeft ? 1 : 0, path.filename().string())) << "nothing set aside";
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
    // With room again, the same call writes the full seed, also over the empty file: that one does
    // not count as an existing list to be kept.
    SettingProfileManager::createSettingProfileWithUserId("u1");
    EXPECT_EQ(storedList("u1"), SettingProfileManager::getSettingProfile());
  }
}

TEST_F(SettingProfileManagerTest, EachUserGetsASeededListOfTheirOwn) {
  SettingProfileManager::createSettingProfileWithUserId("alice");
  SettingProfileManager::createSettingProfileWithUserId("bob");
  const auto alice = SettingProfileManager::getSettingProfilePathWith("alice");
  // The file name carries the MD5 of the user id, not the id itself, so each user's path can be
  // worked out from the id alone.
  EXPECT_EQ(alice, platform::Home::documents() / ("SettingProfile" + vorn::MD5Encryption("alice") + ".plist"));
  EXPECT_NE(alice, SettingProfileManager::getSettingProfilePathWith("bob"));
  EXPECT_EQ(storedList("alice"), SettingProfileManager::getSettingProfile());
  EXPECT_EQ(SettingProfileManager::getSettingProfile()["gestureSet"].json(),
            (Json{{"isGesturePassWordOn", false}, {"gesturePassWordStr", ""}}));

  EXPECT_TRUE(SettingProfileManager::setIsGesturePassWordOnWith(true, "alice"));
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId("alice"));
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId("bob"));

  // An existing list is never replaced by the seed.
  SettingProfileManager::createSettingProfileWithUserId("alice");
  // If the second creation had written the seed again, the switch would be back to its seeded
  // false.
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId("alice"));
}

TEST_F(SettingProfileManagerTest, AUserWithoutAListHasNoGestureSettingsAndGetsNoFile) {
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId("nobody"));
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordWith("nobody"));
  // The setters report failure instead of creating a list on the way; the check for the file below
  // depends on that.
  EXPECT_FALSE(SettingProfileManager::saveGesturePassWord("0,1,2", "nobody"));
  EXPECT_FALSE(SettingProfileManager::setIsGesturePassWordOnWith(true, "nobody"));
  EXPECT_FALSE(std::filesystem::exists(SettingProfileManager::getSettingProfilePathWith("nobody")));
  EXPECT_TRUE(SettingProfileManager::getSettingProfileWithUid("nobody").isNil());
  // A nil list is refused and not written as an empty one.
  EXPECT_FALSE(SettingProfileManager::writeSettingProFileWithSettingProfile(Value(), "nobody"));
}

TEST_F(SettingProfileManagerTest, TheGesturePasswordIsKeptOnlyAsASaltedHash) {
  SettingProfileManager::createSettingProfileWithUserId("alice");
  const std::string pattern = "0,3,6,7,8";
  ASSERT_TRUE(SettingProfileManager::saveGesturePassWord(pattern, "alice"));
  // An empty optional means that the user has no list, an empty string that there is a list
  // without a password. Here both fall to "" and fail the next check.
  const std::string hash = SettingProfileManager::getGesturePassWordWith("alice").value_or("");
  // Calling rfind with position 0 tests for a prefix: the stored text has to start with the name
  // of the hashing scheme.
  EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u) << hash;
  EXPECT_EQ(hash.find(pattern), std::string::npos);
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(pattern, "alice"));
  // A shortened, a lengthened, an empty and a reversed pattern: the whole sequence has to match,
  // in order.
  for (const char* other : {"0,3,6,7", "0,3,6,7,8,5", "", "8,7,6,3,0"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(SettingProfileManager::isGesturePassWord(other, "alice"));
  }
  // The keychain holds the hash, while the field in the file stays an empty string.
  EXPECT_EQ(Keychain::get(gestureItem("alice")), hash);
  EXPECT_EQ(bytesOf(SettingProfileManager::getSettingProfilePathWith("alice")).find(pattern), std::string::npos);
  EXPECT_EQ(storedList("alice")["gestureSet"]["gesturePassWordStr"].stringValue(), "");
  // Salted: the same pattern saved again is kept as another hash.
  ASSERT_TRUE(SettingProfileManager::saveGesturePassWord(pattern, "alice"));
  EXPECT_NE(SettingProfileManager::getGesturePassWordWith("alice"), hash);
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(pattern, "alice"));

  // A list read, changed and written keeps the password (its hash is not hashed again).
  Value list = SettingProfileManager::getSettingProfileWithUid("alice");
  // On reading, the manager puts the hash from the keychain into the field that is empty on disk.
  // Writing the list back thus hands it a hash where a pattern could stand, and it has to tell the
  // two apart.
  EXPECT_EQ(list["gestureSet"]["gesturePassWordStr"].stringValue(),
            SettingProfileManager::getGesturePassWordWith("alice"));
  list.mutableJson()["another"] = "setting";
  ASSERT_TRUE(SettingProfileManager::writeSettingProFileWithSettingProfile(list, "alice"));
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(pattern, "alice"));
  EXPECT_EQ(bytesOf(SettingProfileManager::getSettingProfilePathWith("alice")).find(pattern), std::string::npos);
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordWith("bob"));
  EXPECT_FALSE(SettingProfileManager::isGesturePassWord(pattern, "bob"));

  // Clearing the password clears it.
  ASSERT_TRUE(SettingProfileManager::saveGesturePassWord("", "alice"));
  // Empty string rather than no value: the list still exists. The empty password is kept as such
  // and not hashed.
  EXPECT_EQ(SettingProfileManager::getGesturePassWordWith("alice"), "");
  EXPECT_FALSE(SettingProfileManager::isGesturePassWord(pattern, "alice"));
}

TEST_F(SettingProfileManagerTest, APasswordLeftInTheClearIsHashedWhenFirstRead) {
  // In the list, as the earliest builds kept it.
  const auto path = SettingProfileManager::getSettingProfilePathWith("alice");
  // Written past the manager, since its own setter would hash the pattern before storing it.
  ASSERT_TRUE(PropertyList::write(
      Value(Json{{"gestureSet", {{"isGesturePassWordOn", true}, {"gesturePassWordStr", "1,4,7"}}}}), path));
  // This one check does the move as well: it accepts the old pattern, puts its hash in the
  // keychain and takes the plain text out of the file. The lines below look at each place, and at
  // the switch, which has to survive the rewrite.
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("1,4,7", "alice"));
  EXPECT_EQ(bytesOf(path).find("1,4,7"), std::string::npos);
  EXPECT_EQ(Keychain::get(gestureItem("alice")).find("1,4,7"), std::string::npos);
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId("alice"));

  // In the keychain, as the last build kept it.
  SettingProfileManager::createSettingProfileWithUserId("bob");
  // The list has to be made before this item is planted, because making a new list drops a
  // password already in the keychain.
  ASSERT_TRUE(Keychain::save(gestureItem("bob"), "2,5,8"));
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("2,5,8", "bob"));
  EXPECT_EQ(Keychain::get(gestureItem("bob")).rfind("pbkdf2-sha256$", 0), 0u);
  // Asked a second time, the pattern is compared with the hash that the first call stored, no
  // longer with plain text.
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("2,5,8", "bob"));
}

TEST_F(SettingProfileManagerTest, ANewListStartsWithoutAPasswordLeftInTheKeychain) {
  SettingProfileManager::createSettingProfileWithUserId("alice");
  ASSERT_TRUE(SettingProfileManager::saveGesturePassWord("2,5,8", "alice"));
  // Removes the file alone; the hash saved a moment ago stays in the keychain and must not come
  // back with the new list.
  std::filesystem::remove(SettingProfileManager::getSettingProfilePathWith("alice"));
  SettingProfileManager::createSettingProfileWithUserId("alice");
  EXPECT_EQ(SettingProfileManager::getGesturePassWordWith("alice"), "");
}

TEST_F(SettingProfileManagerTest, WithoutAKeychainThePasswordIsNotWrittenAtAll) {
  SettingProfileManager::createSettingProfileWithUserId("alice");
  std::filesystem::create_directories(platform::Home::library());
  // A plain file where the keychain expects its folder makes saving an item fail. The library
  // folder is created first, as the stream could not open the file without it.
  std::ofstream(platform::Home::library() / "Keychain") << "not a folder";
  EXPECT_FALSE(SettingProfileManager::saveGesturePassWord("0,1,2", "alice"));
  // A failed keychain save must not fall back to keeping the pattern in the list file.
  EXPECT_EQ(bytesOf(SettingProfileManager::getSettingProfilePathWith("alice")).find("0,1,2"), std::string::npos);
}

TEST_F(SettingProfileManagerTest, ASeedWithoutGestureSettingsStillTakesTheGestureSetters) {
  const auto bundle = home() / "bundle";
  std::filesystem::create_directories(bundle);
  // This seed lacks the gestureSet section, so the setters below have to add it themselves rather
  // than change one that is there.
  ASSERT_TRUE(PropertyList::write(Value(Json{{"otherSetting", 1}}), bundle / "SettingProfile.plist"));
  platform::Bundle::setResourcesPath(bundle);
  SettingProfileManager::createSettingProfileWithUserId("alice");
  EXPECT_TRUE(SettingProfileManager::setIsGesturePassWordOnWith(true, "alice"));
  EXPECT_TRUE(SettingProfileManager::saveGesturePassWord("3,4,5", "alice"));
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId("alice"));
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("3,4,5", "alice"));
  EXPECT_EQ(storedList("alice")["otherSetting"].intValue(), 1);  // carried along
  // The resources path is a static setting that outlives this test body, so the replacement bundle
  // is taken out again.
  platform::Bundle::setResourcesPath({});
}

TEST_F(SettingProfileManagerTest, DatesAndTheDeviceToken) {
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordLastDateByUid("alice"));
  SettingProfileManager::setGesturePassWordDateByUid("alice", at(30));
  EXPECT_EQ(SettingProfileManager::getGesturePassWordLastDateByUid("alice"), at(30));
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordLastDateByUid("bob"));
  // Passing no value removes the stored date, and the user is back to having none.
  SettingProfileManager::setGesturePassWordDateByUid("alice", std::nullopt);
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordLastDateByUid("alice"));

  EXPECT_FALSE(SettingProfileManager::getDeviceTokenWithUid("alice"));
  SettingProfileManager::saveDeviceTokenWithUid("alice", "a1b2c3");
  // The token is held once for the device: it was saved under alice, yet any of these ids, even an
  // empty one, gets it back.
  for (const char* asker : {"alice", "bob", ""})
    EXPECT_EQ(SettingProfileManager::getDeviceTokenWithUid(asker), "a1b2c3");
}

TEST_F(SettingProfileManagerTest, TheChannelListStartsWithTheDefaultChannel) {
  auto all = SettingProfileManager::getAllNewsItems();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->version, "0");
  ASSERT_EQ(all->allItems.size(), 1u);
  EXPECT_EQ(all->allItems[0]->id.intValue(), 2);
  EXPECT_EQ(all->allItems[0]->name.stringValue(), "推荐");
  EXPECT_EQ(all->allItems[0]->url.stringValue(), "https://127.0.0.1:18080/news/module?channelid=2");
  // The default channel is made up on reading and not stored, unlike the default choice below,
  // which is written to its file the first time it is asked for.
  EXPECT_FALSE(std::filesystem::exists(newsFile("NewsItemsAllData")));

  // A choice maps the channel id as text to the same id as a number, since the keys of a property
  // list dictionary are strings.
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}}));
  EXPECT_TRUE(std::filesystem::exists(newsFile("NewsItemSelectedData")));
  EXPECT_FALSE(SettingProfileManager::isNewItems());
}

TEST_F(SettingProfileManagerTest, ChannelUpdatesMarkNewChannelsAndKeepTheChoice) {
  SettingProfileManager::getSelectedNewsItems();
  SettingProfileManager::setNewsItemsWithVersion(
      "5", Json::array({channel(2, "推荐"), channel(5, "攻略"), channel(7, "活动")}));
  // Nothing was stored before, so the update is compared with the default list: its channel 2 is
  // known, while 5 and 7 are marked as new.
  EXPECT_EQ(storedChannels(), (Channels{{2, false}, {5, true}, {7, true}}));
  EXPECT_EQ(SettingProfileManager::getAllNewsItems()->version, "5");
  EXPECT_TRUE(SettingProfileManager::isNewItems());

  // The warning and the marks on the channels are reset by separate calls; isNewItems is asked
  // after both.
  SettingProfileManager::setNewsItemsWarn(false);
  SettingProfileManager::setAllNewsItemsStatusIsOldItem();
  EXPECT_EQ(storedChannels(), (Channels{{2, false}, {5, false}, {7, false}}));
  EXPECT_FALSE(SettingProfileManager::isNewItems());

  SettingProfileManager::setSelectedNewsItemsWithDict(Json{{"2", 2}, {"7", 7}});
  SettingProfileManager::setSelectedNewsItemsWithDict(Json::object());  // changes nothing
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}, {"7", 7}}));

  // One channel added, the chosen 7 dropped.
  SettingProfileManager::setNewsItemsWithVersion(
      "6", Json::array({channel(2, "推荐"), channel(5, "攻略"), channel(9, "新")}));
  // Compared with the stored 2, 5 and 7, just 9 is new. Channel 7 is missing from the update, so
  // the choice of 2 and 7 shrinks to 2.
  EXPECT_EQ(storedChannels(), (Channels{{2, false}, {5, false}, {9, true}}));
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}}));
  EXPECT_TRUE(SettingProfileManager::isNewItems());

  // Every chosen channel gone: the choice stays as it was.
  SettingProfileManager::setNewsItemsWithVersion("7", Json::array({channel(11, "其他")}));
  // Dropping channel 2 as well would leave nothing chosen, so the choice keeps it although the new
  // list holds channel 11 alone.
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}}));
}

TEST_F(SettingProfileManagerTest, AChannelListWithNullsOrStrayElementsIsStillStored) {
  // A property list cannot hold a null, so the url has to be left out for the list to be written
  // at all; it reads back as nil.
  SettingProfileManager::setNewsItemsWithVersion(
      "1", Json::array({{{"id", 2}, {"name", "推荐"}, {"url", nullptr}}, "stray", 5}));
  auto all = SettingProfileManager::getAllNewsItems();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->version, "1");
  // Of the three elements just the object becomes a channel; the string and the number are passed
  // over without losing the rest.
  ASSERT_EQ(all->allItems.size(), 1u);
  EXPECT_TRUE(all->allItems[0]->url.isNil());
}

}  // namespace
