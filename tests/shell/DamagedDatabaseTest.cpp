// A start that finds the local database damaged: the login it held comes back when its row still
// reads, and when it does not, the user is told once, with the relogin alert, rather than finding
// themselves logged out without a word. What a file set aside held (the game list, the day's
// broadcasts) comes back; damage that only a read or a write meets sets the file aside at the
// next start the same way. Messages of a damaged message store that still read are kept; those
// that do not are told lost, once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/sql/Database.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "session/NetCenter.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"
#include "support/DamagedDatabase.h"

namespace vorn::test {
namespace {

class DamagedDatabaseTest : public ShellTest {
 protected:
  // A run in which the user logged in, then the file damaged where `table` starts.
  std::string loggedInThenDamaged(const std::string& table) {
    launch();
    const std::string token = logIn();
    settle();
    relaunchPlatform();
    overwriteFirstPageOf(platform::Home::documents() / "VornDB.db", table);
    return token;
  }
  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->title());
    return titles;
  }
  static std::shared_ptr<LoginUser> user() { return NetCenter::defaultCenter()->loginUser(); }
  static void expectTheDamageLogged(const char* login) {
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("VornDB.db is damaged"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(login), std::string::npos) << logged[0];
  }
  static std::filesystem::path documents(const char* file) { return platform::Home::documents() / file; }
  // The broadcasts the message store holds (notices, activities, news).
  static long long storedBroadcasts() {
    long long count = 0;
    for (long long category : {1, 3, 4})
      CoreDataManager::shareManager()->getMessagesWithCategory(
          category, std::nullopt, [&](auto, auto messages) { count += static_cast<long long>(messages.size()); });
    return count;
  }
  // Keeps a search with that keyword; whether the history holds it afterwards.
  static bool searchKept(const std::string& keyword) {
    auto search = std::make_shared<SearchDataModel>();
    search->keyword = keyword;
    DBManger::shareDBManager()->saveSearchHistoryWith(search);
    bool kept = false;
    DBManger::shareDBManager()->getSearchHistorySuccess([&](auto list) {
      for (const auto& entry : list) kept = kept || entry->keyword.stringValue() == keyword;
    });
    return kept;
  }
  // Reads the kinds of goods of the first game the list holds; whether that read went through.
  static bool kindsOfAGameRead() {
    platform::Value game;
    DBManger::shareDBManager()->getAllGameListData(
        [&](auto games) {
          if (!games.empty()) game = games.front()->Id;
        },
        nullptr);
    bool read = false;
    DBManger::shareDBManager()->getGameBasicTypeWithGameId(
        game, [&](const std::vector<std::string>& kinds) { read = !kinds.empty(); }, nullptr);
    return read;
  }
};

TEST_F(DamagedDatabaseTest, ALoginThatNoLongerReadsIsToldOnceWithTheReloginAlert) {
  loggedInThenDamaged("app_userinfo");
  launch();
  expectTheDamageLogged("the login it held could not be read");
  EXPECT_FALSE(user());
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"为保障帐号安全，请重新登录"});
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "");
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "确定");
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_TRUE(alertTitles().empty());

  relaunchPlatform();
  launch();
  EXPECT_TRUE(alertTitles().empty()) << "told once, not at every start";
  EXPECT_FALSE(user());
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

TEST_F(DamagedDatabaseTest, ALoginThatStillReadsComesBackWithoutAWord) {
  const std::string token = loggedInThenDamaged("app_searchHistory");
  marketplace->clearRequestLog();
  launch();
  expectTheDamageLogged("the login it held was kept");
  ASSERT_TRUE(user());
  EXPECT_EQ(user()->UserID, "10001");
  EXPECT_EQ(user()->Token, token);
  EXPECT_TRUE(alertTitles().empty());
  const auto validations = received("zamet.passport.validate");
  ASSERT_FALSE(validations.empty()) << "the restored login is validated at start";
  EXPECT_EQ(validations.back().parameters.at("token"), token);

  relaunchPlatform();
  launch();
  ASSERT_TRUE(user()) << "kept in the fresh file";
  EXPECT_EQ(user()->Token, token);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

// A user default that says what a file holds (the game list's version, where the next broadcast
// poll begins) goes with the file when it is set aside: with it, the checks would find the new,
// empty file current and never fetch again what the old one held.
TEST_F(DamagedDatabaseTest, WhatAFileSetAsideHeldComesBackAtTheStartThatSetsItAside) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(const std::filesystem::path&)> spoil;
    std::function<long long()> stored;
    const char* logged;  // the set-aside's line in the log, if it has one
  };
  const Case cases[] = {
      {"the game list of VornDB.db", "VornDB.db",
       [](const std::filesystem::path& file) { overwriteFirstPageOf(file, "app_searchHistory"); },
       [] { return DBManger::shareDBManager()->gameListCount(); }, "VornDB.db is damaged"},
      {"the day's broadcasts of messagedb.sqlite", "messagedb.sqlite",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
       },
       storedBroadcasts, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunchPlatform();
    launch();
    const long long before = c.stored();
    ASSERT_GT(before, 0);
    relaunchPlatform();
    c.spoil(documents(c.file));
    clock().advance(60);
    launch();
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
    }
    EXPECT_EQ(c.stored(), before);
  }
}

// Damage in an index passes the start's check, which reads only the first rows of each table;
// the call that meets it fails. The file is set aside at the next start, as one the check finds
// damaged: the login it held is kept (nothing is lost, so there is nothing to tell), and the
// fresh file serves every call.
TEST_F(DamagedDatabaseTest, DamageOnlyAReadOrAWriteMeetsSetsTheFileAsideAtTheNextStart) {
  struct Case {
    const char* what;
    const char* index;
    std::function<bool()> call;  // whether it went through
  };
  const Case cases[] = {
      {"a search kept (a write)", "idx_searchHistory_keyword", [] { return searchKept("金币"); }},
      {"a game's kinds read (a read)", "idx_basicType_gameList_Id", kindsOfAGameRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunchPlatform();
    launch();
    const std::string token = logIn();
    settle();
    ASSERT_TRUE(searchKept("装备"));
    relaunchPlatform();
    overwriteFirstPageOf(documents("VornDB.db"), c.index);

    launch();
    EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "the start's check does not read the index";
    ASSERT_TRUE(user());
    EXPECT_FALSE(c.call()) << "the damage fails the call";

    relaunchPlatform();
    marketplace->clearRequestLog();
    launch();
    expectTheDamageLogged("the login it held was kept");
    ASSERT_TRUE(user());
    EXPECT_EQ(user()->Token, token);
    EXPECT_FALSE(received("zamet.passport.validate").empty()) << "the kept login is validated at start";
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(c.call()) << "the fresh file serves";

    relaunchPlatform();
    launch();
    EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "set aside once";
    EXPECT_TRUE(c.call());
  }
}

// A start that set the damaged file aside was killed before the fresh file took over: the next
// start takes over then, and the user finds themselves logged in as before, without a word.
TEST_F(DamagedDatabaseTest, AStartKilledBeforeTheFreshFileTookOverLeavesTheUserLoggedIn) {
  const std::string token = loggedInThenDamaged("app_searchHistory");
  const auto file = documents("VornDB.db");
  std::vector<std::string> schema;
  {
    platform::sql::Database db(file.string());
    ASSERT_TRUE(db.openReadOnly());
    auto rows = db.executeQuery("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'");
    while (rows && rows->next()) schema.push_back(*rows->text(0));
  }
  // What the killed start left: the file set aside with its note, and a fresh one with the
  // tables and no row.
  const auto aside = platform::setAsideForTakeOver(file);
  ASSERT_TRUE(aside);
  {
    platform::sql::Database fresh(file.string());
    ASSERT_TRUE(fresh.open());
    for (const auto& statement : schema) ASSERT_TRUE(fresh.executeUpdate(statement)) << statement;
    ASSERT_TRUE(fresh.executeUpdate("PRAGMA user_version = 2"));
  }

  launch();
  const auto logged = platform::takeLoggedErrors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("took over from " + aside->filename().string()), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("the login it held was kept"), std::string::npos) << logged[0];
  ASSERT_TRUE(user());
  EXPECT_EQ(user()->Token, token);
  EXPECT_TRUE(alertTitles().empty());

  relaunchPlatform();
  launch();
  ASSERT_TRUE(user()) << "kept in the fresh file";
  EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "taken over once";
}

// Messages of the message store: many of them, so that they lie on several pages of the file.
class DamagedMessageStoreTest : public DamagedDatabaseTest {
 protected:
  static constexpr int kMessages = 120;
  static std::vector<std::string> storedIds() {
    std::vector<std::string> ids;
    CoreDataManager::shareManager()->getMessagesWithCategory(3, std::nullopt, [&](auto, auto messages) {
      for (const auto& message : messages) {
        const std::string id = message->iD().value_or("");
        if (id.rfind("kept-", 0) == 0) ids.push_back(id);
      }
    });
    return ids;
  }
  // A run that stored the messages, then the file damaged as `spoil` does and marked by a read
  // that met the damage.
  void storedThenDamaged(const std::function<void(const std::filesystem::path&)>& spoil) {
    launch();
    platform::Json records = platform::Json::array();
    for (int i = 0; i < kMessages; ++i)
      records.push_back({{"iD", "kept-" + std::to_string(1000 + i)},
                         {"msgCategory", 3},
                         {"title", "公告"},
                         {"content", std::string(300, 'a' + i % 26)},
                         {"time", 1768000000 + i}});
    CoreDataManager::shareManager()->insertMessagesWithDictArray(platform::Value(records));
    settle();
    ASSERT_EQ(storedIds().size(), static_cast<std::size_t>(kMessages));
    relaunchPlatform();
    spoil(documents("messagedb.sqlite"));
    markDamaged(documents("messagedb.sqlite"));
  }
  // A run of a logged-in user that stored the messages, then both stores damaged: a page of the
  // messages and the login's first page.
  void bothStoresDamaged() {
    launch();
    logIn();
    settle();
    relaunchPlatform();
    storedThenDamaged([](const std::filesystem::path& file) {
      const auto pages = childPagesOf(file, "ent_MessageDataModel");
      ASSERT_GE(pages.size(), 4u);
      overwritePage(file, pages[pages.size() / 2], 0, std::string(64, '\xff'));
    });
    overwriteFirstPageOf(documents("VornDB.db"), "app_userinfo");
  }
};

TEST_F(DamagedMessageStoreTest, MessagesADamagedStoreLostAreToldOnceAtTheStart) {
  storedThenDamaged([](const std::filesystem::path& file) {
    const auto pages = childPagesOf(file, "ent_MessageDataModel");
    ASSERT_GE(pages.size(), 4u);
    overwritePage(file, pages[pages.size() / 2], 0, std::string(64, '\xff'));
  });
  launch();
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"部分本地消息记录已损坏，无法恢复"});
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "");
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_TRUE(alertTitles().empty());
  const auto kept = storedIds();
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kMessages) / 2) << "the messages that still read are kept";
  EXPECT_LT(kept.size(), static_cast<std::size_t>(kMessages));

  relaunchPlatform();
  launch();
  EXPECT_TRUE(alertTitles().empty()) << "told once, not at every start";
  EXPECT_EQ(storedIds(), kept);
}

// A start killed after the stores took over from the damaged files and before it told what they
// lost (a process of its own, killed there): the next start tells it, the lost messages and the
// lost login, and then never again.
TEST_F(DamagedMessageStoreTest, AStartKilledAfterTheTakeOversTellsWhatTheyLostAtTheNextStart) {
  bothStoresDamaged();

  const pid_t start = ::fork();
  ASSERT_GE(start, 0);
  if (start == 0) {
    // The stores open as the start opens them, and take over; the start goes no further.
    DBManger::shareDBManager();
    CoreDataManager::shareManager()->hasUntoldLostMessages();
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(start, &status, 0), start);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
    EXPECT_EQ(entry.path().filename().string().find(".unreadable-"), std::string::npos)
        << "taken over before the kill: " << entry.path().filename();

  launch();
  auto titles = alertTitles();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"为保障帐号安全，请重新登录", "部分本地消息记录已损坏，无法恢复"}));
  EXPECT_FALSE(user());
  const auto kept = storedIds();
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kMessages) / 2);
  EXPECT_LT(kept.size(), static_cast<std::size_t>(kMessages));
  while (ui::AlertStack::answer("确定")) runPending();
  EXPECT_TRUE(alertTitles().empty());

  relaunchPlatform();
  launch();
  EXPECT_TRUE(alertTitles().empty()) << "told once";
  EXPECT_EQ(storedIds(), kept);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

// Both stores lost something: their two alerts stand stacked, and the user has only the one on
// top before them. A loss counts as told once its alert was on top; a start that ends before
// (killed: a new start on the same home) tells the other again, and once each was before the
// user, neither is told again.
TEST_F(DamagedMessageStoreTest, ALossIsToldUntilItsAlertWasOnTopAndNeverAfter) {
  const std::vector<std::string> both = {"为保障帐号安全，请重新登录", "部分本地消息记录已损坏，无法恢复"};
  struct Case {
    const char* what;
    bool firstAnswered;  // the alert on top answered before the kill, the other then on top
  };
  const Case cases[] = {{"killed with the first alert on top", false},
                        {"killed after the first was answered and the second came on top", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    relaunchPlatform();
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      std::filesystem::remove_all(entry.path());
    bothStoresDamaged();

    launch();
    settle();
    platform::takeLoggedErrors();
    auto titles = alertTitles();
    ASSERT_EQ(titles.size(), 2u);
    std::vector<std::string> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, both);
    const std::string underneath = titles.front();
    if (c.firstAnswered) {
      ASSERT_TRUE(ui::AlertStack::answer("确定"));
      settle();
      ASSERT_EQ(alertTitles(), std::vector<std::string>{underneath});
    }

    relaunchPlatform();
    launch();
    settle();
    if (c.firstAnswered) {
      EXPECT_TRUE(alertTitles().empty()) << "each was before the user";
    } else {
      EXPECT_EQ(alertTitles(), std::vector<std::string>{underneath}) << "the one the user had not seen, told again";
      while (ui::AlertStack::answer("确定")) settle();
    }

    relaunchPlatform();
    launch();
    settle();
    EXPECT_TRUE(alertTitles().empty()) << "never again";
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
  }
}

TEST_F(DamagedMessageStoreTest, DamageInTheMessageStoresIndexesLosesNoMessageAndTellsNothing) {
  storedThenDamaged([](const std::filesystem::path& file) { overwriteFirstPageOf(file, "idx_MessageDataModel_iD"); });
  launch();
  EXPECT_TRUE(alertTitles().empty());
  EXPECT_EQ(storedIds().size(), static_cast<std::size_t>(kMessages));
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

}  // namespace
}  // namespace vorn::test
