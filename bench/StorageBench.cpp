// Storage calls at 100, 10,000 and 100,000 rows, and their yardsticks: SQLite's own open and
// query, and a 4 KiB write with fsync on the same disk.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "messages/records/MessageItem.h"
#include "platform/core/UserDefaults.h"
#include "platform/sql/Database.h"
#include "store/CoreDataManager.h"
#include "store/DBManger.h"

namespace vorn::bench {
namespace {

using platform::Json;

constexpr long long kRows[] = {100, 10000, 100000};

void growth(benchmark::internal::Benchmark* b) {
  for (long long rows : kRows) b->Arg(rows);
  b->Unit(benchmark::kMicrosecond)->Complexity();
}

// Fills a table of VornDB.db with `rows` rows through a connection of its own, in one transaction.
void fill(long long rows, const std::string& sql, const std::function<platform::sql::Params(long long, std::vector<platform::sql::Param>&)>& values) {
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
  fill(state.range(0), "insert into app_searchHistory (keyword, GameId) values (?, ?)",
       [](long long i, auto& p) {
         p = {"关键词" + std::to_string(i), std::to_string(i % 50)};
         return platform::sql::Params(p);
       });
  for (auto _ : state) {
    std::size_t read = 0;
    db->getSearchHistorySuccess([&](DBManger::SearchHistory history) { read = history.size(); });
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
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
  for (auto _ : state) {
    std::size_t read = 0;
    db->getOrderListWithUserName("u1", 0, [&](DBManger::OrderRecords orders) { read = orders.size(); }, [] {});
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderListRead)->Apply(growth);

// The games of one kind of goods (20 of them) among the cached list.
void BM_GameListOfKindRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(state.range(0), "insert into app_basicType_gameList (Id, Name, BasicType) values (?, ?, ?)",
       [](long long i, auto& p) {
         p = {std::to_string(i), "游戏", std::to_string(i / 20)};
         return platform::sql::Params(p);
       });
  for (auto _ : state) {
    std::size_t read = 0;
    db->getGameListWithBasicType("1", [&](DBManger::GameListRecords games) { read = games.size(); }, [] {});
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GameListOfKindRead)->Apply(growth);

void BM_FootprintsRead(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(state.range(0), "insert into app_ZuJiCacheList (CategoryID, Content, creatDate, uniTag) values (?, ?, ?, ?)",
       [](long long i, auto& p) {
         p = {i % 4, "{\"offer\":" + std::to_string(i) + "}", "2026-01-01 10:00:00", "t" + std::to_string(i)};
         return platform::sql::Params(p);
       });
  for (auto _ : state) {
    std::size_t read = 0;
    db->getZujiListWithSuccessCallBack([&](platform::Value list) { read = list.count(); }, [] {});
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FootprintsRead)->Apply(growth);

// --- The message store

Json messages(long long count, long long firstId) {
  Json list = Json::array();
  for (long long i = 0; i < count; ++i) {
    const long long id = firstId + i;
    list.push_back({{"msgCategory", 1 + id % 5},
                    {"iD", "m" + std::to_string(id)},
                    {"uid", "u1"},
                    {"title", "订单消息"},
                    {"content", "您的订单已发货"},
                    {"time", 1767000000 + id},
                    {"parmeters", "{}"},
                    {"pushid", "p" + std::to_string(id)}});
  }
  return list;
}

void insertMessages(BenchApp& app, long long count, long long firstId) {
  CoreDataManager::shareManager()->insertMessagesWithDictArray(platform::Value(messages(count, firstId)));
  app.settle();
}

void BM_MessageCategoryItems(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  for (auto _ : state) {
    std::size_t items = 0;
    CoreDataManager::shareManager()->getAllCategoryMessageItemsWithUid(
        std::string("u1"), [&](auto, std::vector<std::shared_ptr<MessageItem>> list) { items = list.size(); });
    benchmark::DoNotOptimize(items);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MessageCategoryItems)->Apply(growth);

// Every message of one category: a fifth of the store, so it grows with the store by nature.
void BM_MessagesOfCategory(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  for (auto _ : state) {
    std::size_t read = 0;
    CoreDataManager::shareManager()->getMessagesWithCategory(1, std::nullopt,
                                                             [&](auto, CoreDataManager::Messages list) { read = list.size(); });
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MessagesOfCategory)->Apply(growth);

// 100 new messages into a store of N.
void BM_Insert100Messages(benchmark::State& state) {
  BenchApp app;
  insertMessages(app, state.range(0), 0);
  long long next = state.range(0);
  for (auto _ : state) {
    insertMessages(app, 100, next);
    next += 100;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Insert100Messages)->Apply(growth);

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
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MessageBatchInsert)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity();

// --- Settings

// Five settings changed in one turn and written at its end.
void BM_UserDefaultsFiveChanges(benchmark::State& state) {
  BenchApp app;
  auto defaults = platform::UserDefaults::standard();
  long long round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 5; ++i) defaults->setInteger(round, "setting" + std::to_string(i));
    app.settle();
  }
}
BENCHMARK(BM_UserDefaultsFiveChanges)->Unit(benchmark::kMicrosecond);

// --- Yardsticks

// SQLite's own: open a file of 10,000 rows, read one row by its key, close.
void BM_YardstickSqliteOpenAndQuery(benchmark::State& state) {
  BenchApp app;
  auto db = DBManger::shareDBManager();
  fill(10000, "insert into app_searchHistory (keyword) values (?)", [](long long i, auto& p) {
    p = {"k" + std::to_string(i)};
    return platform::sql::Params(p);
  });
  for (auto _ : state) {
    platform::sql::Database raw(DBManger::getDBPath());
    raw.open();
    auto rs = raw.executeQuery("SELECT keyword FROM app_searchHistory WHERE serial = ?", {5000});
    benchmark::DoNotOptimize(rs && rs->next());
  }
}
BENCHMARK(BM_YardstickSqliteOpenAndQuery)->Unit(benchmark::kMicrosecond);

// A 4 KiB write with fsync on the disk of the home folder.
void BM_YardstickFsync4K(benchmark::State& state) {
  BenchApp app;
  const auto path = (app.home() / "fsync.bin").string();
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  const std::string block(4096, 'x');
  for (auto _ : state) {
    benchmark::DoNotOptimize(::pwrite(fd, block.data(), block.size(), 0));
    ::fsync(fd);
  }
  ::close(fd);
}
BENCHMARK(BM_YardstickFsync4K)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorn::bench
