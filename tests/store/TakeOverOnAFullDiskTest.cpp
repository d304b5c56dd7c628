// A start that finds a store damaged while the disk is nearly full, or refuses a write or a read:
// the fresh file cannot take what still reads in the one set aside, so that file and its note
// stay, the fresh file takes no row of its own meanwhile, and the take-over is done once the disk
// takes it (at a write of the same run, or at a later start). Nothing that read is lost, and
// nothing is left set aside; the run that could keep nothing tells the user so.
#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "store/StorageFullNotice.h"
#include "support/DamagedDatabase.h"
#include "support/SmallFilesystem.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::Value;
using platform::sql::FaultyDisk;
using vorn::CoreDataManager;
using vorn::DBManger;

// The room the disk has left at the start that meets the damage, and how it refuses a write.
// With less than the 32 KB of a log's index left, the damaged file is read without one.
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

// What a fault at each write and each read of a start is tried with: at most this many places
// of each (a stride over the rest), each refused from there on until the disk heals, and once.
constexpr int kPlacesTried = 16;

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
  // The documents as they are now, kept aside to start each try from.
  void keepDocuments() {
    relaunch();
    kept_ = platform::Home::root() / "kept";
    fs::remove_all(kept_);
    fs::copy(platform::Home::documents(), kept_, fs::copy_options::recursive);
  }
  void restoreDocuments() {
    emptyDocuments();
    fs::copy(kept_, platform::Home::documents(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Each place where `start` makes an operation of each kind (a write, a read, the opening of a
  // file, the map of a log's index), in turn (a stride where there are many), failed there with
  // each failure: until the disk heals, and once. `start` runs a start
  // from the documents kept; `check`, after the disk has healed, the starts after it.
  void faultAtEachPlace(const std::function<void()>& start, const std::function<void()>& check) {
    const struct {
      FaultyDisk::Operation operation;
      const char* name;
    } operations[] = {{FaultyDisk::Operation::write, "write"},
                      {FaultyDisk::Operation::read, "read"},
                      {FaultyDisk::Operation::open, "opening"},
                      {FaultyDisk::Operation::map, "map of a log's index"}};
    for (const auto& o : operations) {
      restoreDocuments();
      const int before = disk_.done(o.operation);
      start();
      const int count = disk_.done(o.operation) - before;
      (void)platform::takeLoggedErrors();
      ASSERT_GT(count, 0) << o.name;
      const int stride = std::max(1, count / kPlacesTried);
      for (int allowed = 0; allowed < count; allowed += stride) {
        for (bool once : {false, true}) {
          const auto failure = allowed / stride % 2 ? FaultyDisk::Failure::ioError : FaultyDisk::Failure::full;
          SCOPED_TRACE(std::string(o.name) + " " + std::to_string(allowed + 1) + " of " + std::to_string(count) +
                       (once ? ", refused once" : ", refused until the disk heals"));
          restoreDocuments();
          disk_.failAfter(o.operation, allowed, failure, once);
          start();
          disk_.heal();
          (void)platform::takeLoggedErrors();
          relaunch();
          check();
          (void)platform::takeLoggedErrors();
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }

  FaultyDisk disk_;
  fs::path kept_;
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
  // A login, ten searches and a game list (larger than the room left unless told otherwise).
  void store(int games = kGames) {
    emptyDocuments();
    {
      auto manager = DBManger::shareDBManager();
      auto user = std::make_shared<vorn::LoginUser>();
      user->UserID = "u1";
      user->UserName = "买家";
      user->Token = "token-u1";
      manager->saveLoginInfoWithLoginUser(user);
      for (int i = 0; i < 10; ++i) manager->saveSearchHistoryWith(search("搜索" + std::to_string(i)));
      Json list = Json::array();
      for (int i = 0; i < games; ++i)
        list.push_back({{"GameId", i}, {"GameName", "游戏" + std::string(200, 'a' + i % 26)}, {"basicType", "1,2"}});
      manager->cacheGameList(Value(list));
      manager->cacheZujiWith(Json{{"offer", 1}}, 1);
      ASSERT_EQ(manager->gameListCount(), games);
    }
    relaunch();
  }
  // What store() stores, then the footprints' first page overwritten: the launch's check sets the
  // file aside, and everything else still reads.
  void storeThenDamage(int games = kGames) {
    store(games);
    vorn::test::overwriteFirstPageOf(dbPath(), "app_ZuJiCacheList");
  }
  // What the user does to the login u1: a logout, or a login as u2.
  static void endLogin(DBManger& manager, bool logout) {
    if (logout) {
      manager.clearLoginInfoWithUid("u1");
      return;
    }
    auto other = std::make_shared<vorn::LoginUser>();
    other->UserID = "u2";
    other->UserName = "卖家";
    other->Token = "token-u2";
    manager.saveLoginInfoWithLoginUser(other);
  }
  static constexpr int kGames = 600;
  void expectEverythingThatReadBack(int games = kGames) {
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
    EXPECT_EQ(manager->gameListCount(), games);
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
    EXPECT_TRUE(vorn::StorageFullNotice::refusedThisRun()) << "the user is told that nothing is kept";
    EXPECT_FALSE(manager->loadLoginUser()) << "this run is logged out";
    EXPECT_NE(logged.back().find("set aside as VornDB.db.unreadable-"), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find("it stays for a later try"), std::string::npos) << logged.back();
    EXPECT_FALSE(setAside("VornDB.db").empty()) << "the file stays";
    EXPECT_TRUE(noted("VornDB.db")) << "and its note";
    EXPECT_TRUE(manager->hasUntoldLostLogin()) << "and told so";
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

// A fault at each write, read, opening of a file and map of a log's index of the start that takes
// over, in turn, as SQLite's own tests of I/O errors go: whatever that start made of it (a read
// or an opening the disk refuses is no damage, and no file with nothing to carry), the start after it, the disk sound again, holds the login,
// the searches and the game list, with nothing left set aside.
TEST_F(DatabaseOnAFullDiskTest, AFaultAtEachWriteReadOpeningAndIndexMapOfATakeOverLosesNothing) {
  constexpr int kFewGames = 40;
  storeThenDamage(kFewGames);
  keepDocuments();
  faultAtEachPlace(
      [] {
        auto manager = DBManger::shareDBManager();
        (void)manager->loadLoginUser();
        (void)keywords();
      },
      [this] { expectEverythingThatReadBack(kFewGames); });
}

// On a real filesystem that fills up, a tmpfs: a start that meets the damaged file with that
// much room left, then a start once there is room again (the process ends between them, as it
// does when the user goes to free some room), holds the login, the searches and the game list.
TEST_F(DatabaseOnAFullDiskTest, OnASmallRealFilesystemATakeOverWaitsForRoomAndLosesNothing) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(mount, 4 << 20, [&] {
    platform::Home::setRoot(mount / "home");
    for (int free : {16, 48, 96, 112, 128, 144, 160}) {
      SCOPED_TRACE(std::to_string(free) + " KB free");
      storeThenDamage();
      relaunch();
      ASSERT_TRUE(vorn::test::leaveFree(mount, free * 1024));
      (void)DBManger::shareDBManager()->loadLoginUser();
      (void)keywords();
      relaunch();
      (void)platform::takeLoggedErrors();
      vorn::test::removeFiller(mount);
      expectEverythingThatReadBack();
      (void)platform::takeLoggedErrors();
    }
  });
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
}

// What the user last did with the login holds on a real filesystem that fills up too: a logout,
// or a login as another user, that the full disk could not keep is never undone by the login
// of the damaged file coming back with its rows once there is room; the rest comes back.
TEST_F(DatabaseOnAFullDiskTest, OnASmallRealFilesystemALogoutOrALoginThatCouldNotBeKeptHolds) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(mount, 4 << 20, [&] {
    platform::Home::setRoot(mount / "home");
    for (int free : {16, 96, 128, 160}) {
      for (bool logout : {true, false}) {
        SCOPED_TRACE(std::to_string(free) + " KB free, " + (logout ? "a logout" : "a login as u2"));
        storeThenDamage();
        relaunch();
        ASSERT_TRUE(vorn::test::leaveFree(mount, free * 1024));
        auto manager = DBManger::shareDBManager();
        (void)manager->loadLoginUser();
        endLogin(*manager, logout);
        manager.reset();
        relaunch();
        (void)platform::takeLoggedErrors();
        vorn::test::removeFiller(mount);
        for (int start = 0; start < 2; ++start) {
          auto login = DBManger::shareDBManager()->loadLoginUser();
          if (logout) {
            EXPECT_FALSE(login) << login->UserID;
          } else if (login) {
            EXPECT_EQ(login->UserID, "u2") << "never the user replaced";
          }
          EXPECT_EQ(keywords().size(), 10u);
          EXPECT_TRUE(setAside("VornDB.db").empty());
          relaunch();
          (void)platform::takeLoggedErrors();
        }
      }
    }
  });
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
}

// A start on a real filesystem with less room left than the 32 KB of a log's index: the stored
// login and searches show all the same, a search kept is refused and told, and once there is room
// again the next one of the same run is kept.
TEST_F(DatabaseOnAFullDiskTest, OnASmallRealFilesystemAStartWithoutRoomForALogsIndexShowsTheLoginAndTheSearches) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(mount, 4 << 20, [&] {
    platform::Home::setRoot(mount / "home");
    for (int free : {8, 16, 24}) {
      SCOPED_TRACE(std::to_string(free) + " KB free");
      store(10);
      ASSERT_TRUE(vorn::test::leaveFree(mount, free * 1024));
      auto manager = DBManger::shareDBManager();
      auto login = manager->loadLoginUser();
      ASSERT_TRUE(login);
      EXPECT_EQ(login->UserID, "u1");
      EXPECT_EQ(login->Token, "token-u1");
      EXPECT_EQ(keywords().size(), 10u);
      EXPECT_TRUE(platform::takeLoggedErrors().empty());
      EXPECT_FALSE(vorn::StorageFullNotice::refusedThisRun()) << "nothing refused yet";

      manager->saveSearchHistoryWith(search("满盘"));
      EXPECT_TRUE(vorn::StorageFullNotice::refusedThisRun(vorn::StorageFullNotice::Refusal::full));
      EXPECT_EQ(keywords().front(), "搜索9") << "not kept";
      vorn::test::removeFiller(mount);
      manager->saveSearchHistoryWith(search("有空间了"));
      EXPECT_EQ(keywords().front(), "有空间了");
      relaunch();
      EXPECT_EQ(keywords().front(), "有空间了");
      EXPECT_EQ(DBManger::shareDBManager()->loadLoginUser()->UserID, "u1");
      (void)platform::takeLoggedErrors();
    }
  });
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
}

// A logout, or a login as another user, while a take-over waits for room, on a filesystem that
// then has no file entry left: the mark that keeps it is the one made ahead of time, and the start
// once there is room never shows the login ended. Where none was made ahead (it could not be), the
// user is told that it is not kept.
TEST_F(DatabaseOnAFullDiskTest, OnAFilesystemWithNoFileEntryLeftALogoutOrALoginWhileATakeOverWaitsHoldsOrIsTold) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(
      mount, 4 << 20,
      [&] {
        platform::Home::setRoot(mount / "home");
        for (bool logout : {true, false}) {
          for (bool madeAhead : {true, false}) {
            SCOPED_TRACE(std::string(logout ? "a logout" : "a login as u2") +
                         (madeAhead ? "" : ", no mark made ahead"));
            // The launch sets the damaged file aside; a game list larger than the room left keeps the
            // take-over waiting.
            storeThenDamage(200);
            ASSERT_TRUE(vorn::test::leaveFree(mount, 48 * 1024));
            auto manager = DBManger::shareDBManager();
            ASSERT_TRUE(noted("VornDB.db")) << "the take-over waits";
            if (!madeAhead) fs::remove(platform::Home::documents() / "VornDB.db-loginspare");
            ASSERT_TRUE(vorn::test::useUpFileEntries(mount));
            endLogin(*manager, logout);
            EXPECT_EQ(vorn::StorageFullNotice::refusedThisRun(vorn::StorageFullNotice::Refusal::loginNotKept),
                      !madeAhead);
            manager.reset();
            relaunch();
            (void)platform::takeLoggedErrors();
            vorn::test::giveBackFileEntries(mount);
            vorn::test::removeFiller(mount);
            auto login = DBManger::shareDBManager()->loadLoginUser();
            if (madeAhead) {
              EXPECT_FALSE(login) << login->UserID << " is back";
            } else {
              EXPECT_TRUE(login) << "what could not be kept";
            }
            EXPECT_EQ(keywords().size(), 10u) << "the rest came back";
            relaunch();
            (void)platform::takeLoggedErrors();
          }
        }
      },
      256);
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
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
  // The messages a fetch finds (none when the store could not even be made: no room for it, or
  // read: a disk that refuses reads).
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

// A fault at each write, read, opening of a file and map of a log's index of the start that takes
// over, in turn: whatever that start made of it, the start after it, the disk sound again, holds every message that read (and
// tells, once, of those that did not), with nothing left set aside.
TEST_F(MessageStoreOnAFullDiskTest, AFaultAtEachWriteReadOpeningAndIndexMapOfATakeOverLosesNoReadableMessage) {
  const auto readable = storeThenDamage();
  ASSERT_LT(readable.size(), static_cast<std::size_t>(kMessages));
  keepDocuments();
  faultAtEachPlace(
      [] {
        (void)CoreDataManager::shareManager()->hasUntoldLostMessages();
        (void)storedIds(false);
      },
      [&] {
        auto manager = CoreDataManager::shareManager();
        EXPECT_TRUE(manager->hasUntoldLostMessages()) << "the page that did not read";
        manager->lostMessagesTold();
        EXPECT_EQ(storedIds(), readable);
        EXPECT_TRUE(setAside("messagedb.sqlite").empty()) << "carried, and removed";
        EXPECT_FALSE(noted("messagedb.sqlite"));
      });
}

// On a real filesystem that fills up: a start that meets the damaged store with that much room
// left, then one once there is room again, holds every message that still read.
TEST_F(MessageStoreOnAFullDiskTest, OnASmallRealFilesystemATakeOverWaitsForRoomAndLosesNoReadableMessage) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(mount, 4 << 20, [&] {
    platform::Home::setRoot(mount / "home");
    for (int free : {16, 96, 104, 112, 120, 128, 136, 144, 152, 160}) {
      SCOPED_TRACE(std::to_string(free) + " KB free");
      const auto readable = storeThenDamage();
      ASSERT_GT(readable.size(), static_cast<std::size_t>(kMessages) / 2);
      relaunch();
      ASSERT_TRUE(vorn::test::leaveFree(mount, free * 1024));
      (void)CoreDataManager::shareManager()->hasUntoldLostMessages();
      (void)storedIds(false);
      relaunch();
      (void)platform::takeLoggedErrors();
      vorn::test::removeFiller(mount);
      auto manager = CoreDataManager::shareManager();
      EXPECT_TRUE(manager->hasUntoldLostMessages()) << "the page that did not read";
      manager->lostMessagesTold();
      EXPECT_EQ(storedIds(), readable);
      EXPECT_TRUE(setAside("messagedb.sqlite").empty()) << "carried, and removed";
      relaunch();
      (void)platform::takeLoggedErrors();
    }
  });
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
}

// A start on a real filesystem with less room left than the 32 KB of a log's index: the message
// store lists the messages it holds all the same; one arriving is refused and told, and kept once
// there is room again.
TEST_F(MessageStoreOnAFullDiskTest, OnASmallRealFilesystemAStartWithoutRoomForALogsIndexListsTheStoredMessages) {
  const auto mount = home() / "small";
  const auto run = vorn::test::inSmallFilesystem(mount, 4 << 20, [&] {
    platform::Home::setRoot(mount / "home");
    for (int free : {8, 16, 24}) {
      SCOPED_TRACE(std::to_string(free) + " KB free");
      emptyDocuments();
      Json records = Json::array();
      std::set<std::string> stored;
      for (int i = 0; i < 20; ++i) {
        records.push_back(message("m" + std::to_string(1000 + i)));
        stored.insert("m" + std::to_string(1000 + i));
      }
      ASSERT_TRUE(insert(records));
      relaunch();
      ASSERT_TRUE(vorn::test::leaveFree(mount, free * 1024));
      EXPECT_EQ(storedIds(), stored);
      EXPECT_FALSE(insert(Json::array({message("n1")})));
      EXPECT_TRUE(vorn::StorageFullNotice::refusedThisRun(vorn::StorageFullNotice::Refusal::full));
      vorn::test::removeFiller(mount);
      ASSERT_TRUE(insert(Json::array({message("n2")})));
      stored.insert("n2");
      EXPECT_EQ(storedIds(), stored);
      relaunch();
      EXPECT_EQ(storedIds(), stored);
      (void)platform::takeLoggedErrors();
    }
  });
  if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
  EXPECT_TRUE(run.held);
}

}  // namespace
