#include <atomic>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "StoreTest.h"
#include "foundation/HandleHelp.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"
#include "platform/sql/Database.h"
#include "platform/crypto/Crypto.h"
#include "support/DamagedDatabase.h"
#include "order/follow/records/OrderListDataModel.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"
#include "store/SettingProfileManager.h"

namespace {

using platform::Json;
using vorn::DBManger;
using vorn::HandleHelp;
using vorn::LoginUser;

class DBMangerTest : public vorn::test::StoreTest {
 protected:
  std::shared_ptr<LoginUser> user(const std::string& uid, const std::string& name, const std::string& token) {
    auto u = std::make_shared<LoginUser>();
    u->UserID = uid;
    u->UserName = name;
    u->Token = token;
    return u;
  }

  std::string fileBytes(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  long long fileVersion() const {
    const auto rows = rawRows("PRAGMA user_version");
    return rows.empty() ? -1 : rows.front().value("user_version", -1LL);
  }

  std::shared_ptr<vorn::SearchDataModel> keywordSearch(const std::string& keyword) {
    auto model = std::make_shared<vorn::SearchDataModel>();
    model->keyword = keyword;
    return model;
  }
};

TEST_F(DBMangerTest, FirstUseCreatesTheTablesEmptyAndOnlyOnce) {
  auto manager = DBManger::shareDBManager();
  EXPECT_EQ(manager->db_Path, (platform::Home::documents() / "VornDB.db").string());
  ASSERT_TRUE(std::filesystem::exists(dbPath()));
  const char* tables[] = {"app_ZuJiCacheList",      "app_userinfo",      "app_OrderList", "app_gameList",
                          "app_basicType_gameList", "app_searchHistory", "receiveInfo",   "app_untold"};
  auto names = rawRows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'");
  EXPECT_EQ(names.size(), 8u);
  for (const char* table : tables) {
    SCOPED_TRACE(table);
    EXPECT_EQ(rawCount(table), 0);
  }
  EXPECT_EQ(DBManger::shareDBManager(), manager);
}

TEST_F(DBMangerTest, ALaunchWithAnExistingFileKeepsItsRows) {
  DBManger::shareDBManager()->saveSearchHistoryWith(keywordSearch("金币"));
  relaunch();
  std::vector<std::shared_ptr<vorn::SearchDataModel>> history;
  DBManger::shareDBManager()->getSearchHistorySuccess([&](auto list) { history = list; });
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]->keyword.stringValue(), "金币");
}

// --- The version of the file's tables (its user_version)

TEST_F(DBMangerTest, ANewFileRecordsTheVersionOfItsTablesAndALaterVersionIsLeftAsItIs) {
  DBManger::shareDBManager();
  EXPECT_EQ(fileVersion(), 2);

  // A file written by a later build: kept as it is, rows and version.
  relaunch();
  rawExecute("PRAGMA user_version = 7");
  rawExecute("insert into app_searchHistory (keyword) values ('金币')");
  std::size_t history = 0;
  DBManger::shareDBManager()->getSearchHistorySuccess([&](auto list) { history = list.size(); });
  EXPECT_EQ(history, 1u);
  EXPECT_EQ(fileVersion(), 7);
}

TEST_F(DBMangerTest, AFileWithoutAVersionKeepsItsRowsAndIsBroughtToTheCurrentVersion) {
  // The file as builds before recorded versions left it: today's tables, user_version 0, and
  // without the indexes added since.
  DBManger::shareDBManager();
  relaunch();
  rawExecute("PRAGMA user_version = 0");
  rawExecute("DROP INDEX idx_OrderList_user");
  rawExecute("insert into app_searchHistory (keyword, GameId) values ('金币', '7')");
  rawExecute("insert into app_OrderList (Id, Name, UserName, OrderGroup, RawSum) values ('o1', '订单', 'u1', 0, '1000')");
  rawExecute("insert into app_ZuJiCacheList (CategoryID, Content, creatDate, uniTag) "
             "values (1, '{\"offer\":1}', '2026-01-01 10:00:00', 't1')");

  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    auto manager = DBManger::shareDBManager();
    EXPECT_EQ(fileVersion(), 2);
    EXPECT_EQ(rawRows("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'idx_OrderList_user'").size(), 1u);
    std::vector<std::shared_ptr<vorn::SearchDataModel>> history;
    manager->getSearchHistorySuccess([&](auto list) { history = list; });
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->keyword.stringValue(), "金币");
    DBManger::OrderRecords orders;
    manager->getOrderListWithUserName("u1", 0, [&](DBManger::OrderRecords list) { orders = list; }, [] {});
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->Id.stringValue(), "o1");
    EXPECT_EQ(rawCount("app_ZuJiCacheList"), 1);
    relaunch();
  }
}

TEST_F(DBMangerTest, AFileThatCannotBeBroughtUpIsLeftWholeAtItsVersionAndStillServes) {
  // An old file whose order table lacks a column the current indexes need.
  DBManger::shareDBManager();
  relaunch();
  rawExecute("PRAGMA user_version = 0");
  rawExecute("DROP TABLE app_untold");
  rawExecute("DROP INDEX idx_gameList_Id");
  rawExecute("DROP TABLE app_OrderList");
  rawExecute("CREATE TABLE app_OrderList (serial integer Primary Key Autoincrement, Id Varchar(1024), UserName Varchar(1024))");

  auto manager = DBManger::shareDBManager();
  EXPECT_EQ(platform::takeLoggedErrors(),
            std::vector<std::string>{"the local database VornDB.db could not be brought to version 2"});
  EXPECT_EQ(fileVersion(), 0);
  EXPECT_TRUE(rawRows("SELECT name FROM sqlite_master WHERE name IN ('idx_gameList_Id', 'app_untold')").empty())
      << "no step of a failed migration is kept";
  manager->saveSearchHistoryWith(keywordSearch("金币"));
  EXPECT_EQ(rawCount("app_searchHistory"), 1);
  // Without the table of what is to be told, a login is kept all the same.
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  ASSERT_TRUE(manager->loadLoginUser());
  EXPECT_FALSE(manager->hasUntoldLostLogin());
}

// The file the build before left (version 1) gains the table of what a take-over has to tell,
// and keeps its rows.
TEST_F(DBMangerTest, AFileOfTheVersionBeforeGainsTheTableOfWhatIsToBeTold) {
  DBManger::shareDBManager()->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  relaunch();
  rawExecute("DROP TABLE app_untold");
  rawExecute("PRAGMA user_version = 1");

  auto manager = DBManger::shareDBManager();
  EXPECT_EQ(fileVersion(), 2);
  EXPECT_EQ(rawCount("app_untold"), 0);
  ASSERT_TRUE(manager->loadLoginUser());
  EXPECT_EQ(manager->loadLoginUser()->Token, "token");
  EXPECT_FALSE(manager->hasUntoldLostLogin());
}

TEST_F(DBMangerTest, TheStoredLoginComesBackWholeAndIsNeverReadableAtRest) {
  auto manager = DBManger::shareDBManager();
  clock().advance(0.123456);
  auto saved = user("10086423", "张三玩家", "tok-5ea1b2c3d4e5f60718293a4b5c6d7e8f");
  manager->saveLoginInfoWithLoginUser(user("1", "old", "old-token"));
  manager->saveLoginInfoWithLoginUser(saved);

  auto rows = rawRows("select * from app_userinfo");
  ASSERT_EQ(rows.size(), 1u);
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%f", saved->loginDate.timeIntervalSince1970());
  for (const char* column : {"user_uid", "user_token", "user_name", "user_logindate"}) {
    SCOPED_TRACE(column);
    ASSERT_TRUE(rows[0][column].is_string());
    const auto stored = rows[0][column].get<std::string>();
    EXPECT_TRUE(platform::crypto::base64Decode(stored).has_value());  // Base64 text
    for (const std::string& secret : {saved->UserID, saved->UserName, saved->Token, std::string(seconds)}) {
      EXPECT_EQ(stored.find(secret), std::string::npos);
    }
  }
  const std::string bytes = fileBytes(dbPath());
  for (const std::string& secret : {saved->UserID, saved->UserName, saved->Token, std::string("tok-5ea1b2")}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }

  auto loaded = manager->loadLoginUser();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->UserID, saved->UserID);
  EXPECT_EQ(loaded->UserName, saved->UserName);
  EXPECT_EQ(loaded->Token, saved->Token);
  EXPECT_NEAR(loaded->loginDate.seconds, saved->loginDate.seconds, 1e-6);
  EXPECT_FALSE(loaded->isLogin);

  // A new launch finds the same key in the keychain and reads the record.
  relaunch();
  auto restored = DBManger::shareDBManager()->loadLoginUser();
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->Token, saved->Token);
}

TEST_F(DBMangerTest, TheLocalKeyIsRandomKeptInItsOwnItemAndFixedForTheProcess) {
  auto manager = DBManger::shareDBManager();
  const std::string key = manager->returnPublicKey();
  EXPECT_EQ(key.size(), 16u);
  const std::string deviceId = HandleHelp::getKeyChainWithIdentifier("Device_UUID");
  EXPECT_EQ(deviceId.size(), 36u);
  EXPECT_EQ(deviceId.find(key.substr(0, 8)), std::string::npos);  // not taken from the device identifier
  EXPECT_EQ(DBManger::shareDBManager()->returnPublicKey(), key);
  // encodeBaseStr runs under it.
  auto cipher = HandleHelp::encodeBaseStr("secret");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(HandleHelp::decodeBaseStr(*cipher), "secret");

  relaunch();
  EXPECT_EQ(DBManger::shareDBManager()->returnPublicKey(), key);
  // Another device (another home) gets another key.
  platform::Home::setRoot(home() / "other");
  relaunch();
  EXPECT_NE(DBManger::shareDBManager()->returnPublicKey(), key);
}

TEST_F(DBMangerTest, ALoginLoadsUpToSevenDaysOld) {
  struct Case {
    double age;
    bool loads;
  };
  const Case cases[] = {{0, true}, {604799, true}, {604800, true}, {604801, false}, {30 * 86400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    auto manager = DBManger::shareDBManager();
    auto saved = user("u1", "name", "token");
    manager->saveLoginInfoWithLoginUser(saved);
    clock().advance(c.age);
    EXPECT_EQ(manager->loadLoginUser() != nullptr, c.loads);
    // The old record stays until the next login or logout replaces it.
    EXPECT_EQ(rawCount("app_userinfo"), 1);
  }
}

TEST_F(DBMangerTest, SavingNoUserOnlyDeletesAndAnEmptyTableLoadsNothing) {
  auto manager = DBManger::shareDBManager();
  EXPECT_FALSE(manager->loadLoginUser());
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  manager->saveLoginInfoWithLoginUser(nullptr);
  EXPECT_EQ(rawCount("app_userinfo"), 0);
  EXPECT_FALSE(manager->loadLoginUser());
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  manager->clearLoginInfoWithUid("someone else");
  EXPECT_EQ(rawCount("app_userinfo"), 0);
}

// A login the file cannot take leaves the file as it was (all or nothing), but the login stored
// before is the one the user replaced: it loads no more, in this run or the next, whose launch
// deletes it. A login saved afterwards loads again.
TEST_F(DBMangerTest, ALoginThatCannotBeSavedEndsTheOneBeforeAllTheSame) {
  auto manager = DBManger::shareDBManager();
  manager->saveLoginInfoWithLoginUser(user("u1", "first", "token-1"));
  rawExecute("CREATE TRIGGER refuse BEFORE INSERT ON app_userinfo BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  manager->saveLoginInfoWithLoginUser(user("u2", "second", "token-2"));
  EXPECT_FALSE(manager->loadLoginUser());
  EXPECT_EQ(rawCount("app_userinfo"), 1) << "the transaction rolled back whole";
  relaunch();
  EXPECT_FALSE(DBManger::shareDBManager()->loadLoginUser()) << "never the user replaced";
  EXPECT_EQ(rawCount("app_userinfo"), 0);

  rawExecute("DROP TRIGGER refuse");
  DBManger::shareDBManager()->saveLoginInfoWithLoginUser(user("u3", "third", "token-3"));
  relaunch();
  auto loaded = DBManger::shareDBManager()->loadLoginUser();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->UserID, "u3");
}

// A file that is not a whole VornDB.db of this app is set aside (kept) at launch, the log says
// so, and a fresh file keeps logins and searches again. The launch check reads a few pages, not
// the whole file: a broken header, a file shorter than its pages or a damaged first page of a
// table shows in them.
//
// The fresh file takes over every row of the old one that still reads (a table whose first page
// is damaged gives none). The login is one row of the old file. Where that row still reads
// whole, it is kept in the fresh file, as it was; where it cannot be read (the file is no
// database, the row's page is damaged or cut off), the user would be logged out without a word:
// the manager says, once, that a login was lost (a table that cannot be read cannot tell that it held none). A file
// whose table reads without a login, or with one too old to load, loses nothing.
TEST_F(DBMangerTest, ADamagedOrForeignFileIsSetAsideKeepingTheLoginThatStillReads) {
  enum class Login { kept, lost, none };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* logged;
    Login login;
    // The searches of the history that the fresh file took over (none: not counted, the file cut
    // where it may be).
    std::optional<long long> searches;
    std::optional<double> loginAge = 0;  // none: nobody was logged in
  };
  const auto pageSize = [this](const std::filesystem::path& file) {
    const std::string bytes = fileBytes(file);
    return static_cast<std::size_t>((static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]));
  };
  const auto rootPage = [this](const char* table) {
    const auto rows = rawRows(std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'");
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? std::size_t{0} : rows.front()["rootpage"].get<std::size_t>();
  };
  const auto overwrite = [](const char* table) {
    return [table](const std::filesystem::path& file) { vorn::test::overwriteFirstPageOf(file, table); };
  };
  const Case cases[] = {
      {"no database at all",
       [](const std::filesystem::path& file) {
         std::string bytes = "SQLite format 2" + std::string(4096, 'x');
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       },
       "is damaged", Login::lost, 0},
      {"the header's first bytes overwritten",
       [](const std::filesystem::path& file) {
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         out << "SQLite format 2";
       },
       "is damaged", Login::lost, 0},
      {"cut off before the login's page",
       [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 4096 + 512); }, "is damaged",
       Login::lost, 0},
      {"its last page cut off",
       [&](const std::filesystem::path& file) {
         const auto size = std::filesystem::file_size(file);
         ASSERT_GT(size / pageSize(file), rootPage("app_userinfo"));
         std::filesystem::resize_file(file, size - pageSize(file));
       },
       "is damaged", Login::kept, std::nullopt},
      {"the login's page overwritten", overwrite("app_userinfo"), "is damaged", Login::lost, 10},
      {"another table's page overwritten", overwrite("app_searchHistory"), "is damaged", Login::kept, 0},
      {"another table's page overwritten, nobody logged in", overwrite("app_searchHistory"),
       "is damaged", Login::none, 0, std::nullopt},
      {"a login too old to load", overwrite("app_searchHistory"), "is damaged", Login::none, 0, 8 * 86400.0},
      {"the login's page overwritten, nobody logged in", overwrite("app_userinfo"), "is damaged",
       Login::lost, 10, std::nullopt},
      {"foreign tables",
       [this](const std::filesystem::path&) { rawExecute("CREATE TABLE contacts (name TEXT, phone TEXT)"); },
       "holds a table of something else (contacts)", Login::kept, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto manager = DBManger::shareDBManager();
      for (int i = 0; i < 40; ++i) manager->saveSearchHistoryWith(keywordSearch(std::string(900, 'a' + i % 26)));
      manager->cacheGameList(Json::array({{{"GameId", 1}, {"GameName", "游戏"}, {"basicType", "1,2"}}}));
      if (c.loginAge) {
        auto saved = user("u1", "name", "token");
        saved->loginDate = platform::Date{platform::Date::now().timeIntervalSince1970() - *c.loginAge};
        manager->saveLoginInfoWithLoginUser(saved);
      }
    }
    relaunch();  // the process ends: its connections close and the log is folded into the file
    c.spoil(dbPath());

    auto manager = DBManger::shareDBManager();
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("VornDB.db " + std::string(c.logged)), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("set aside as VornDB.db.unreadable-"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("the login it held was kept") != std::string::npos, c.login == Login::kept) << logged[0];
    EXPECT_EQ(logged[0].find("the login it held could not be") != std::string::npos, c.login == Login::lost)
        << logged[0];
    // What still reads is in the fresh file: the one set aside goes with its note, login and all.
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents())) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.rfind("VornDB.db.unreadable-", 0), std::string::npos) << name;
      EXPECT_NE(name, "VornDB.db-takeover");
    }

    // Kept until told, at a later start too.
    EXPECT_EQ(manager->hasUntoldLostLogin(), c.login == Login::lost);
    relaunch();
    manager = DBManger::shareDBManager();
    EXPECT_EQ(manager->hasUntoldLostLogin(), c.login == Login::lost);
    manager->lostLoginTold();
    EXPECT_FALSE(manager->hasUntoldLostLogin()) << "told once";
    auto kept = manager->loadLoginUser();
    EXPECT_EQ(kept != nullptr, c.login == Login::kept);
    if (kept) {
      EXPECT_EQ(kept->UserID, "u1");
      EXPECT_EQ(kept->UserName, "name");
      EXPECT_EQ(kept->Token, "token");
      EXPECT_EQ(rawCount("app_userinfo"), 1);
      relaunch();  // the kept login is the fresh file's own
      EXPECT_EQ(DBManger::shareDBManager()->loadLoginUser()->Token, "token");
      manager = DBManger::shareDBManager();
    }
    // The rest of what still reads comes along too: the history whose pages read, whole.
    const long long searches = rawCount("app_searchHistory");
    if (c.searches) {
      EXPECT_EQ(searches, *c.searches);
    }
    EXPECT_LE(searches, 10);

    manager->saveLoginInfoWithLoginUser(user("u2", "again", "token-2"));
    manager->saveSearchHistoryWith(keywordSearch("金币"));
    auto loaded = manager->loadLoginUser();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->UserID, "u2");
    EXPECT_EQ(rawCount("app_searchHistory"), std::min(searches + 1, 10LL));
    relaunch();
    EXPECT_FALSE(DBManger::shareDBManager()->hasUntoldLostLogin()) << "not at the next start";
    EXPECT_TRUE(platform::takeLoggedErrors().empty());  // the fresh file passes the check
    relaunch();
    for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath().string() + companion);
  }
}

// A run whose reads or writes met damage marked the file. The start after it looks at the whole
// file: a mark beside a sound file goes without a word; damage in an index's entries is mended
// in place by rebuilding the indexes; an index that cannot be rebuilt (the head of its page
// overwritten) sends the file aside, and the fresh file takes over every row, which all still
// read. The user loses nothing and is told nothing, and the next start finds nothing to do.
TEST_F(DBMangerTest, DamageInIndexesAloneKeepsEveryRowWhetherMendedInPlaceOrCarriedOver) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* logged;  // the start's line in the log, if it has one
    bool setAside;
  };
  const Case cases[] = {
      {"a mark beside a sound file", [](const std::filesystem::path&) {}, nullptr, false},
      {"the entries of the history's index overwritten",
       [](const std::filesystem::path& file) { vorn::test::overwriteEntriesOf(file, "idx_searchHistory_keyword"); },
       "VornDB.db was damaged in its indexes", false},
      {"the head of the history's index overwritten",
       [](const std::filesystem::path& file) { vorn::test::overwriteFirstPageOf(file, "idx_searchHistory_keyword"); },
       "VornDB.db is damaged (database disk image is malformed): set aside as VornDB.db.unreadable-", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      std::filesystem::remove(entry.path());
    platform::UserDefaults::standard()->setString("7", "Game_ListNewVersions");
    {
      auto manager = DBManger::shareDBManager();
      manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
      for (int i = 0; i < 12; ++i) manager->saveSearchHistoryWith(keywordSearch("搜索" + std::to_string(i)));
      manager->cacheGameList(Json::array({{{"GameId", 1}, {"GameName", "游戏"}, {"basicType", "1,2"}},
                                          {{"GameId", 2}, {"GameName", "另一个"}, {"basicType", "3"}}}));
      manager->cacheZujiWith(Json{{"offer", 1}}, 1);
      ASSERT_TRUE(platform::UserDefaults::standard()->synchronize());
    }
    relaunch();
    c.spoil(dbPath());
    vorn::test::markDamaged(dbPath());

    auto manager = DBManger::shareDBManager();
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
      EXPECT_EQ(logged[0].find("could not"), std::string::npos) << logged[0];
    }
    EXPECT_FALSE(platform::sql::Database::damageMarkOf(dbPath().string()));
    EXPECT_EQ(!logged.empty() && logged[0].find("set aside as") != std::string::npos, c.setAside);
    bool lingers = false;
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      lingers = lingers || entry.path().filename().string().rfind("VornDB.db.unreadable-", 0) == 0;
    EXPECT_FALSE(lingers) << "a file taken over is removed";
    EXPECT_FALSE(manager->hasUntoldLostLogin());
    auto login = manager->loadLoginUser();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->Token, "token");
    std::vector<std::string> keywords;
    manager->getSearchHistorySuccess([&](auto list) {
      for (const auto& entry : list) keywords.push_back(entry->keyword.stringValue());
    });
    ASSERT_EQ(keywords.size(), 10u);
    EXPECT_EQ(keywords.front(), "搜索11");
    EXPECT_EQ(keywords.back(), "搜索2");
    EXPECT_EQ(manager->gameListCount(), 2);
    EXPECT_EQ(manager->getBasicTypeSumWithGameId(platform::Value(2)), "3");
    EXPECT_EQ(platform::UserDefaults::standard()->stringForKey(DBManger::kGameListLocalVersionKey), "7")
        << "the whole list is there: its version holds";
    platform::Value footprints;
    manager->getZujiListWithSuccessCallBack([&](auto list) { footprints = list; }, nullptr);
    EXPECT_EQ(footprints.count(), 1u);
    // Searches go through the index again, and are kept.
    manager->saveSearchHistoryWith(keywordSearch("搜索5"));
    manager->getSearchHistorySuccess([&](auto list) {
      ASSERT_EQ(list.size(), 10u);
      EXPECT_EQ(list.front()->keyword.stringValue(), "搜索5");
    });

    relaunch();
    EXPECT_EQ(DBManger::shareDBManager()->gameListCount(), 2);
    EXPECT_EQ(rawCount("app_searchHistory"), 10) << "taken over once";
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
    relaunch();
  }
}

// A start that set the damaged file aside was killed before the fresh file took over from it:
// the next start finds a file nothing was written to beside the one set aside, and takes over
// then, login and rows, as the killed start would have. Once: a user who logs out afterwards
// stays logged out, whatever lies beside the file.
TEST_F(DBMangerTest, AStartKilledBeforeTheFreshFileTookOverFinishesAtTheNextStart) {
  std::vector<std::string> schema;
  {
    auto manager = DBManger::shareDBManager();
    manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
    for (int i = 0; i < 3; ++i) manager->saveSearchHistoryWith(keywordSearch("搜索" + std::to_string(i)));
    for (const auto& row : rawRows("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'"))
      schema.push_back(row["sql"].get<std::string>());
  }
  relaunch();
  // What the killed start left: the old file set aside with its note, and a fresh one with the
  // tables and nothing in them.
  const auto aside = platform::setAsideForTakeOver(dbPath());
  ASSERT_TRUE(aside);
  for (const auto& statement : schema) rawExecute(statement);
  rawExecute("PRAGMA user_version = 2");
  ASSERT_EQ(rawCount("app_userinfo"), 0);

  auto manager = DBManger::shareDBManager();
  const auto logged = platform::takeLoggedErrors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("took over from " + aside->filename().string()), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("the login it held was kept"), std::string::npos) << logged[0];
  EXPECT_FALSE(std::filesystem::exists(*aside));
  EXPECT_FALSE(manager->hasUntoldLostLogin());
  auto login = manager->loadLoginUser();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->UserID, "u1");
  EXPECT_EQ(login->Token, "token");
  EXPECT_EQ(rawCount("app_searchHistory"), 3);

  relaunch();
  EXPECT_TRUE(DBManger::shareDBManager()->loadLoginUser());
  EXPECT_EQ(rawCount("app_searchHistory"), 3) << "nothing taken over twice";
  DBManger::shareDBManager()->clearLoginInfoWithUid("u1");
  DBManger::shareDBManager()->clearData();
  relaunch();
  EXPECT_FALSE(DBManger::shareDBManager()->loadLoginUser()) << "logged out stays logged out";
  EXPECT_EQ(rawCount("app_searchHistory"), 0);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

// The fresh file takes over the file its start set aside and no other: not an earlier one while
// the clock stands before that one's stamp (set back since), nor one taken over before. A login
// that was left never comes back, and the rows of the file just set aside are all there.
TEST_F(DBMangerTest, ATakeOverBringsBackWhatTheFileItSetAsideHeldWhateverTheClockSays) {
  const auto damage = [this] {
    relaunch();
    vorn::test::overwriteFirstPageOf(dbPath(), "app_searchHistory");
    auto manager = DBManger::shareDBManager();
    const auto logged = platform::takeLoggedErrors();
    EXPECT_EQ(logged.size(), 1u);
    return manager;
  };
  struct Case {
    const char* what;
    // After buyer01's login was taken over from a damaged file and buyer01 left.
    std::function<std::shared_ptr<DBManger>()> then;
    std::optional<std::string> login;  // the login the start finds
    long long footprints;              // the footprints it finds
  };
  const Case cases[] = {
      {"seller02 logged in with the clock set back, then the file damaged",
       [&] {
         clock().set(clock().now() - 3 * 86400);
         auto manager = DBManger::shareDBManager();
         manager->saveLoginInfoWithLoginUser(user("seller02", "卖家", "token-seller02"));
         manager->cacheZujiWith(Json{{"offer", 2}}, 1);
         return damage();
       },
       "seller02", 1},
      {"the file removed",
       [&] {
         relaunch();
         for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath().string() + companion);
         return DBManger::shareDBManager();
       },
       std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunch();
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      std::filesystem::remove_all(entry.path());
    clock().set(platform::ManualClock::kDefaultStart);
    {
      auto manager = DBManger::shareDBManager();
      manager->saveLoginInfoWithLoginUser(user("buyer01", "买家", "token-buyer01"));
      manager->cacheZujiWith(Json{{"offer", 1}}, 1);
    }
    clock().advance(86400);
    auto manager = damage();
    ASSERT_TRUE(manager->loadLoginUser());
    EXPECT_EQ(manager->loadLoginUser()->UserID, "buyer01");
    manager->clearLoginInfoWithUid("buyer01");
    manager->clearData();

    manager = c.then();
    const auto login = manager->loadLoginUser();
    EXPECT_EQ(login ? std::optional(login->UserID) : std::nullopt, c.login);
    EXPECT_EQ(rawCount("app_ZuJiCacheList"), c.footprints);
    EXPECT_FALSE(manager->hasUntoldLostLogin());
    relaunch();
    EXPECT_EQ(DBManger::shareDBManager()->loadLoginUser() != nullptr, c.login.has_value()) << "at the next start too";
  }
}

TEST_F(DBMangerTest, SavingALoginCreatesTheUsersSettingsList) {
  DBManger::shareDBManager()->saveLoginInfoWithLoginUser(user("u77", "name", "token"));
  EXPECT_TRUE(std::filesystem::exists(vorn::SettingProfileManager::getSettingProfilePathWith("u77")));
}

TEST_F(DBMangerTest, ARecordUnderAnotherKeyOrTamperedWithLoadsAsNoLogin) {
  auto manager = DBManger::shareDBManager();
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  rawExecute("UPDATE app_userinfo SET user_token = 'bm90IGEgY2lwaGVy'");
  EXPECT_FALSE(manager->loadLoginUser());

  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  ASSERT_TRUE(platform::Keychain::remove("VornDB_LocalKey"));
  relaunch();  // a new key is made
  EXPECT_FALSE(DBManger::shareDBManager()->loadLoginUser());
}

TEST_F(DBMangerTest, WithoutAKeychainNoLoginIsStored) {
  std::filesystem::create_directories(platform::Home::library());
  std::ofstream(platform::Home::library() / "Keychain") << "not a folder";
  auto manager = DBManger::shareDBManager();
  EXPECT_EQ(manager->returnPublicKey(), "");
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  EXPECT_EQ(rawCount("app_userinfo"), 0);
  EXPECT_FALSE(manager->loadLoginUser());
  EXPECT_FALSE(HandleHelp::encodeBaseStr("anything"));
}

TEST_F(DBMangerTest, ClearDataEmptiesTheCachesOfEveryUserAndKeepsTheirReceivingRoles) {
  auto manager = DBManger::shareDBManager();
  manager->saveLoginInfoWithLoginUser(user("u1", "name", "token"));
  manager->cacheGameList(Json::array({{{"GameId", 1}, {"GameName", "游戏"}, {"basicType", "1,2"}}}));
  rawExecute("insert into app_OrderList (Id, UserName, OrderGroup) values ('o1', 'a', 0), ('o2', 'b', 1)");
  rawExecute("insert into app_ZuJiCacheList (CategoryID, Content, uniTag) values (1, '{}', 't')");
  rawExecute("insert into app_searchHistory (keyword) values ('k')");
  rawExecute("insert into receiveInfo (serial, UserId) values ('1', 'a'), ('2', 'b')");

  EXPECT_TRUE(manager->clearData());
  for (const char* emptied : {"app_OrderList", "app_ZuJiCacheList", "app_searchHistory"}) {
    EXPECT_EQ(rawCount(emptied), 0) << emptied;
  }
  EXPECT_EQ(rawCount("receiveInfo"), 2) << "the roles are the users' own data, not a cache";
  EXPECT_EQ(rawCount("app_userinfo"), 1);
  EXPECT_EQ(rawCount("app_gameList"), 1);
  EXPECT_EQ(rawCount("app_basicType_gameList"), 2);
}

TEST_F(DBMangerTest, AClearThatFailsHalfWaySaysSoAndEmptiesNothing) {
  auto manager = DBManger::shareDBManager();
  rawExecute("insert into app_OrderList (Id, UserName, OrderGroup) values ('o1', 'a', 0)");
  rawExecute("insert into app_ZuJiCacheList (CategoryID, Content, uniTag) values (1, '{}', 't')");
  rawExecute("drop table app_searchHistory");
  EXPECT_FALSE(manager->clearData());
  EXPECT_EQ(rawCount("app_OrderList"), 1);
  EXPECT_EQ(rawCount("app_ZuJiCacheList"), 1);
}

TEST_F(DBMangerTest, ACallbackMayMakeAnotherStorageCall) {
  auto manager = DBManger::shareDBManager();
  manager->saveSearchHistoryWith(keywordSearch("first"));
  const auto started = std::chrono::steady_clock::now();
  bool called = false;
  manager->getSearchHistorySuccess([&](auto) {
    manager->saveSearchHistoryWith(keywordSearch("from the callback"));
    called = true;
  });
  EXPECT_TRUE(called);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));  // no wait on a lock
  EXPECT_EQ(rawCount("app_searchHistory"), 2);
}

TEST_F(DBMangerTest, CallsFromSeveralThreadsWaitForEachOtherInsteadOfFailing) {
  auto manager = DBManger::shareDBManager();
  std::atomic<int> reads{0};
  auto store = [&](int thread) {
    for (int i = 0; i < 10; ++i) {
      manager->cacheZujiWith(Json{{"thread", thread}, {"offer", i}}, 1);
      manager->getAllGameListData([&](auto) { ++reads; }, [] {});
    }
  };
  std::thread a(store, 1), b(store, 2);
  a.join();
  b.join();
  EXPECT_EQ(rawCount("app_ZuJiCacheList"), 20);
  EXPECT_EQ(reads.load(), 20);
}

TEST_F(DBMangerTest, AFileThatCannotBeOpenedEndsInTheFailureCallbacks) {
  std::filesystem::create_directories(dbPath());  // a folder where the file should be
  auto manager = DBManger::shareDBManager();
  int failures = 0, successes = 0;
  manager->getReceiveInfoSuccess([&](auto) { ++successes; }, [&] { ++failures; });
  manager->getAllGameListData([&](auto) { ++successes; }, [&] { ++failures; });
  manager->deleteZujiWithTagContent(
      "{}", [&] { ++successes; }, [&] { ++failures; });
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(successes, 0);
  bool answered = false;
  manager->getSearchHistorySuccess([&](auto list) {
    answered = true;
    EXPECT_TRUE(list.empty());
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(manager->gameListCount(), 0);
  EXPECT_EQ(manager->receiveInfoCountWithModel(nullptr), 0);
  EXPECT_FALSE(manager->loadLoginUser());
}

}  // namespace
