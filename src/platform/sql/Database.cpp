#include "platform/sql/Database.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/core/Home.h"

namespace platform::sql {

namespace {

std::string damageMarkPath(const std::string& path) { return path + "-damaged"; }

// What SQLite's answer (its extended code) and the system's error of the file operation behind it
// say of the disk.
DiskFault diskFaultOf(int extendedCode, int systemErrno) {
  const int primary = extendedCode & 0xFF;
  // The log's index grows by writes of SQLite's own: one that does not fit is a full disk.
  if (primary == SQLITE_FULL || extendedCode == SQLITE_IOERR_SHMSIZE) return DiskFault::full;
  if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN) return DiskFault::none;
  // A file (the log, its index) that cannot be made for want of a file entry is a full disk too.
  if (diskFaultOfErrno(systemErrno) == DiskFault::full) return DiskFault::full;
  return primary == SQLITE_IOERR ? DiskFault::failing : DiskFault::unopenable;
}

}  // namespace

// A prepared statement that its connection can end early: close() finalizes the statements of
// cursors still alive so that the connection really closes and releases its file locks.
struct ResultSet::Cursor {
  std::weak_ptr<Database::Impl> owner;
  sqlite3_stmt* statement = nullptr;
  std::string sql;  // the text it was prepared from, to hand it back to the connection's cache
  std::vector<std::string> columns;
  bool onRow = false;
  bool failed = false;

  ~Cursor() { finish(); }
  void finish();
};

struct Database::Impl {
  std::string path;
  sqlite3* db = nullptr;
  double busyTimeout = kDefaultBusyTimeout;
  std::string error;
  DiskFault fault = DiskFault::none;  // what the disk refused in the last failure
  // Open for reading alone: the disk had no room for the log's index (see Database::open), and
  // refused it so.
  bool withoutIndex = false;
  DiskFault indexFault = DiskFault::none;
  std::vector<std::weak_ptr<ResultSet::Cursor>> cursors;
  // Statements prepared once and kept, by their text: a statement in use is taken out and put
  // back when done, so two cursors of one text never share one.
  std::map<std::string, sqlite3_stmt*, std::less<>> idle;
  static constexpr std::size_t kMostIdle = 64;

  ~Impl() { finalizeIdle(); }

  void finalizeIdle() {
    for (auto& [sql, statement] : idle) sqlite3_finalize(statement);
    idle.clear();
  }

  // Hands a statement back for the next use of its text (or ends it when the text has one).
  void release(std::string_view sql, sqlite3_stmt* statement) {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!db || idle.size() >= kMostIdle || idle.count(sql)) {
      sqlite3_finalize(statement);
      return;
    }
    idle.emplace(std::string(sql), statement);
  }

  // Opens the file (by its path, or by `uri` when given) with SQLite's open flags; false (with
  // SQLite's message) when it cannot.
  bool openWith(int flags, const std::string& uri = "") {
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(uri.empty() ? path.c_str() : uri.c_str(), &opened, flags, nullptr);
    if (rc != SQLITE_OK) {
      if (opened) fail(sqlite3_errmsg(opened), sqlite3_extended_errcode(opened), sqlite3_system_errno(opened));
      else fail(sqlite3_errstr(rc), rc);
      sqlite3_close_v2(opened);
      return false;
    }
    db = opened;
    applyBusyTimeout();
    succeed();
    return true;
  }

  void fail(std::string message, int code = SQLITE_ERROR, int systemErrno = 0) {
    error = std::move(message);
    fault = diskFaultOf(code, systemErrno);
    // A write to a file open for reading alone is refused as the disk refused its index.
    if (withoutIndex && (code & 0xFF) == SQLITE_READONLY) {
      error = "the disk did not let the log's index be made, the file is open for reading alone (" + error + ")";
      fault = indexFault;
    }
  }
  void failFromDb() {
    if (!db) {
      fail("the database is not open", SQLITE_MISUSE);
      return;
    }
    fail(sqlite3_errmsg(db), sqlite3_extended_errcode(db), sqlite3_system_errno(db));
    noteDamage(sqlite3_errcode(db));
  }

  // SQLite's answer `code` (extended or not) to a call: one that says the file is damaged is
  // remembered, and marked beside the file once when the owner asked for it.
  bool damaged = false;
  bool markDamage = false;
  bool marked = false;
  void noteDamage(int code) {
    const int primary = code & 0xFF;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) return;
    damaged = true;
    if (!markDamage || marked) return;
    marked = true;
    writeFileAtomically(damageMarkPath(path), error);
  }
  void succeed() {
    error.clear();
    fault = DiskFault::none;
  }

  void applyBusyTimeout() {
    if (db) sqlite3_busy_timeout(db, static_cast<int>(std::lround(std::max(0.0, busyTimeout) * 1000)));
  }

  // Prepares exactly one statement and binds the values. Null (with the error kept) on failure.
  sqlite3_stmt* prepare(std::string_view sql, Params params) {
    if (!db) {
      fail("the database is not open");
      return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    if (auto kept = idle.find(sql); kept != idle.end()) {
      statement = kept->second;
      idle.erase(kept);
      return bindAll(statement, sql, params);
    }
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK) {
      failFromDb();
      sqlite3_finalize(statement);
      return nullptr;
    }
    if (!statement) {
      fail("no statement in the SQL text");
      return nullptr;
    }
    // Only one statement per call: what follows it may be spaces, ";" or comments, nothing else.
    const std::size_t used = static_cast<std::size_t>(tail - sql.data());
    if (used < sql.size()) {
      sqlite3_stmt* next = nullptr;
      const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(sql.size() - used), &next, nullptr);
      const bool more = rc != SQLITE_OK || next != nullptr;
      sqlite3_finalize(next);
      if (more) {
        sqlite3_finalize(statement);
        fail("more than one statement in the SQL text");
        return nullptr;
      }
    }
    return bindAll(statement, sql, params);
  }

  // Binds the values to a prepared statement; on failure ends it and returns null.
  sqlite3_stmt* bindAll(sqlite3_stmt* statement, std::string_view sql, Params params) {
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(params.size())) {
      release(sql, statement);
      fail("the statement takes " + std::to_string(expected) + " values, " + std::to_string(params.size()) +
           " were given");
      return nullptr;
    }
    for (int i = 0; i < expected; ++i) {
      if (!bind(statement, i + 1, params[static_cast<std::size_t>(i)])) {
        failFromDb();
        release(sql, statement);
        return nullptr;
      }
    }
    return statement;
  }

  static bool bind(sqlite3_stmt* statement, int index, const Param& param) {
    struct Binder {
      sqlite3_stmt* statement;
      int index;
      int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
      int operator()(std::int64_t value) const { return sqlite3_bind_int64(statement, index, value); }
      int operator()(double value) const { return sqlite3_bind_double(statement, index, value); }
      int operator()(const std::string& text) const {
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
      int operator()(const Blob& blob) const {
        // A null pointer would bind NULL; an empty blob stays an empty blob.
        if (blob.bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(statement, index, blob.bytes.data(), blob.bytes.size(), SQLITE_TRANSIENT);
      }
    };
    return std::visit(Binder{statement, index}, param.value()) == SQLITE_OK;
  }

  void closeCursors() {
    for (auto& weak : cursors) {
      if (auto cursor = weak.lock()) cursor->finish();
    }
    cursors.clear();
    finalizeIdle();
  }
};

void ResultSet::Cursor::finish() {
  if (statement) {
    if (auto connection = owner.lock()) connection->release(sql, statement);
    else sqlite3_finalize(statement);
  }
  statement = nullptr;
  onRow = false;
}

Database::Database(std::string path) : impl_(std::make_shared<Impl>()) { impl_->path = std::move(path); }

Database::~Database() { close(); }

const std::string& Database::databasePath() const { return impl_->path; }

namespace {

bool isPlainPath(const std::string& path) { return !path.empty() && path != ":memory:" && !path.starts_with("file:"); }

// Whether the file's header has SQLite read it through a write-ahead log.
bool readThroughLog(const std::string& path) {
  unsigned char header[20] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(reinterpret_cast<char*>(header), sizeof header) &&
         std::memcmp(header, "SQLite format 3", 16) == 0 && header[19] == 2;
}

// Whether the log beside the file holds more than its 32-byte header: commits that may not be in
// the file itself yet (a run killed before its log was folded in).
bool logHoldsCommits(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path + "-wal", ec);
  return !ec && size > 32;
}

// The file as a URI SQLite opens, with the query given: the characters a URI gives a meaning of
// its own escaped, and an empty authority before an absolute path.
std::string fileUri(const std::string& path, std::string_view query) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  if (!query.empty()) uri += "?" + std::string(query);
  return uri;
}

// The first region of a log's index: SQLite maps none shorter.
constexpr std::uintmax_t kIndexRegion = 32768;

// Whether SQLite's answer to a first read says that the log or its index could not be made or
// mapped, rather than that the file itself could not be read.
bool indexRefused(int extendedCode) {
  const int primary = extendedCode & 0xFF;
  return primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || extendedCode == SQLITE_IOERR_SHMOPEN ||
         extendedCode == SQLITE_IOERR_SHMSIZE || extendedCode == SQLITE_IOERR_SHMMAP;
}

}  // namespace

bool Database::open() {
  if (impl_->db) return true;
  impl_->withoutIndex = false;
  // SQLite would make a new file open to every user of the machine (0644 less the umask); its
  // journal and log take the database's mode, so the database is made the owner's alone first.
  // What fails here, SQLite reports below.
  const std::string& path = impl_->path;
  if (isPlainPath(path)) platform::makePrivateFile(path);
  if (!impl_->openWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
  if (!isPlainPath(path) || !readThroughLog(path)) return true;
  // SQLite reads such a file through the log's index, which it makes beside it at the first read:
  // on a disk with less than its 32 KB left (or no file entry for it, or for the log) no row would
  // read. The first read tells; the stored rows are then read without the index.
  int refusal = SQLITE_OK;
  DiskFault fault = DiskFault::none;
  if (sqlite3_exec(impl_->db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
    refusal = sqlite3_extended_errcode(impl_->db);
    fault = diskFaultOf(refusal, sqlite3_system_errno(impl_->db));
  }
  if (fault == DiskFault::none || !indexRefused(refusal)) {
    impl_->succeed();  // any other failure shows again at the call that meets it
    return true;
  }
  sqlite3_close_v2(std::exchange(impl_->db, nullptr));
  // An index SQLite began and could not finish keeps the room it took: no connection uses one
  // shorter than its first region, so it goes, and the room with it.
  std::error_code ec;
  const auto begun = std::filesystem::file_size(path + "-shm", ec);
  if (!ec && begun < kIndexRegion) std::filesystem::remove(path + "-shm", ec);
  if (openWithoutIndex(false)) {
    impl_->withoutIndex = true;
    impl_->indexFault = fault;
    return true;
  }
  // The file does not read without it either: as before, each call tells what the disk refuses.
  return impl_->openWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Database::openReadOnly() {
  if (impl_->db) return true;
  impl_->withoutIndex = false;
  // A file in the rollback-journal mode, or one not opened by its path, needs no room: SQLite's
  // read-only connection writes nothing there.
  if (!isPlainPath(impl_->path) || !readThroughLog(impl_->path)) return impl_->openWith(SQLITE_OPEN_READONLY);
  return openWithoutIndex(true);
}

bool Database::openWithoutIndex(bool orReadOnly) {
  const std::string& path = impl_->path;
  // SQLite's read-only connection to a file in write-ahead-log mode maps the log's index, the
  // "-shm" beside it, which it makes (32 KB) when there is none and grows by writing to it: on a
  // nearly full disk the read fails ("disk I/O error") before a row is read. Such a file is
  // opened so that nothing needs the disk's room:
  // - when the log holds no commit, the file alone holds every row, and SQLite reads it as
  //   immutable: no lock, no log, no index, nothing made beside it;
  // - when the log holds commits, they are read too, by a connection in exclusive locking mode,
  //   which keeps the log's index in its own memory (SQLite then never maps the "-shm"). That
  //   takes a connection that may write; it is kept from it: query_only, and no checkpoint when it
  //   closes (which would fold the log into the file). SQLite leaves the log as it found it.
  if (!logHoldsCommits(path))
    return impl_->openWith(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fileUri(path, "immutable=1"));
  if (!impl_->openWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, fileUri(path, ""))) return false;
  int noCheckpoint = 0;
  const bool keptFromWriting =
      sqlite3_db_readonly(impl_->db, "main") == 0 &&
      sqlite3_db_config(impl_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &noCheckpoint) == SQLITE_OK &&
      noCheckpoint == 1 && executeUpdate("PRAGMA locking_mode = EXCLUSIVE") && executeUpdate("PRAGMA query_only = ON");
  if (keptFromWriting) return true;
  sqlite3_close_v2(std::exchange(impl_->db, nullptr));
  // A file the system lets this process read alone: SQLite's own read-only connection, which
  // needs the index.
  return orReadOnly && impl_->openWith(SQLITE_OPEN_READONLY);
}

bool Database::close() {
  if (!impl_->db) return true;
  impl_->closeCursors();
  if (sqlite3_close_v2(impl_->db) != SQLITE_OK) {
    impl_->failFromDb();
    return false;
  }
  impl_->db = nullptr;
  impl_->succeed();
  return true;
}

bool Database::isOpen() const { return impl_->db != nullptr; }

bool Database::readsWithoutIndex() const { return impl_->db && impl_->withoutIndex; }

bool Database::useWriteAheadLogging() {
  auto rs = executeQuery("PRAGMA journal_mode=WAL");
  if (!rs || !rs->next()) return false;
  const bool wal = rs->text(0).value_or("") == "wal";
  rs->close();
  return wal && executeUpdate("PRAGMA synchronous=NORMAL");
}

namespace {

// Whether one of SQLite's checks (its first finding only) says "ok".
bool checkSaysOk(Database& db, const char* check) {
  auto rs = db.executeQuery(std::string("PRAGMA ") + check + "(1)");
  if (!rs || !rs->next()) return false;
  const bool whole = rs->text(0).value_or("") == "ok";
  rs->close();
  return whole && !rs->failed();
}

}  // namespace

bool Database::passesQuickCheck() { return checkSaysOk(*this, "quick_check"); }

bool Database::passesIntegrityCheck() { return checkSaysOk(*this, "integrity_check"); }

namespace {

std::uint32_t bigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// What SQLite's 100-byte file header says of the file: the reason it cannot be whole, or none.
std::optional<std::string> headerFault(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return std::nullopt;  // not made yet, or empty: SQLite starts it afresh
  unsigned char header[100] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return "the file is shorter than its header";
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return "the file has no SQLite header";
  std::uint32_t pageSize = bigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "the header's page size is wrong";
  // The page count holds when the header's change counter matches the one it was written with.
  const std::uint32_t pages = bigEndian(header + 28, 4);
  const bool countHolds = pages > 0 && bigEndian(header + 92, 4) == bigEndian(header + 24, 4);
  // A checkpoint cut short writes the first page before the pages it counts; its log, still
  // there, gives them back when the file is opened.
  const auto log = std::filesystem::file_size(path + "-wal", ec);
  const bool logHoldsPages = !ec && log > 0;
  if (countHolds && !logHoldsPages && size < static_cast<std::uintmax_t>(pages) * pageSize)
    return "the file is shorter than its pages";
  return std::nullopt;
}

}  // namespace

bool Database::passesStructureCheck(std::span<const std::string> tables) {
  if (auto fault = headerFault(impl_->path)) {
    impl_->fail(*fault);
    return false;
  }
  auto schema = executeQuery("SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!schema) return false;
  std::vector<std::string> present;
  while (schema->next())
    if (auto name = schema->text(0)) present.push_back(*name);
  if (schema->failed()) return false;
  schema->close();
  for (const std::string& table : tables) {
    if (std::find(present.begin(), present.end(), table) == present.end()) continue;
    // A name of the caller's own schema, quoted as an identifier (names cannot be bound).
    std::string quoted = "\"";
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    auto rows = executeQuery("SELECT * FROM " + quoted + " LIMIT 1");
    if (!rows) return false;
    rows->next();
    const bool failed = rows->failed();
    rows->close();
    if (failed) return false;  // the cursor kept SQLite's message
  }
  impl_->succeed();
  return true;
}

void Database::markWhenDamaged() { impl_->markDamage = true; }

bool Database::foundDamaged() const { return impl_->damaged; }

std::optional<std::string> Database::damageMarkOf(const std::string& path) {
  std::string message;
  if (!readFile(damageMarkPath(path), message)) return std::nullopt;
  return message;
}

void Database::removeDamageMark(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(damageMarkPath(path), ec);
}

Database::Mending Database::mendMarkedFile(const std::string& path) {
  if (!damageMarkOf(path)) return Mending::unmarked;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    removeDamageMark(path);
    return Mending::unmarked;
  }
  Database db(path);
  if (!db.open()) return Mending::damaged;
  Mending found = Mending::damaged;
  if (db.passesIntegrityCheck()) {
    found = Mending::sound;
  } else if (db.executeUpdate("REINDEX") && db.passesIntegrityCheck()) {
    found = Mending::mended;
  }
  db.close();
  if (found != Mending::damaged) removeDamageMark(path);
  return found;
}

void Database::setBusyTimeout(double seconds) {
  impl_->busyTimeout = seconds;
  impl_->applyBusyTimeout();
}

double Database::busyTimeout() const { return impl_->busyTimeout; }

bool Database::executeUpdate(std::string_view sql, Params params) {
  sqlite3_stmt* statement = impl_->prepare(sql, params);
  if (!statement) return false;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  // The message must be read before resetting, which clears it.
  if (rc != SQLITE_DONE) impl_->failFromDb();
  impl_->release(sql, statement);
  if (rc != SQLITE_DONE) return false;
  impl_->succeed();
  return true;
}

bool Database::executeUpdate(std::string_view sql, std::initializer_list<Param> params) {
  return executeUpdate(sql, Params(params.begin(), params.size()));
}

std::optional<ResultSet> Database::executeQuery(std::string_view sql, Params params) {
  sqlite3_stmt* statement = impl_->prepare(sql, params);
  if (!statement) return std::nullopt;
  auto cursor = std::make_shared<ResultSet::Cursor>();
  cursor->owner = impl_;
  cursor->statement = statement;
  cursor->sql = std::string(sql);
  const int count = sqlite3_column_count(statement);
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    cursor->columns.emplace_back(name ? name : "");
  }
  std::erase_if(impl_->cursors, [](const auto& weak) { return weak.expired(); });
  impl_->cursors.push_back(cursor);
  impl_->succeed();
  return ResultSet(std::move(cursor));
}

std::optional<ResultSet> Database::executeQuery(std::string_view sql, std::initializer_list<Param> params) {
  return executeQuery(sql, Params(params.begin(), params.size()));
}

bool Database::beginExclusiveTransaction() {
  // Room may have come back since the file was opened for reading alone: a write tries the
  // ordinary opening first (which a cursor still reading would lose its place to).
  const auto reading = [this] {
    return std::any_of(impl_->cursors.begin(), impl_->cursors.end(), [](const auto& weak) {
      auto cursor = weak.lock();
      return cursor && cursor->statement;
    });
  };
  if (readsWithoutIndex() && !reading() && close()) open();
  return executeUpdate("BEGIN EXCLUSIVE TRANSACTION");
}

bool Database::commit() { return executeUpdate("COMMIT TRANSACTION"); }

bool Database::rollback() { return executeUpdate("ROLLBACK TRANSACTION"); }

bool Database::inTransaction() const { return impl_->db && !sqlite3_get_autocommit(impl_->db); }

const std::string& Database::lastErrorMessage() const { return impl_->error; }

bool Database::hadError() const { return !impl_->error.empty(); }

bool Database::failedOnTheDisk() const { return impl_->fault != DiskFault::none; }

DiskFault Database::diskFault() const { return impl_->fault; }

std::int64_t Database::lastInsertRowId() const { return impl_->db ? sqlite3_last_insert_rowid(impl_->db) : 0; }

std::int64_t Database::changes() const { return impl_->db ? sqlite3_changes64(impl_->db) : 0; }

// --- ResultSet ---

ResultSet::ResultSet(std::shared_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
ResultSet::~ResultSet() = default;

bool ResultSet::next() {
  if (!cursor_ || !cursor_->statement) return false;
  const int rc = sqlite3_step(cursor_->statement);
  if (rc == SQLITE_ROW) {
    cursor_->onRow = true;
    return true;
  }
  if (rc != SQLITE_DONE) {
    cursor_->failed = true;
    if (auto owner = cursor_->owner.lock()) owner->failFromDb();
  }
  cursor_->finish();
  return false;
}

bool ResultSet::failed() const { return cursor_ && cursor_->failed; }

void ResultSet::close() {
  if (cursor_) cursor_->finish();
}

int ResultSet::columnCount() const { return cursor_ ? static_cast<int>(cursor_->columns.size()) : 0; }

std::string ResultSet::columnName(int index) const {
  if (index < 0 || index >= columnCount()) return {};
  return cursor_->columns[static_cast<std::size_t>(index)];
}

int ResultSet::columnIndex(std::string_view name) const {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int i = 0; i < columnCount(); ++i) {
    const std::string& column = cursor_->columns[static_cast<std::size_t>(i)];
    if (column.size() == name.size() &&
        std::equal(column.begin(), column.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
      return i;
    }
  }
  return -1;
}

namespace {

// The statement positioned on a row with a valid column, or null.
sqlite3_stmt* rowStatement(const std::shared_ptr<ResultSet::Cursor>& cursor, int index) {
  if (!cursor || !cursor->statement || !cursor->onRow) return nullptr;
  if (index < 0 || index >= static_cast<int>(cursor->columns.size())) return nullptr;
  return cursor->statement;
}

}  // namespace

bool ResultSet::isNull(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  return !statement || sqlite3_column_type(statement, index) == SQLITE_NULL;
}

bool ResultSet::isNull(std::string_view name) const { return isNull(columnIndex(name)); }

std::optional<std::string> ResultSet::text(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  if (!statement || sqlite3_column_type(statement, index) == SQLITE_NULL) return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  const int length = sqlite3_column_bytes(statement, index);
  return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

std::optional<std::string> ResultSet::text(std::string_view name) const { return text(columnIndex(name)); }

std::int64_t ResultSet::integer(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  return statement ? sqlite3_column_int64(statement, index) : 0;
}

std::int64_t ResultSet::integer(std::string_view name) const { return integer(columnIndex(name)); }

double ResultSet::real(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  return statement ? sqlite3_column_double(statement, index) : 0.0;
}

double ResultSet::real(std::string_view name) const { return real(columnIndex(name)); }

std::optional<std::string> ResultSet::blob(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  if (!statement || sqlite3_column_type(statement, index) == SQLITE_NULL) return std::nullopt;
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
  const int length = sqlite3_column_bytes(statement, index);
  return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

std::optional<std::string> ResultSet::blob(std::string_view name) const { return blob(columnIndex(name)); }

Param ResultSet::value(int index) const {
  sqlite3_stmt* statement = rowStatement(cursor_, index);
  if (!statement) return Param();
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return Param(static_cast<std::int64_t>(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
      return Param(sqlite3_column_double(statement, index));
    case SQLITE_TEXT:
      return Param(*text(index));
    case SQLITE_BLOB:
      return Param(Blob{*blob(index)});
    default:
      return Param();
  }
}

nlohmann::json ResultSet::row() const {
  nlohmann::json row = nlohmann::json::object();
  for (int i = 0; i < columnCount(); ++i) {
    sqlite3_stmt* statement = rowStatement(cursor_, i);
    if (!statement) break;
    const std::string& name = cursor_->columns[static_cast<std::size_t>(i)];
    switch (sqlite3_column_type(statement, i)) {
      case SQLITE_INTEGER:
        row[name] = sqlite3_column_int64(statement, i);
        break;
      case SQLITE_FLOAT:
        row[name] = sqlite3_column_double(statement, i);
        break;
      case SQLITE_TEXT:
        row[name] = *text(i);
        break;
      case SQLITE_BLOB: {
        const std::string bytes = *blob(i);
        row[name] = nlohmann::json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        break;
      }
      default:
        break;  // NULL: left out
    }
  }
  return row;
}

}  // namespace platform::sql
