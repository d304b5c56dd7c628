// The storage calls the app makes, at 1,000, 10,000 and 100,000 rows filled with the spread of
// the local marketplace's seed, and their yardsticks: SQLite's own open and query, and a 4 KiB
// write with fsync on the same disk. Each case runs its call once before timing, and counts
// what one call returns ("returned"), so that its growth can be set against what it returns.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "messages/records/MessageItem.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ResultsController.h"
#include "platform/sql/Database.h"
#include "search/records/SearchDataModel.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"

namespace vorn::bench {
namespace {

using platform::Json;

constexpr long long kRows[] = {1000, 10000, 100000};

void growth(benchmark::internal::Benchmark* b) {
  for (long long rows : kRows) b->Arg(rows);
  b->Unit(benchmark::kMicrosecond)->Complexity();
}

const Json& seed(const char* file) {
  static std::map<std::string, Json> loaded;
  auto& json = loaded[file];
  if (json.is_null()) {
    std::ifstream in(std::string(VORN_SIM_DATA_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    json = platform::parseJson(text.str()).value_or(Json::array());
  }
  return json;
}

// Fills a table of VornDB.db with `rows` rows through a connection of its own, in one transaction.
void fill(long long rows, const std::string& sql,
          const std::function<platform::sql::Params(long long, std::vector<platform::sql::Param>&)>& values) {
  platform::sql::Database db(DBManger::getDBPath());
  db.open();
  db.beginExclusiveTransaction();
  std::vector<platform::sql::Param> params;
  for (long long i = 0; i < rows; ++i) {
    params.clear();
    db.executeUpdate(sql, values(i, params));
  }
  db.commit();
}

void BM_SearchHistoryRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(state.range(0), "insert into app_searchHistory (keyword, GameId) values (?, ?)", [](long long i, auto& p) {
    p = {"关键词" + std::to_string(i), std::to_string(i % 50)};
    return platform::sql::Params(p);
  });
  timeCall(state, [&] {
    std::size_t read = 0;
    db->getSearchHistorySuccess([&](DBManger::SearchHistory history) { read = history.size(); });
    return read;
  });
}
BENCHMARK(BM_SearchHistoryRead)->Apply(growth);

// One user's orders of one group (20 of them) among every user's.
void BM_OrderListRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(state.range(0), "insert into app_OrderList (Id, Name, UserName, OrderGroup, RawSum) values (?, ?, ?, ?, ?)",
       [](long long i, auto& p) {
         p = {"o" + std::to_string(i), "订单", "u" + std::to_string(i / 20), 0, "1000"};
         return platform::sql::Params(p);
       });
  timeCall(state, [&] {
    std::size_t read = 0;
    db->getOrderListWithUserName("u1", 0, [&](DBManger::OrderRecords orders) { read = orders.size(); }, [] {});
    return read;
  });
}
BENCHMARK(BM_OrderListRead)->Apply(growth);

// The seed's game list repeated with new ids up to `count` games, cached as the catalogue caches
// it: each game with its kinds of goods, so that a kind holds the seed's share of the games.
void cacheGames(long long count) {
  const Json& games = seed("games.json");
  Json list = Json::array();
  for (long long i = 0; i < count && !games.empty(); ++i) {
    const Json& game = games[static_cast<std::size_t>(i) % games.size()];
    list.push_back({{"GameId", std::to_string(100000 + i)},
                    {"GameName", game.value("GameName", Json())},
                    {"basicType", game.value("basicType", Json())}});
  }
  DBManger::shareDBManager()->cacheGameList(platform::Value(std::move(list)));
}

// The games of the kind most games offer (about a third of the list with the seed's spread).
void BM_GameListOfKindRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  cacheGames(state.range(0));
  timeCall(state, [&] {
    std::size_t read = 0;
    db->getGameListWithBasicType("2", [&](DBManger::GameListRecords games) { read = games.size(); }, [] {});
    return read;
  });
}
BENCHMARK(BM_GameListOfKindRead)->Apply(growth);

// The whole game list, as the search results read it after a search.
void BM_AllGameListRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  cacheGames(state.range(0));
  timeCall(state, [&] {
    std::size_t read = 0;
    if (db->gameListCount() > 0)
      db->getAllGameListData([&](DBManger::GameListRecords games) { read = games.size(); }, [] {});
    return read;
  });
}
BENCHMARK(BM_AllGameListRead)->Apply(growth);

void BM_FootprintsRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(state.range(0), "insert into app_ZuJiCacheList (CategoryID, Content, creatDate, uniTag) values (?, ?, ?, ?)",
       [](long long i, auto& p) {
         p = {i % 4, "{\"offer\":" + std::to_string(i) + "}", "2026-01-01 10:00:00", "t" + std::to_string(i)};
         return platform::sql::Params(p);
       });
  timeCall(state, [&] {
    std::size_t read = 0;
    db->getZujiListWithSuccessCallBack([&](platform::Value list) { read = list.count(); }, [] {});
    return read;
  });
}
BENCHMARK(BM_FootprintsRead)->Apply(growth);

// The check of VornDB.db at launch, on a file of N cached games: the app's database opened as a
// new process opens it. Closing what the run before opened is not timed: a launch has nothing open.
void BM_DatabaseLaunchCheck(benchmark::State& state) {
  BenchApp app;
  cacheGames(state.range(0));
  std::size_t opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::resetAll();
    state.ResumeTiming();
    opened = DBManger::shareDBManager() ? 1 : 0;
    benchmark::DoNotOptimize(opened);
  }
  state.counters["returned"] = static_cast<double>(opened);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DatabaseLaunchCheck)->Apply(growth);

// --- The message store

// The seed's messages (their categories, users and texts) repeated with new ids.
Json messages(long long count, long long firstId) {
  const Json& seeded = seed("messages.json");
  Json list = Json::array();
  for (long long i = 0; i < count && !seeded.empty(); ++i) {
    const long long id = firstId + i;
    const Json& message = seeded[static_cast<std::size_t>(id) % seeded.size()];
    const Json parameters = message.value("Parmeters", Json::object());
    list.push_back({{"msgCategory", parameters.value("msgCategory", 1)},
                    {"iD", "m" + std::to_string(id)},
                    {"uid", message.value("UserId", "")},
                    {"title", message.value("Title", "")},
                    {"content", message.value("Content", "")},
                    {"time", 1767000000 + id},
                    {"parmeters", platform::jsonText(parameters)},
                    {"pushid", "p" + std::to_string(id)}});
  }
  return list;
}

void insertMessages(BenchApp& app, long long count, long long firstId) {
  CoreDataManager::shareManager()->insertMessagesWithDictArray(platform::Value(messages(count, firstId)));
  app.settle();
}

const std::string kUser = "10001";

// The message centre's rows: the newest message of each category and whether it is new.
void BM_MessageCategoryItems(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  timeCall(state, [&] {
    std::size_t items = 0;
    CoreDataManager::shareManager()->getAllCategoryMessageItemsWithUid(
        kUser, [&](auto, std::vector<std::shared_ptr<MessageItem>> list) { items = list.size(); });
    return items;
  });
}
BENCHMARK(BM_MessageCategoryItems)->Apply(growth);

// The message list screen's fetch: the user's order messages (a sixth of the store with the
// seed's spread), through the results controller the screen makes, counted, and the messages of
// its first screenful read: the newest, at the bottom, where the list opens (a 667-point screen
// holds five 160-point rows).
void BM_MessageListFetch(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  constexpr int kScreenfulRows = 5;
  timeCall(state, [&] {
    auto controller = CoreDataManager::shareManager()->getMessageDataModelFetchedResultsControllerWithCategory(2, kUser);
    controller->performFetch();
    const auto sections = controller->sections();
    const std::size_t count = sections.empty() ? 0 : sections.front().numberOfObjects();
    std::size_t shownText = 0;
    for (int row = static_cast<int>(count) - 1; row >= 0 && row >= static_cast<int>(count) - kScreenfulRows; --row)
      if (auto message = controller->objectAtIndexPath({0, row})) shownText += message->textForKey("content").value_or("").size();
    benchmark::DoNotOptimize(shownText);
    return count;
  });
}
BENCHMARK(BM_MessageListFetch)->Apply(growth);

// One new message into a store of N.
void BM_StoreOneMessage(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  long long next = state.range(0);
  timeCall(state, [&] {
    insertMessages(app, 1, next++);
    return std::size_t{1};
  });
}
BENCHMARK(BM_StoreOneMessage)->Apply(growth);

// One batch of N messages into an empty store: linear in N.
void BM_MessageBatchInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      BenchApp app;
      CoreDataManager::shareManager()->messagesContext();
      const platform::Value batch(messages(state.range(0), 0));
      state.ResumeTiming();
      CoreDataManager::shareManager()->insertMessagesWithDictArray(batch);
      app.settle();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["returned"] = static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MessageBatchInsert)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity();

// --- Settings

// A setting changed and written at the end of its turn, as the app writes each change.
void BM_SettingsWrite(benchmark::State& state) {
  BenchApp app;
  auto defaults = platform::UserDefaults::standard();
  long long round = 0;
  auto write = [&] {
    defaults->setInteger(++round, "setting");
    app.settle();
  };
  write();
  for (auto _ : state) write();
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

// --- Yardsticks

// SQLite's own: open a file of 10,000 rows, read one row by its key, close.
void BM_YardstickSqliteOpenAndQuery(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(10000, "insert into app_searchHistory (keyword) values (?)", [](long long i, auto& p) {
    p = {"k" + std::to_string(i)};
    return platform::sql::Params(p);
  });
  auto query = [] {
    platform::sql::Database raw(DBManger::getDBPath());
    raw.open();
    auto rs = raw.executeQuery("SELECT keyword FROM app_searchHistory WHERE serial = ?", {5000});
    return rs && rs->next();
  };
  query();
  for (auto _ : state) benchmark::DoNotOptimize(query());
}
BENCHMARK(BM_YardstickSqliteOpenAndQuery)->Unit(benchmark::kMicrosecond);

// A 4 KiB write with fsync on the disk of the home folder.
void BM_YardstickFsync4K(benchmark::State& state) {
  BenchApp app;
  const auto path = (app.home() / "fsync.bin").string();
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  const std::string block(4096, 'x');
  auto write = [&] {
    benchmark::DoNotOptimize(::pwrite(fd, block.data(), block.size(), 0));
    ::fsync(fd);
  };
  write();
  for (auto _ : state) write();
  ::close(fd);
}
BENCHMARK(BM_YardstickFsync4K)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorn::bench
