#include "store/DBMangerFrame.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "store/StorageFullNotice.h"

namespace vorn::dbframe {

namespace {

// Every call of the process on the database file goes through here, so that calls from the main
// thread and from background queues wait for each other instead of failing on the file lock.
std::mutex& fileMutex() {
  static std::mutex mutex;
  return mutex;
}

// The open connections by file; dropped (and so closed) when the process is reset.
struct Connections {
  std::map<std::string, std::unique_ptr<Database>> byPath;
};

// The file's connection, opened when needed; null when the file cannot be opened (`refused`, if
// given, gets what the disk refused of the opening). Called with the file mutex held.
Database* connection(const std::string& path, platform::DiskFault* refused = nullptr) {
  auto open = platform::sharedInstance<Connections>();
  auto& kept = open->byPath[path];
  if (kept && kept->isOpen()) return kept.get();
  auto db = std::make_unique<Database>(path);
  if (!db->open()) {
    if (refused) *refused = db->diskFault();
    open->byPath.erase(path);
    return nullptr;
  }
  // Damage that only a later read or write meets (an index, a table's inner pages) is marked, so
  // that the next launch sets the file aside instead of failing that call at every start.
  db->markWhenDamaged();
  db->useWriteAheadLogging();
  kept = std::move(db);
  return kept.get();
}

// What each file must take before its next transaction (holdWritesUntil); dropped when the
// process is reset.
struct HeldWrites {
  std::mutex mutex;
  std::condition_variable done;
  std::map<std::string, std::function<bool()>> byPath;
  std::thread::id running;  // the thread running one of them, whose own transactions go through
};

// Runs what the file waits for, once, before a transaction; false while it is not done.
bool takeWhatWaits(const std::string& path) {
  auto held = platform::sharedInstance<HeldWrites>();
  std::unique_lock lock(held->mutex);
  if (held->running == std::this_thread::get_id()) return true;
  held->done.wait(lock, [&] { return held->running == std::thread::id{}; });
  auto it = held->byPath.find(path);
  if (it == held->byPath.end()) return true;
  const auto first = it->second;
  held->running = std::this_thread::get_id();
  lock.unlock();
  const bool taken = first();
  lock.lock();
  held->running = std::thread::id{};
  if (taken) held->byPath.erase(path);
  held->done.notify_all();
  return taken;
}

}  // namespace

void holdWritesUntil(const std::string& path, std::function<bool()> first) {
  auto held = platform::sharedInstance<HeldWrites>();
  std::lock_guard lock(held->mutex);
  if (first) held->byPath[path] = std::move(first);
  else held->byPath.erase(path);
}

void closeFile(const std::string& path) {
  std::lock_guard lock(fileMutex());
  platform::sharedInstance<Connections>()->byPath.erase(path);
}

Param param(const platform::Value& value) {
  if (value.isNilOrNull()) return Param();
  if (value.isString()) return Param(value.stringValue());
  if (value.isBool()) return Param(value.boolValue() ? 1 : 0);
  if (value.isInteger()) return Param(value.intValue());
  if (value.isNumber()) return Param(value.doubleValue());
  return Param(value.jsonText());
}

Param param(const std::optional<std::string>& text) { return text ? Param(*text) : Param(); }

Param textParam(const platform::Value& value) { return value.isNilOrNull() ? Param() : Param(value.stringValue()); }

bool inTransaction(const std::string& path, const std::function<bool(Database& db)>& work, std::string* error) {
  const auto failed = [error](std::string why, platform::DiskFault fault) {
    // What the disk refused is not kept: the user is told what it refused.
    StorageFullNotice::diskRefused(fault);
    if (error) *error = std::move(why);
    return false;
  };
  // What waits tells the user what the disk refused of it.
  if (!takeWhatWaits(path)) return failed("what the file waits for could not be written first", platform::DiskFault::none);
  std::lock_guard lock(fileMutex());
  platform::DiskFault unopened = platform::DiskFault::none;
  Database* db = connection(path, &unopened);
  if (!db) return failed("the file cannot be opened", unopened);
  if (!db->beginExclusiveTransaction()) return failed(db->lastErrorMessage(), db->diskFault());
  bool finished = false;
  try {
    finished = work(*db);
  } catch (...) {
    db->rollback();
    throw;
  }
  // The message of the statement that failed, before a roll-back clears it.
  const std::string why = db->lastErrorMessage();
  const platform::DiskFault fault = db->diskFault();
  if (!db->inTransaction()) return failed(why.empty() ? "the transaction ended inside its work" : why, fault);
  if (!finished) {
    db->rollback();
    return failed(why, fault);
  }
  if (db->commit()) return true;
  const std::string commitError = db->lastErrorMessage();
  const platform::DiskFault commitFault = db->diskFault();
  db->rollback();
  return failed(commitError, commitFault);
}

bool direct(const std::string& path, const std::function<void(Database& db)>& work, platform::DiskFault* refused) {
  std::lock_guard lock(fileMutex());
  Database* db = connection(path, refused);
  if (!db) return false;
  work(*db);
  return true;
}

std::optional<std::vector<platform::Json>> queryRows(Database& db, std::string_view sql,
                                                     std::initializer_list<Param> params) {
  return queryRows(db, sql, platform::sql::Params(params.begin(), params.size()));
}

std::optional<std::vector<platform::Json>> queryRows(Database& db, std::string_view sql, platform::sql::Params params) {
  auto rs = db.executeQuery(sql, params);
  if (!rs) return std::nullopt;
  std::vector<platform::Json> rows;
  while (rs->next()) rows.push_back(rs->row());
  if (rs->failed()) return std::nullopt;
  return rows;
}

std::optional<std::int64_t> queryInteger(Database& db, std::string_view sql, std::initializer_list<Param> params) {
  auto rs = db.executeQuery(sql, params);
  if (!rs || !rs->next()) return std::nullopt;
  const auto value = rs->integer(0);
  rs->close();
  return value;
}

std::optional<bool> queryFindsRow(Database& db, std::string_view sql, std::initializer_list<Param> params) {
  auto rs = db.executeQuery(sql, params);
  if (!rs) return std::nullopt;
  const bool found = rs->next();
  if (!found && rs->failed()) return std::nullopt;
  rs->close();
  return found;
}

bool readRows(Database& db, std::vector<platform::Json>& rows, std::string_view sql,
              std::initializer_list<Param> params) {
  return readRows(db, rows, sql, platform::sql::Params(params.begin(), params.size()));
}

bool readRows(Database& db, std::vector<platform::Json>& rows, std::string_view sql, platform::sql::Params params) {
  auto read = queryRows(db, sql, params);
  if (!read) return false;
  rows = std::move(*read);
  return true;
}

void answer(bool ok, const std::function<void()>& success, const std::function<void()>& failed) {
  if (ok) {
    if (success) success();
  } else if (failed) {
    failed();
  }
}

}  // namespace vorn::dbframe
