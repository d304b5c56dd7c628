// A start that finds a store damaged while the disk is nearly full: the fresh file cannot take
// what still reads in the one set aside, so that file and its note stay, the fresh file takes no
// row of its own meanwhile, and the take-over is done once the disk takes it (at a write of the
// same run, or at a later start). Nothing that read is lost, and nothing is left set aside.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/sql/Database.h"
#include "platform/sql/FaultyDisk.h"
#include "platform/sql/Salvage.h"
#include "search/records/SearchDataModel.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "support/DamagedDatabase.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::Value;
using platform::sql::FaultyDisk;
using vorn::CoreDataManager;
using vorn::DBManger;

// The room the disk has left at the start that meets the damage, and how it refuses a write.
struct Room {
  std::int64_t bytes;
  FaultyDisk::Failure failure;
  const char* name;
};
const Room kRooms[] = {
    {16 * 1024, FaultyDisk::Failure::full, "16 KB free"},
    {48 * 1024, FaultyDisk::Failure::full, "48 KB free"},
    {96 * 1024, FaultyDisk::Failure::full, "96 KB free"},
    {160 * 1024, FaultyDisk::Failure::full, "160 KB free"},
    {96 * 1024, FaultyDisk::Failure::ioError, "a failing disk past 96 KB"},
};

class TakeOverOnAFullDiskTest : public vorn::test::StoreTest {
 protected:
  // The files of the store set aside beside `file` (with what was moved along), and whether the
  // note of its take-over lies there.
  static std::vector<std::string> setAside(const std::string& file) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(platform::Home::documents())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(file + ".unreadable-", 0) == 0) names.push_back(name);
    }
    return names;
  }
  static bool noted(const std::string& file) { return fs::exists(platform::Home::documents() / (file + "-takeover")); }
  void emptyDocuments() {
    relaunch();
    for (const auto& entry : fs::directory_iterator(platform::Home::documents())) fs::remove_all(entry.path());
  }

  FaultyDisk disk_;
};

// --- The local database (VornDB.db)

class DatabaseOnAFullDiskTest : public TakeOverOnAFullDiskTest {
 protected:
  static std::shared_ptr<vorn::SearchDataModel> search(const std::string& keyword) {
    auto model = std::make_shared<vorn::SearchDataModel>();
    model->keyword = keyword;
    return model;
  }
  static std::vector<std::string> keywords() {
    std::vector<std::string> list;
    DBManger::shareDBManager()->getSearchHistorySuccess([&](auto history) {
      for (const auto& entry : history) list.push_back(entry->keyword.stringValue());
    });
    return list;
  }
  // A login, ten searches and a game list larger than the room left, then the footprints' first
  // page overwritten: the launch's check sets the file aside, and everything else still reads.
  void storeThenDamage() {
    emptyDocuments();
    {
      auto manager = DBManger::shareDBManager();
      auto user = std::make_shared<vorn::LoginUser>();
      user->UserID = "u1";
      user->UserName = "买家";
      user->Token = "token-u1";
      manager->saveLoginInfoWithLoginUser(user);
      for (int i = 0; i < 10; ++i) manager->saveSearchHistoryWith(search("搜索" + std::to_string(i)));
      Json games = Json::array();
      for (int i = 0; i < 600; ++i)
        games.push_back({{"GameId", i}, {"GameName", "游戏" + std::string(200, 'a' + i % 26)}, {"basicType", "1,2"}});
      manager->cacheGameList(Value(games));
      manager->cacheZujiWith(Json{{"offer", 1}}, 1);
      ASSERT_EQ(manager->gameListCount(), 600);
    }
    relaunch();
    vorn::test::overwriteFirstPageOf(dbPath(), "app_ZuJiCacheList");
  }
  void expectEverythingThatReadBack() {
    auto manager = DBManger::shareDBManager();
    auto login = manager->loadLoginUser();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->UserID, "u1");
    EXPECT_EQ(login->Token, "token-u1");
    EXPECT_FALSE(manager->hasUntoldLostLogin());
    const auto list = keywords();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "搜索9");
    EXPECT_EQ(list.back(), "搜索0");
    EXPECT_EQ(manager->gameListCount(), 600);
    EXPECT_TRUE(setAside("VornDB.db").empty()) << "carried, and removed";
    EXPECT_FALSE(noted("VornDB.db"));
  }
};

TEST_F(DatabaseOnAFullDiskTest, ATakeOverTheDiskRefusesWaitsForRoomAndLosesNothing) {
  for (const auto& room : kRooms) {
    SCOPED_TRACE(room.name);
    storeThenDamage();

    disk_.leaveRoom(room.bytes, room.failure);
    auto manager = DBManger::shareDBManager();
    auto logged = platform::takeLoggedErrors();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("set aside as VornDB.db.unreadable-"), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find("it stays for a later try"), std::string::npos) << logged.back();
    EXPECT_FALSE(setAside("VornDB.db").empty()) << "the file stays";
    EXPECT_TRUE(noted("VornDB.db")) << "and its note";
    // This run is logged out, and told so; nothing of it is kept for a later start.
    EXPECT_FALSE(manager->loadLoginUser());
    EXPECT_TRUE(manager->hasUntoldLostLogin());
    // The fresh file takes no row of its own before the rows set aside.
    manager->saveSearchHistoryWith(search("满盘"));
    EXPECT_TRUE(keywords().empty());
    manager->lostLoginTold();
    disk_.heal();
    relaunch();

    // Room again: the next start takes over, the login and the searches among it.
    manager = DBManger::shareDBManager();
    logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("took over from VornDB.db.unreadable-"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("the login it held was kept"), std::string::npos) << logged[0];
    expectEverythingThatReadBack();
    relaunch();
    expectEverythingThatReadBack();
    EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "taken over once";
  }
}

// Room comes back while the run goes on: its next write takes over first, then writes its own.
TEST_F(DatabaseOnAFullDiskTest, AWriteOnceTheDiskHasRoomTakesOverFirst) {
  storeThenDamage();
  disk_.leaveRoom(48 * 1024);
  auto manager = DBManger::shareDBManager();
  ASSERT_FALSE(platform::takeLoggedErrors().empty());
  disk_.heal();

  manager->saveSearchHistoryWith(search("有空间了"));
  const auto logged = platform::takeLoggedErrors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("set aside by this start, once the disk took it"), std::string::npos) << logged[0];
  const auto list = keywords();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "有空间了");
  EXPECT_EQ(list.back(), "搜索1");
  EXPECT_EQ(manager->gameListCount(), 600);
  EXPECT_TRUE(setAside("VornDB.db").empty());
  EXPECT_FALSE(noted("VornDB.db"));

  relaunch();
  EXPECT_EQ(DBManger::shareDBManager()->loadLoginUser()->UserID, "u1") << "kept for the next start";
  EXPECT_EQ(keywords().front(), "有空间了");
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

// --- The message store (messagedb.sqlite)

class MessageStoreOnAFullDiskTest : public TakeOverOnAFullDiskTest {
 protected:
  static constexpr int kMessages = 120;
  static fs::path file() { return platform::Home::documents() / "messagedb.sqlite"; }
  static Json message(const std::string& iD) {
    return Json{{"iD", iD}, {"msgCategory", 3}, {"title", "公告"}, {"content", std::string(600, 'c')},
                {"time", 1768000000}};
  }
  // The messages a fetch finds (none when the store could not even be made: no room for it).
  static std::set<std::string> storedIds(bool storeMade = true) {
    std::set<std::string> ids;
    CoreDataManager::shareManager()->getMessagesWithCategory(3, std::nullopt, [&](auto error, auto messages) {
      if (storeMade) {
        EXPECT_FALSE(error) << error->message;
      }
      for (const auto& m : messages) ids.insert(m->iD().value_or("?"));
    });
    return ids;
  }
  // Waits for the insert's callback; whether it stored the messages.
  bool insert(const Json& records) {
    bool stored = false;
    CoreDataManager::shareManager()->insertMessagesWithDictArray(
        Value(records), [&](auto error, auto list) { stored = !error && !list.empty(); });
    runPending();
    return stored;
  }
  // The messages stored, then a page of them in the middle overwritten and the store marked by the
  // read that met it. The ids that still read in the damaged file.
  std::set<std::string> storeThenDamage() {
    emptyDocuments();
    Json records = Json::array();
    for (int i = 0; i < kMessages; ++i) records.push_back(message("m" + std::to_string(1000 + i)));
    EXPECT_TRUE(insert(records));
    relaunch();
    const auto pages = vorn::test::childPagesOf(file(), "ent_MessageDataModel");
    EXPECT_GE(pages.size(), 4u);
    if (pages.size() >= 4) vorn::test::overwritePage(file(), pages[pages.size() / 2], 0, std::string(64, '\xff'));
    vorn::test::markDamaged(file());
    std::set<std::string> readable;
    const std::vector<std::string> tables = {"ent_MessageDataModel"};
    const auto salvage = platform::sql::salvageRows(file().string(), tables);
    const auto* rows = salvage.table("ent_MessageDataModel");
    const auto* columns = rows ? &rows->columns : nullptr;
    for (std::size_t c = 0; columns && c < columns->size(); ++c) {
      if ((*columns)[c] != "iD") continue;
      for (const auto& row : rows->rows)
        if (const auto* id = std::get_if<std::string>(&row[c].value())) readable.insert(*id);
    }
    return readable;
  }
};

TEST_F(MessageStoreOnAFullDiskTest, ATakeOverTheDiskRefusesWaitsForRoomAndLosesNoReadableMessage) {
  for (const auto& room : kRooms) {
    SCOPED_TRACE(room.name);
    const auto readable = storeThenDamage();
    ASSERT_GT(readable.size(), static_cast<std::size_t>(kMessages) / 2);
    ASSERT_LT(readable.size(), static_cast<std::size_t>(kMessages));

    disk_.leaveRoom(room.bytes, room.failure);
    auto manager = CoreDataManager::shareManager();
    EXPECT_FALSE(manager->hasUntoldLostMessages()) << "nothing taken over, nothing told yet";
    manager->lostMessagesTold();
    EXPECT_FALSE(setAside("messagedb.sqlite").empty()) << "the file stays";
    EXPECT_TRUE(noted("messagedb.sqlite")) << "and its note";
    // Arriving messages are not kept before the ones set aside.
    EXPECT_FALSE(insert(Json::array({message("n1")})));
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("could not keep 1 arriving message"), std::string::npos) << logged[0];
    EXPECT_TRUE(storedIds(false).empty());
    disk_.heal();
    relaunch();

    manager = CoreDataManager::shareManager();
    EXPECT_TRUE(manager->hasUntoldLostMessages()) << "the page that did not read";
    manager->lostMessagesTold();
    EXPECT_EQ(storedIds(), readable);
    EXPECT_TRUE(setAside("messagedb.sqlite").empty()) << "carried, and removed";
    EXPECT_FALSE(noted("messagedb.sqlite"));
    relaunch();
    EXPECT_FALSE(CoreDataManager::shareManager()->hasUntoldLostMessages()) << "told once";
    EXPECT_EQ(storedIds(), readable);
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
  }
}

// Room comes back while the run goes on: the next save takes over first, then keeps its own.
TEST_F(MessageStoreOnAFullDiskTest, ASaveOnceTheDiskHasRoomTakesOverFirst) {
  const auto readable = storeThenDamage();
  disk_.leaveRoom(160 * 1024);
  auto manager = CoreDataManager::shareManager();
  EXPECT_FALSE(manager->hasUntoldLostMessages());
  manager->lostMessagesTold();
  disk_.heal();

  EXPECT_TRUE(insert(Json::array({message("n1")})));
  auto expected = readable;
  expected.insert("n1");
  EXPECT_EQ(storedIds(), expected);
  EXPECT_TRUE(setAside("messagedb.sqlite").empty()) << "carried, and removed";
  EXPECT_TRUE(noted("messagedb.sqlite")) << "the note stays with the record of what it lost, until that is told";

  relaunch();
  manager = CoreDataManager::shareManager();
  EXPECT_TRUE(manager->hasUntoldLostMessages()) << "told at the next start";
  manager->lostMessagesTold();
  EXPECT_FALSE(noted("messagedb.sqlite"));
  EXPECT_EQ(storedIds(), expected);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

}  // namespace
