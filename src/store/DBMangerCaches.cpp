// DBManger: game list, order list and footprint caches.

#include <array>
#include <map>
#include <mutex>
#include <string_view>

#include "foundation/StringMD5.h"
#include "foundation/records/RecordLists.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"
#include "store/DBMangerFrame.h"

namespace vorn {

namespace {

using dbframe::Database;
using dbframe::param;

constexpr const char* kGameListNewVersion = "Game_ListNewVersions";
constexpr const char* kFootprintDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr int kFootprintCap = 20;

struct GameEntry {
  std::string id;
  platform::Value name;
  std::string kinds;
};

// The entries the cache can hold: dictionaries with a game id and at least one kind of goods.
std::vector<GameEntry> cacheableGames(const platform::Value& list) {
  std::vector<GameEntry> games;
  list.forEachElement([&](const platform::Value& item) {
    if (!item.isObject()) return;
    const auto gameId = item["GameId"];
    const auto kinds = item["basicType"];
    if (gameId.isNilOrNull() || kinds.isNilOrNull() || kinds.stringValue().empty()) return;
    games.push_back(GameEntry{gameId.stringValue(), item["GameName"], kinds.stringValue()});
  });
  return games;
}

// "1,5," gives "1", "5" and "".
std::vector<std::string> splitKinds(std::string_view kinds) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = kinds.find(',', start);
    parts.emplace_back(kinds.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

bool insertKinds(Database& db, const GameEntry& game) {
  for (const auto& kind : splitKinds(game.kinds)) {
    if (!db.executeUpdate("insert into app_basicType_gameList (Id,Name,BasicType) values (?,?,?)",
                          {game.id, param(game.name), kind})) {
      return false;
    }
  }
  return true;
}

platform::Value footprints(const std::vector<platform::Json>& rows, bool withDate) {
  platform::Json list = platform::Json::array();
  platform::DateFormatter formatter(kFootprintDateFormat);
  for (const auto& row : rows) {
    platform::Json item = platform::Json::object();
    if (auto it = row.find("Content"); it != row.end()) item["Content"] = *it;
    if (auto it = row.find("CategoryID"); it != row.end()) item["CategoryId"] = platform::Value(*it).intValue();
    if (withDate) {
      auto it = row.find("creatDate");
      if (it != row.end() && it->is_string()) {
        if (auto date = formatter.dateFromString(it->get<std::string>())) {
          item["CreatDate"] = platform::PropertyList::dateJson(*date);
        }
      }
    }
    list.push_back(std::move(item));
  }
  return platform::Value(std::move(list));
}

// One row of the game list as cached: the game's id, its name and its kinds of goods (the
// list's BasicTypeSum, or the one BasicType of a row of a kind); nil where the column is NULL.
using GameRow = std::array<platform::Value, 3>;
using GameRows = std::shared_ptr<const std::vector<GameRow>>;

// The rows of a query of those three columns, as views of one tree; none when it failed.
GameRows readGameRows(Database& db, std::string_view sql, std::initializer_list<dbframe::Param> params) {
  auto read = dbframe::queryRows(db, sql, params);
  if (!read) return nullptr;
  platform::Json table = platform::Json::array();
  for (auto& row : *read) {
    platform::Json cells = platform::Json::array();
    for (const char* column : {"Id", "Name", "Kinds"}) {
      auto it = row.find(column);
      cells.push_back(it == row.end() ? platform::Json() : std::move(*it));
    }
    table.push_back(std::move(cells));
  }
  const platform::Value tree(std::move(table));
  auto rows = std::make_shared<std::vector<GameRow>>();
  rows->reserve(tree.count());
  for (std::size_t i = 0; i < tree.count(); ++i) {
    const platform::Value cells = tree[i];
    GameRow row;
    for (std::size_t k = 0; k < row.size(); ++k)
      if (!cells[k].isNull()) row[k] = cells[k];
    rows->push_back(std::move(row));
  }
  return rows;
}

// Records of the rows, each a record of its own (what a caller changes in one stays its own),
// made in one allocation for all of them rather than one apiece.
DBManger::GameListRecords gameRecords(const GameRows& rows, platform::Value SearchResultTermModel::*kinds) {
  DBManger::GameListRecords records;
  if (!rows) return records;
  auto block = std::make_shared<std::vector<SearchResultTermModel>>(rows->size());
  records.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    SearchResultTermModel& record = (*block)[i];
    const GameRow& row = (*rows)[i];
    record.Id = row[0];
    record.Name = row[1];
    record.*kinds = row[2];
    records.emplace_back(block, &record);
  }
  return records;
}

}  // namespace

// The rows last read of the whole list and of each kind asked for. Kept while no other
// connection changed the file (SQLite's data_version) and this one did not write the list.
struct DBManger::GameListCache {
  std::mutex mutex;
  std::optional<std::int64_t> dataVersion;
  GameRows all;
  std::map<std::string, GameRows> ofKind;
};

std::shared_ptr<DBManger::GameListCache> DBManger::makeGameListCache() { return std::make_shared<GameListCache>(); }

void DBManger::forgetGameList() {
  std::lock_guard lock(gameListCache_->mutex);
  gameListCache_->dataVersion.reset();
  gameListCache_->all = nullptr;
  gameListCache_->ofKind.clear();
}

namespace {

// The cached rows of `slot`, or the query's rows read now (and kept when the file could say
// whether it changed); none when the read failed. Runs under the cache's lock, so that a write of
// the list, which empties the cache after its commit, never leaves rows read before it.
template <class Cache>
GameRows cachedGameRows(Cache& cache, GameRows& slot, const std::string& path, std::string_view sql,
                        std::initializer_list<dbframe::Param> params) {
  std::optional<std::int64_t> version;
  GameRows rows;
  const bool ok = dbframe::inTransaction(path, [&](Database& db) {
    version = dbframe::queryInteger(db, "PRAGMA data_version");
    if (version != cache.dataVersion) {
      // Emptied in place: `slot` may be one of them.
      cache.all = nullptr;
      for (auto& [kind, kept] : cache.ofKind) kept = nullptr;
      cache.dataVersion = version;
    }
    if (slot) return true;
    rows = readGameRows(db, sql, params);
    return rows != nullptr;
  });
  if (!ok) return nullptr;
  if (!rows) return slot;
  if (version) slot = rows;
  return rows;
}

}  // namespace

// --- Game list

void DBManger::cacheGameList(const platform::Value& list) {
  // A list, even one without any game that has kinds, is the server's whole list of its version:
  // the games it withdrew go and the version becomes current. Anything else is no list at all.
  if (!list.isArray()) return;
  const auto games = cacheableGames(list);
  const bool committed = dbframe::inTransaction(db_Path, [&](Database& db) {
    if (!db.executeUpdate("delete from app_gameList") || !db.executeUpdate("delete from app_basicType_gameList")) {
      return false;
    }
    for (const auto& game : games) {
      const auto found = dbframe::queryFindsRow(db, "SELECT * FROM app_gameList WHERE Id = ?", {game.id});
      if (!found) return false;
      if (*found) {
        // The same game came earlier in the list: the later entry wins.
        if (!db.executeUpdate("DELETE FROM app_basicType_gameList WHERE Id = ?", {game.id}) || !insertKinds(db, game) ||
            !db.executeUpdate("UPDATE app_gameList SET Name = ?, BasicTypeSum = ? WHERE Id = ?",
                              {param(game.name), game.kinds, game.id})) {
          return false;
        }
      } else if (!insertKinds(db, game) ||
                 !db.executeUpdate("insert into app_gameList (Id,Name,BasicTypeSum) values (?,?,?)",
                                   {game.id, param(game.name), game.kinds})) {
        return false;
      }
    }
    return true;
  });
  forgetGameList();
  if (committed) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setObject(defaults->objectForKey(kGameListNewVersion), DBManger::kGameListLocalVersionKey);
  }
}

long long DBManger::gameListCount() {
  {
    std::lock_guard lock(gameListCache_->mutex);
    if (gameListCache_->all) {
      std::optional<std::int64_t> version;
      dbframe::direct(db_Path, [&](Database& db) { version = dbframe::queryInteger(db, "PRAGMA data_version"); });
      if (version && version == gameListCache_->dataVersion) return static_cast<long long>(gameListCache_->all->size());
    }
  }
  long long count = 0;
  dbframe::direct(db_Path, [&](Database& db) {
    count = dbframe::queryInteger(db, "SELECT count(*) FROM app_gameList").value_or(0);
  });
  return count;
}

void DBManger::getGameListWithBasicType(const platform::Value& basicType, std::function<void(GameListRecords)> success,
                                        std::function<void()> failed) {
  GameRows rows;
  {
    std::lock_guard lock(gameListCache_->mutex);
    // A nil or null kind asks for rows whose kind is NULL: none, and nothing to keep.
    GameRows none;
    GameRows& slot = basicType.isNilOrNull() ? none : gameListCache_->ofKind[basicType.stringValue()];
    rows = cachedGameRows(*gameListCache_, slot, db_Path,
                          "SELECT Id, Name, BasicType AS Kinds FROM app_basicType_gameList WHERE BasicType = ?",
                          {dbframe::textParam(basicType)});
  }
  dbframe::answer(rows != nullptr, gameRecords(rows, &SearchResultTermModel::BasicType), success, failed);
}

void DBManger::getAllGameListData(std::function<void(GameListRecords)> success, std::function<void()> failed) {
  GameRows rows;
  {
    std::lock_guard lock(gameListCache_->mutex);
    rows = cachedGameRows(*gameListCache_, gameListCache_->all, db_Path,
                          "SELECT Id, Name, BasicTypeSum AS Kinds FROM app_gameList", {});
  }
  dbframe::answer(rows != nullptr, gameRecords(rows, &SearchResultTermModel::BasicTypeSum), success, failed);
}

void DBManger::getGameBasicTypeWithGameId(const platform::Value& gameId,
                                          std::function<void(std::vector<std::string>)> Success,
                                          std::function<void()> faile) {
  std::vector<std::string> kinds;
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    auto read = dbframe::queryRows(db, "SELECT BasicType FROM app_basicType_gameList WHERE Id = ?",
                                   {dbframe::textParam(gameId)});
    if (!read) return false;
    for (const auto& row : *read)
      kinds.push_back(platform::Value(row.value("BasicType", platform::Json())).stringValue());
    return true;
  });
  dbframe::answer(ok, std::move(kinds), Success, faile);
}

std::optional<std::string> DBManger::getBasicTypeSumWithGameId(const platform::Value& gameId) {
  std::optional<std::string> kinds;
  dbframe::direct(db_Path, [&](Database& db) {
    auto rows =
        dbframe::queryRows(db, "SELECT BasicTypeSum FROM app_gameList WHERE Id = ?", {dbframe::textParam(gameId)});
    if (!rows || rows->empty()) return;
    auto it = rows->front().find("BasicTypeSum");
    if (it != rows->front().end()) kinds = platform::Value(*it).stringValue();
  });
  return kinds;
}

// --- Order list

void DBManger::cacheOrderList(const OrderRecords& list, const std::optional<std::string>& userName,
                              long long orderType) {
  if (!userName || list.empty()) return;
  dbframe::inTransaction(db_Path, [&](Database& db) {
    if (!db.executeUpdate("delete from app_OrderList where UserName = ? AND OrderGroup= ? ", {*userName, orderType})) {
      return false;
    }
    for (const auto& order : list) {
      if (!order) continue;
      if (!db.executeUpdate(
              "insert into app_OrderList (Id,Name,RawSum,Quantity,OrderFlowStatus,GameId,AreaId,ServerId,GameName,"
              "AreaName,ServerName,BasicType,ServiceType,OrderFlowStatusValue,CardType,CancelUnPaidTime,PayStatus,"
              "OrderPayStatusValue,EnsureType,CreatedDate,UserName,OrderGroup) "
              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {param(order->Id),
               param(order->Name),
               param(order->RawSum),
               param(order->Quantity),
               param(order->OrderFlowStatus),
               param(order->GameId),
               param(order->AreaId),
               param(order->ServerId),
               param(order->GameName),
               param(order->AreaName),
               param(order->ServerName),
               param(order->BasicType),
               param(order->ServiceType),
               param(order->OrderFlowStatusValue),
               param(order->CardType),
               param(order->CancelUnPaidTime),
               param(order->PayStatus),
               param(order->OrderPayStatusValue),
               param(order->EnsureType),
               param(order->CreatedDate),
               *userName,
               orderType})) {
        return false;
      }
    }
    return true;
  });
}

void DBManger::getOrderListWithUserName(const std::optional<std::string>& userName, long long orderType,
                                        std::function<void(OrderRecords)> CallBack, std::function<void()> andFairluer) {
  std::vector<platform::Json> rows;
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    return dbframe::readRows(db, rows, "select * from app_OrderList where UserName = ? AND OrderGroup = ?",
                             {param(userName), orderType});
  });
  dbframe::answer(ok, recordsFromRows<OrderListDataModel>(rows), CallBack, andFairluer);
}

void DBManger::clearOrderListCacheWith(const std::optional<std::string>& userName, long long orderType) {
  dbframe::inTransaction(db_Path, [&](Database& db) {
    return db.executeUpdate("delete from app_OrderList where UserName = ? AND OrderGroup= ? ",
                            {param(userName), orderType});
  });
}

void DBManger::clearAllOrderListCache() {
  dbframe::inTransaction(db_Path, [](Database& db) { return db.executeUpdate("delete from app_OrderList"); });
}

// --- Footprints

void DBManger::cacheZujiWith(const platform::Value& dict, long long categoryId) {
  if (!dict.isObject()) return;
  // Keys come out sorted: the same offer always gives the same text, and so the same tag.
  const std::string content = dict.jsonText();
  const std::string tag = MD5Encryption(content);
  const std::string now = platform::DateFormatter(kFootprintDateFormat).stringFromDate(platform::Date::now());
  dbframe::inTransaction(db_Path, [&](Database& db) {
    const auto found = dbframe::queryFindsRow(db, "select * from app_ZuJiCacheList where uniTag = ?", {tag});
    if (!found) return false;
    if (*found) return true;  // the stored footprint keeps its date and place
    if (!db.executeUpdate("insert into app_ZuJiCacheList (CategoryID,Content,creatDate,uniTag) values (?,?,?,?)",
                          {categoryId, content, now, tag})) {
      return false;
    }
    const auto count = dbframe::queryInteger(db, "SELECT count(*) FROM app_ZuJiCacheList");
    if (!count) return false;
    if (*count <= kFootprintCap) return true;
    return db.executeUpdate(
        "delete from app_ZuJiCacheList where serial NOT IN "
        "(SELECT serial FROM app_ZuJiCacheList ORDER BY serial DESC LIMIT ?)",
        {kFootprintCap});
  });
}

void DBManger::getZujiListWithSuccessCallBack(std::function<void(platform::Value)> success,
                                              std::function<void()> FairluerCallBack) {
  std::vector<platform::Json> rows;
  dbframe::inTransaction(db_Path, [&](Database& db) {
    // Footprints of the same second keep their order of storing.
    return dbframe::readRows(db, rows,
                             "select * from app_ZuJiCacheList order by creatDate DESC, serial DESC limit 0,20");
  });
  if (success) success(footprints(rows, true));
}

void DBManger::getZujiListWithCategoryId(const std::vector<long long>& categoryIds,
                                         std::function<void(platform::Value)> successCallBack) {
  // Every category asked for (the goods detail's history asks for four): one bound value each.
  std::string placeholders;
  std::vector<platform::sql::Param> params;
  for (long long id : categoryIds) {
    placeholders += placeholders.empty() ? "?" : ",?";
    params.emplace_back(id);
  }
  std::vector<platform::Json> rows;
  if (!params.empty()) {
    dbframe::inTransaction(db_Path, [&](Database& db) {
      return dbframe::readRows(db, rows,
                               "select * from app_ZuJiCacheList where CategoryID in (" + placeholders +
                                   ") order by creatDate DESC, serial DESC limit 0,20",
                               params);
    });
  }
  if (successCallBack) successCallBack(footprints(rows, false));
}

void DBManger::deleteZujiWithTagContent(const std::string& content, std::function<void()> isSuccess,
                                        std::function<void()> failed) {
  const std::string tag = MD5Encryption(content);
  const bool ok = dbframe::inTransaction(
      db_Path, [&](Database& db) { return db.executeUpdate("delete from app_ZuJiCacheList where uniTag = ?", {tag}); });
  dbframe::answer(ok, isSuccess, failed);
}

void DBManger::clearAllZuji() {
  dbframe::inTransaction(db_Path, [](Database& db) { return db.executeUpdate("delete from app_ZuJiCacheList"); });
}

}  // namespace vorn
