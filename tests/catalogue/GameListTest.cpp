#include <algorithm>

#include "support/MarketTest.h"
#include "catalogue/requests/GameListVersionCheck.h"
#include "catalogue/requests/NetGameListInfoModel.h"
#include "catalogue/requests/NetGameListVersionModel.h"
#include "foundation/HandleHelp.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search/records/SearchResultTermModel.h"
#include "sim/methods/CatalogueMethods.h"
#include "store/DBManger.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;
using Owner = GameListVersionCheck::Owner;
using sim::catalogue::GameListDownload;

constexpr const char* kVersionMethod = "zamet.mobileservice.gamesettingversion.get";
constexpr const char* kListMethod = "zamet.mobileservice.gamesetting.get";
// The seed's games that have kinds of goods (game 119 has none).
constexpr long long kSeedGames = 19;

class GameListTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
    runPending();
  }

  static std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }
  static Value localVersion() { return defaults()->objectForKey("Game_ListLocalVersion"); }
  static Value newVersion() { return defaults()->objectForKey("Game_ListNewVersions"); }
  static long long storedGames() { return DBManger::shareDBManager()->gameListCount(); }
  static std::vector<std::string> storedNames() {
    std::vector<std::string> names;
    DBManger::shareDBManager()->getAllGameListData(
        [&](DBManger::GameListRecords games) {
          for (const auto& game : games) names.push_back(game->Name.stringValue());
        },
        [] {});
    return names;
  }

  void setServerVersion(long long version) {
    marketplace->withState([&](sim::MarketplaceState& state) { sim::catalogue::setGameListVersion(state, version); });
  }
  void setDownload(GameListDownload download) {
    marketplace->withState([&](sim::MarketplaceState& state) { sim::catalogue::setGameListDownload(state, download); });
  }

  // A chooser's check that counts its reads of the stored list.
  std::shared_ptr<GameListVersionCheck> chooserCheck() {
    auto check = GameListVersionCheck::create(Owner::kChooser);
    check->loadGames = [this] { ++loads; };
    return check;
  }
  // Runs the check until the marketplace received that many version and list requests and
  // the check's requests have ended.
  void runCheckToEnd(const std::shared_ptr<GameListVersionCheck>& check, std::size_t versionRequests,
                     std::size_t listRequests) {
    check->updateGameListVersion();
    ASSERT_TRUE(runUntil([&] {
      return received(kVersionMethod).size() >= versionRequests && received(kListMethod).size() >= listRequests &&
             !check->isRunning();
    }));
  }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& line : ui::Renderer::renderLines())
      if (line.rfind("warning:", 0) == 0) out.push_back(line);
    return out;
  }
  // Downloads the seeded list once, as a first launch does.
  void storeSeedList() {
    auto check = chooserCheck();
    runCheckToEnd(check, 1, 1);
    clock().advance(2.0);
    runPending();
    ASSERT_EQ(storedGames(), kSeedGames);
    marketplace->clearRequestLog();
    loads = 0;
  }

  std::shared_ptr<ui::Window> window;
  int loads = 0;
};

TEST_F(GameListTest, VersionAndListParametersAsTheServerReceivesThem) {
  std::string digits = HandleHelp::getAppVer();
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const long long appVersion = std::stoll(digits);
  ASSERT_GT(appVersion, 0);

  auto version = NetRestDoBaseModel::create<NetGameListVersionModel>();
  EXPECT_EQ(version->feild, "");
  EXPECT_EQ(run(version, version->getParaInfoWithLocalVersion(Value()))->successes, 1);
  version = NetRestDoBaseModel::create<NetGameListVersionModel>();
  run(version, version->getParaInfoWithLocalVersion(12));
  EXPECT_EQ(received(kVersionMethod),
            (std::vector<Json>{{{"DeviceType", "iphone"}, {"AppVersion", appVersion}},
                               {{"DeviceType", "iphone"}, {"AppVersion", appVersion}, {"LocalDbVersion", 12}}}));
  EXPECT_EQ(version->code.intValue(), 0);
  EXPECT_EQ(version->Response.intValue(), 12);

  auto list = NetRestDoBaseModel::create<NetGameListInfoModel>();
  EXPECT_EQ(run(list, list->getParaInfoWithDBVersion(12))->successes, 1);
  EXPECT_EQ(received(kListMethod), (std::vector<Json>{{{"DeviceType", "iphone"}, {"DbVersion", 12}}}));
  EXPECT_EQ(list->code.intValue(), 0);
  // Stored inside the reply handling, before the success callback.
  EXPECT_EQ(storedGames(), kSeedGames);
}

TEST_F(GameListTest, FirstCheckDownloadsStoresAndReadsTwoSecondsLater) {
  ASSERT_TRUE(localVersion().isNil());
  auto check = chooserCheck();
  runCheckToEnd(check, 1, 1);
  EXPECT_EQ(received(kVersionMethod).size(), 1u);
  EXPECT_FALSE(received(kVersionMethod)[0].contains("LocalDbVersion"));
  EXPECT_EQ(newVersion(), Value(12));
  ASSERT_EQ(received(kListMethod).size(), 1u);
  EXPECT_EQ(received(kListMethod)[0]["DbVersion"], 12);
  EXPECT_EQ(localVersion(), Value(12));
  EXPECT_EQ(storedGames(), kSeedGames);

  // The read waits 2 seconds, but the run loop keeps turning meanwhile.
  bool answered = false;
  platform::RunLoop::main().post([&] { answered = true; });
  runPending();
  EXPECT_TRUE(answered);
  clock().advance(1.9);
  runPending();
  EXPECT_EQ(loads, 0);
  clock().advance(0.2);
  runPending();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(check->isWaiting());

  // A game under several kinds is offered under each of them.
  std::vector<std::string> kinds;
  DBManger::shareDBManager()->getGameBasicTypeWithGameId("106", [&](auto found) { kinds = found; }, [] {});
  EXPECT_GT(kinds.size(), 1u);
}

TEST_F(GameListTest, SameVersionReadsTheDatabaseWithoutDownloading) {
  storeSeedList();
  auto check = chooserCheck();
  runCheckToEnd(check, 1, 0);
  EXPECT_EQ(loads, 1);  // at once, no wait
  EXPECT_TRUE(received(kListMethod).empty());
  EXPECT_EQ(received(kVersionMethod)[0]["LocalDbVersion"], 12);
}

TEST_F(GameListTest, VersionZeroDoesNothing) {
  setServerVersion(0);
  auto check = chooserCheck();
  runCheckToEnd(check, 1, 0);
  clock().advance(5);
  runPending();
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(received(kListMethod).empty());
  EXPECT_TRUE(newVersion().isNil());
  EXPECT_TRUE(warnings().empty());
}

TEST_F(GameListTest, NewVersionReplacesTheList) {
  storeSeedList();
  setServerVersion(13);
  marketplace->withState([](sim::MarketplaceState& state) {
    auto* game = sim::catalogue::findGame(state, 101);
    ASSERT_NE(game, nullptr);
    (*game)["GameName"] = "改名之后";
  });
  auto check = chooserCheck();
  runCheckToEnd(check, 1, 1);
  EXPECT_EQ(received(kListMethod)[0]["DbVersion"], 13);
  EXPECT_EQ(localVersion(), Value(13));
  EXPECT_EQ(storedNames().front(), "改名之后");
}

TEST_F(GameListTest, AListWithoutGamesIsStoredButOneThatCannotBeReadKeepsTheListHeld) {
  struct Case {
    GameListDownload download;
    const char* name;
    bool stored;  // the list and version held are replaced
  };
  // A list without games is the server's list all the same: the games it withdrew go, and the
  // version is current, so later checks download nothing. A Response that is no list of games
  // is nothing to store.
  const Case cases[] = {{GameListDownload::kEmpty, "empty", true},
                        {GameListDownload::kNoKinds, "every game without kinds", true},
                        {GameListDownload::kUnreadable, "unreadable", false},
                        {GameListDownload::kNotAList, "not a list", false}};
  storeSeedList();
  const auto names = storedNames();
  long long version = 12;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setDownload(GameListDownload::kNormal);
    setServerVersion(++version);
    runCheckToEnd(chooserCheck(), 1, 1);
    ASSERT_EQ(storedNames(), names);
    ASSERT_EQ(localVersion().intValue(), version);

    setServerVersion(++version);
    setDownload(c.download);
    marketplace->clearRequestLog();
    loads = 0;
    auto check = chooserCheck();
    runCheckToEnd(check, 1, 1);
    EXPECT_EQ(newVersion().intValue(), version);
    EXPECT_EQ(localVersion().intValue(), c.stored ? version : version - 1);
    EXPECT_EQ(storedNames(), c.stored ? std::vector<std::string>{} : names);
    clock().advance(2.0);
    runPending();
    EXPECT_EQ(loads, 1);  // the chooser shows the list it has

    // The next launch downloads the list again only when it was not stored.
    marketplace->clearRequestLog();
    runCheckToEnd(GameListVersionCheck::create(Owner::kStartUp), 1, c.stored ? 0 : 1);
    EXPECT_EQ(received(kListMethod).size(), c.stored ? 0u : 1u);
  }
}

TEST_F(GameListTest, ReadAndCheckDoNotCallEachOtherWithoutEnd) {
  // The stored version is the server's but the database holds nothing, so every read asks for
  // a check again, as the chooser does when its read fails.
  defaults()->setObject(12, "Game_ListLocalVersion");
  auto check = GameListVersionCheck::create(Owner::kChooser);
  std::weak_ptr<GameListVersionCheck> weak = check;
  check->loadGames = [this, weak] {
    ++loads;
    if (storedGames() == 0)
      if (auto self = weak.lock()) self->updateGameListVersion();
  };
  runCheckToEnd(check, 1, 0);
  EXPECT_FALSE(check->isRunning());  // nothing more was started
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(received(kVersionMethod).size(), 1u);

  // The same with a download that never brings a list.
  defaults()->setObject(Value(), "Game_ListLocalVersion");
  setDownload(GameListDownload::kUnreadable);
  marketplace->clearRequestLog();
  loads = 0;
  runCheckToEnd(check, 1, 1);
  clock().advance(2.0);
  runPending();
  EXPECT_FALSE(check->isRunning());  // nothing more was started
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(received(kVersionMethod).size(), 1u);
  EXPECT_EQ(received(kListMethod).size(), 1u);

  // A later check of its own (the user opens the chooser again) runs.
  runCheckToEnd(check, 2, 2);
  EXPECT_EQ(received(kVersionMethod).size(), 2u);
}

TEST_F(GameListTest, SecondCheckWhileOneRunsIsNotStarted) {
  auto check = chooserCheck();
  check->updateGameListVersion();
  check->updateGameListVersion();
  runCheckToEnd(check, 1, 1);
  EXPECT_FALSE(check->isRunning());  // nothing more was started
  EXPECT_EQ(received(kVersionMethod).size(), 1u);
  EXPECT_EQ(received(kListMethod).size(), 1u);
}

TEST_F(GameListTest, RefusalsShowTheServersMessage) {
  struct Case {
    const char* method;
    Json bizResult;
    const char* warning;
  };
  const Case cases[] = {
      {kVersionMethod, {{"code", 3}, {"message", ""}, {"Response", 12}}, "warning: \"网络超时!\""},
      {kVersionMethod, {{"code", 3}, {"message", "版本服务维护中"}}, "warning: \"版本服务维护中\""},
      {kVersionMethod, {{"message", nullptr}}, "warning: \"网络超时!\""},
      {kListMethod, {{"code", 2}, {"message", "列表维护中"}}, "warning: \"列表维护中\""},
      {kListMethod, {{"code", 2}}, "warning: \"网络超时!\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bizResult.dump());
    marketplace->clearFaults();
    marketplace->clearRequestLog();
    defaults()->setObject(Value(), "Game_ListLocalVersion");
    answer(c.method, c.bizResult);
    loads = 0;
    auto check = chooserCheck();
    runCheckToEnd(check, 1, std::string(c.method) == kListMethod ? 1 : 0);
    runPending();
    EXPECT_EQ(warnings(), std::vector<std::string>{c.warning});
    clock().advance(5);
    runPending();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(storedGames(), 0);
  }
}

TEST_F(GameListTest, VersionsCompareAsTheyAreWritten) {
  struct Case {
    Value a, b;
    bool same;
  };
  const Case cases[] = {
      {12, 12, true},       {12, "12", true},       {"012", 12, true},    {12.0, 12, true},   {" 12 ", 12, true},
      {12, 13, false},      {"1.2", "1.3", false},  {"1.2", 1, false},    {"3.0", "30", false}, {"1.2", "1.2", true},
      {Value(), Value(), false}, {Value(), 12, false}, {Value::null(), 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.description() + " / " + c.b.description());
    EXPECT_EQ(GameListVersionCheck::isSameVersion(c.a, c.b), c.same);
  }

  // Dotted versions that share their integer part still download.
  sim::Fault dotted;
  dotted.body = platform::jsonText({{"Status", 0}, {"BizResult", {{"code", 0}, {"message", ""}, {"Response", "1.3"}}}});
  marketplace->setFault(kVersionMethod, dotted);
  defaults()->setObject("1.2", "Game_ListLocalVersion");
  auto check = chooserCheck();
  runCheckToEnd(check, 1, 1);
  EXPECT_EQ(received(kListMethod)[0]["DbVersion"], "1.3");
  EXPECT_EQ(localVersion(), Value("1.3"));
}

TEST_F(GameListTest, StartUpCheckIsSilentAndRetries) {
  // A version 0 that differs from the stored one is downloaded at start-up.
  defaults()->setObject(12, "Game_ListLocalVersion");
  setServerVersion(0);
  auto check = GameListVersionCheck::create(Owner::kStartUp);
  int reads = 0;
  check->loadGames = [&] { ++reads; };
  runCheckToEnd(check, 1, 1);
  EXPECT_EQ(received(kListMethod)[0]["DbVersion"], 0);
  EXPECT_EQ(localVersion(), Value(0));
  clock().advance(5);
  runPending();
  EXPECT_EQ(reads, 0);

  // The same version: nothing more.
  marketplace->clearRequestLog();
  runCheckToEnd(check, 1, 0);
  EXPECT_TRUE(received(kListMethod).empty());

  // Refusals show nothing.
  answer(kVersionMethod, {{"code", 3}, {"message", "维护中"}});
  runCheckToEnd(check, 2, 0);
  runPending();
  EXPECT_TRUE(warnings().empty());
  marketplace->clearFaults();

  // Two failed attempts are repeated; the chooser's check gives up after the first.
  sim::Fault broken;
  broken.httpStatus = 500;
  broken.times = 2;
  setServerVersion(14);
  marketplace->setFault(kVersionMethod, broken);
  marketplace->clearRequestLog();
  runCheckToEnd(check, 3, 1);
  EXPECT_EQ(localVersion(), Value(14));

  marketplace->setFault(kVersionMethod, broken);
  marketplace->clearRequestLog();
  setServerVersion(15);
  auto chooser = chooserCheck();
  runCheckToEnd(chooser, 1, 0);  // the first failure ends it: no second attempt
  EXPECT_EQ(received(kVersionMethod).size(), 1u);
  EXPECT_EQ(localVersion(), Value(14));
}

TEST_F(GameListTest, ChooserGoneStopsTheCheck) {
  auto check = chooserCheck();
  check->updateGameListVersion();
  ASSERT_TRUE(runUntil([&] { return check->isWaiting(); }));
  check.reset();  // the chooser went during the wait
  clock().advance(5);
  runPending();
  EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace vorn::test
