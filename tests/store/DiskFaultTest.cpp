// What a full or failing disk leaves of what the app stores: a write to the local database, the
// message store or the settings that the disk refuses halfway fails as a whole, and everything
// that was there before reads back once the disk works again (and at the next launch), at
// whichever of the write's writes the disk gave up.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "StoreTest.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/sql/Database.h"
#include "platform/sql/FaultyDisk.h"
#include "search/records/SearchDataModel.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "store/SettingProfileManager.h"
#include "support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;
using platform::Value;
using platform::sql::FaultyDisk;
using vorn::CoreDataManager;
using vorn::DBManger;

const FaultyDisk::Failure kFailures[] = {FaultyDisk::Failure::full, FaultyDisk::Failure::ioError};

const char* nameOf(FaultyDisk::Failure failure) { return failure == FaultyDisk::Failure::full ? "full" : "I/O error"; }

class DiskFaultTest : public vorn::test::StoreTest {
 protected:
  // Keeps a copy of the store's file (closed: its log folded in) to start each try from.
  void keepBaseline(const fs::path& file) {
    relaunch();
    baseline_ = file;
    baseline_ += ".baseline";
    fs::copy_file(file, baseline_, fs::copy_options::overwrite_existing);
  }
  // A launch that finds the file as it was kept.
  void restoreBaseline(const fs::path& file) {
    relaunch();
    for (const char* companion : {"", "-journal", "-wal", "-shm", "-loginended"}) fs::remove(file.string() + companion);
    fs::copy_file(baseline_, file);
  }

  // A change tried at every write it makes, failing there with each failure: `change` makes it
  // (false when it reported a failure), `state` reads what the store holds. Whatever the change
  // reported, the store holds what it held before (or what `refused` makes of that, for a change
  // that holds even refused) or, had the change gone through, all of it.
  // A change that loses what it was given (arriving messages, sent once) says so in the log,
  // in one error that starts with `lossLogged`; the others log nothing.
  void tryAtEveryWrite(const fs::path& file, const std::string& what, const std::function<bool()>& change,
                       const std::function<Json()>& state, const std::string& lossLogged = "",
                       const std::function<Json(Json)>& refused = nullptr) {
    restoreBaseline(file);
    const Json before = state();
    int writes = 0;
    {
      const int done = disk_.writesDone();
      ASSERT_TRUE(change()) << what << " fails without a fault";
      writes = disk_.writesDone() - done;
    }
    const Json after = state();
    ASSERT_NE(before, after) << what << " changes nothing";
    ASSERT_GT(writes, 0) << what;
    for (auto failure : kFailures) {
      for (int allowed = 0; allowed < writes; ++allowed) {
        SCOPED_TRACE(what + ", " + nameOf(failure) + " after " + std::to_string(allowed) + " of " +
                     std::to_string(writes) + " writes");
        restoreBaseline(file);
        (void)state();  // opened before the fault, as during a run
        disk_.failWritesAfter(allowed, failure);
        const bool reported = change();
        disk_.heal();
        const auto logged = platform::takeLoggedErrors();
        if (lossLogged.empty()) {
          EXPECT_TRUE(logged.empty()) << logged.front();
        } else {
          ASSERT_EQ(logged.size(), 1u);
          EXPECT_EQ(logged[0].rfind(lossLogged, 0), 0u) << logged[0];
          EXPECT_NE(logged[0].find(failure == FaultyDisk::Failure::full ? "full" : "I/O error"), std::string::npos)
              << logged[0];
        }
        const Json now = state();
        EXPECT_FALSE(reported) << "a refused write reported as done";
        EXPECT_EQ(now, refused ? refused(before) : before);
        relaunch();
        EXPECT_EQ(state(), now) << "the next launch reads the same";
        EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "nothing was damaged, nothing set aside";
      }
    }
  }

  FaultyDisk disk_;
  fs::path baseline_;
};

// --- The local database (VornDB.db)

class LocalDatabaseFaultTest : public DiskFaultTest {
 protected:
  void SetUp() override {
    DiskFaultTest::SetUp();
    logIn("userA");
  }
  static std::shared_ptr<vorn::LoginUser> user(const std::string& uid) {
    auto u = std::make_shared<vorn::LoginUser>();
    u->UserID = uid;
    u->UserName = "name-" + uid;
    u->Token = "token-" + uid;
    return u;
  }
  static std::shared_ptr<vorn::OrderConfigModel> role(const std::string& serial) {
    auto model = std::make_shared<vorn::OrderConfigModel>();
    model->setValuesForKeysWithDictionary(Json{{"serial", serial},
                                               {"ReceivingRole", "角色" + serial},
                                               {"BuyerTel", "1380000" + serial},
                                               {"GameId", "g1"},
                                               {"ServiceId", "s1"},
                                               {"AreaId", "a1"}});
    return model;
  }
  static std::shared_ptr<vorn::SearchDataModel> search(const std::string& keyword) {
    auto model = std::make_shared<vorn::SearchDataModel>();
    model->keyword = keyword;
    return model;
  }
  // Every row of every table (the login's too, unless told otherwise), and the login as it loads.
  Json state(bool loginRows = true) {
    Json all = Json::object();
    for (const char* table : {"app_userinfo", "receiveInfo", "app_searchHistory", "app_gameList",
                              "app_basicType_gameList", "app_OrderList", "app_ZuJiCacheList"})
      if (loginRows || std::string_view(table) != "app_userinfo")
        all[table] = rawRows(std::string("SELECT * FROM ") + table + " ORDER BY rowid");
    auto login = DBManger::shareDBManager()->loadLoginUser();
    all["login"] = login ? login->UserID : "";
    return all;
  }
};

TEST_F(LocalDatabaseFaultTest, AWriteTheDiskRefusesKeepsEveryRowThatWasThere) {
  {
    auto db = DBManger::shareDBManager();
    db->saveLoginInfoWithLoginUser(user("u1"));
    bool saved = false;
    db->saveReceiveInfo({role("1"), role("2")}, false, [&](auto) { saved = true; }, [] {});
    ASSERT_TRUE(saved);
    for (int i = 0; i < 30; ++i) db->saveSearchHistoryWith(search(std::string(300, 'a' + i % 26)));
    db->cacheGameList(Json::array({{{"GameId", 1}, {"GameName", "游戏"}, {"basicType", "1,2"}}}));
    db->cacheZujiWith(Json{{"offer", 1}}, 1);
  }
  keepBaseline(dbPath());

  tryAtEveryWrite(dbPath(), "the receiving roles replaced", [] {
    bool saved = false;
    DBManger::shareDBManager()->saveReceiveInfo({role("3"), role("4"), role("5")}, true, [&](auto) { saved = true; },
                                                [] {});
    return saved;
  }, [this] { return state(); });
  tryAtEveryWrite(dbPath(), "the caches cleared", [] { return DBManger::shareDBManager()->clearData(); },
                  [this] { return state(); });
  // Calls that report nothing: what they did is all there or not at all. A login or a logout is
  // what the user last did even where the disk refused it: the login stored before loads no more,
  // in this run or the next (whose launch deletes its row), and every other row stays.
  const auto loginEnded = [](Json held) {
    held["login"] = "";
    return held;
  };
  tryAtEveryWrite(dbPath(), "another login stored", [] {
    DBManger::shareDBManager()->saveLoginInfoWithLoginUser(user("u2"));
    const auto loaded = DBManger::shareDBManager()->loadLoginUser();
    return loaded && loaded->UserID == "u2";
  }, [this] { return state(false); }, "", loginEnded);
  tryAtEveryWrite(dbPath(), "a logout", [this] {
    DBManger::shareDBManager()->clearLoginInfoWithUid("u1");
    return rawCount("app_userinfo") == 0;
  }, [this] { return state(false); }, "", loginEnded);
  tryAtEveryWrite(dbPath(), "a new game list", [] {
    auto db = DBManger::shareDBManager();
    db->cacheGameList(Json::array({{{"GameId", 2}, {"GameName", "新游戏"}, {"basicType", "3"}},
                                   {{"GameId", 3}, {"GameName", "又一个"}, {"basicType", "1,3"}}}));
    return db->gameListCount() == 2;
  }, [this] { return state(); });
}

// --- The message store (messagedb.sqlite)

class MessageStoreFaultTest : public DiskFaultTest {
 protected:
  static Json message(const std::string& iD, long long category) {
    return Json{{"iD", iD},
                {"msgCategory", category},
                {"title", "标题" + iD},
                {"content", std::string(400, 'c')},
                {"time", platform::PropertyList::dateJson(platform::Date::now())},
                {"parmeters", "{}"}};
  }
  static fs::path file() { return platform::Home::documents() / "messagedb.sqlite"; }
  // Each stored message of the categories 3 and 4, as a launch reads them: id, read or not. (A
  // change the disk refused stays in the running app's context, unsaved, as any unsaved change.)
  Json state() {
    relaunch();
    Json all = Json::object();
    for (long long category : {3LL, 4LL}) {
      Json list = Json::array();
      CoreDataManager::shareManager()->getMessagesWithCategory(category, std::nullopt, [&](auto error, auto messages) {
        EXPECT_FALSE(error);
        for (const auto& m : messages) list.push_back({m->iD().value_or("?"), m->isRead()});
      });
      all[std::to_string(category)] = list;
    }
    return all;
  }
  // Waits for the insert's callback; false when it reported an error.
  bool insert(Json records) {
    bool called = false, stored = false;
    CoreDataManager::shareManager()->insertMessagesWithDictArray(Value(std::move(records)), [&](auto error, auto list) {
      called = true;
      stored = !error && !list.empty();
    });
    runPending();
    EXPECT_TRUE(called);
    return stored;
  }
};

TEST_F(MessageStoreFaultTest, AWriteTheDiskRefusesKeepsEveryMessageThatWasThere) {
  Json first = Json::array();
  for (int i = 0; i < 20; ++i) first.push_back(message("m" + std::to_string(i), 3 + i % 2));
  ASSERT_TRUE(insert(first));
  keepBaseline(file());

  tryAtEveryWrite(file(), "messages arriving", [this] {
    Json more = Json::array();
    for (int i = 0; i < 10; ++i) more.push_back(message("n" + std::to_string(i), 3));
    return insert(more);
  }, [this] { return state(); }, "messagedb.sqlite could not keep 10 arriving messages (");
  tryAtEveryWrite(file(), "a category deleted", [] {
    bool ok = false;
    CoreDataManager::shareManager()->deleteMessagesWithCategory(3, [&](auto error, bool done) { ok = !error && done; });
    return ok;
  }, [this] { return state(); });
  tryAtEveryWrite(file(), "a category read and saved", [] {
    bool ok = false;
    CoreDataManager::shareManager()->markAllMessagesReadedWithCategory(
        4, std::nullopt, [&](auto error, bool done) { ok = !error && done; });
    return ok && CoreDataManager::shareManager()->saveMessageContextWithError(nullptr);
  }, [this] { return state(); });
}

// --- The settings: property lists, replaced whole or not at all

TEST_F(DiskFaultTest, ASettingsListTheDiskCannotTakeLeavesTheOneBefore) {
  const std::string uid = "u1";
  vorn::SettingProfileManager::createSettingProfileWithUserId(uid);
  const fs::path file = vorn::SettingProfileManager::getSettingProfilePathWith(uid);
  ASSERT_TRUE(fs::exists(file));
  Value profile = vorn::SettingProfileManager::getSettingProfileWithUid(uid);
  ASSERT_TRUE(profile.isObject());
  std::string kept;
  ASSERT_TRUE(platform::readFile(file, kept));

  Json grown = profile.json();
  grown["notes"] = std::string(64 * 1024, 'n');
  {
    vorn::test::FileSizeLimit full(kept.size() + 100);
    EXPECT_FALSE(vorn::SettingProfileManager::writeSettingProFileWithSettingProfile(Value(grown), uid));
  }
  std::string now;
  ASSERT_TRUE(platform::readFile(file, now));
  EXPECT_EQ(now, kept);
  EXPECT_EQ(vorn::SettingProfileManager::getSettingProfileWithUid(uid), profile);
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  EXPECT_TRUE(vorn::SettingProfileManager::writeSettingProFileWithSettingProfile(Value(grown), uid));
  EXPECT_EQ(vorn::SettingProfileManager::getSettingProfileWithUid(uid)["notes"].stringValue().size(), 64u * 1024);
}

}  // namespace
