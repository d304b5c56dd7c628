#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/DiskFault.h"

// A thin wrapper over SQLite: a connection, the cursor of a query, and a queue that runs work on
// one connection inside an exclusive transaction. Values always travel as bound parameters.
namespace platform::sql {

// Raw bytes bound as a BLOB (a plain std::string binds as TEXT).
struct Blob {
  std::string bytes;
};

// One value bound to a "?" of a statement: NULL, an integer, a real, a text or a blob.
class Param {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

  Param() = default;  // NULL
  Param(std::nullptr_t) {}                                                  // NOLINT
  Param(std::nullopt_t) {}                                                  // NOLINT
  Param(const char* text) { if (text) value_ = std::string(text); }         // NOLINT
  Param(std::string text) : value_(std::move(text)) {}                      // NOLINT
  Param(std::string_view text) : value_(std::string(text)) {}               // NOLINT
  Param(Blob blob) : value_(std::move(blob)) {}                             // NOLINT
  template <std::integral T>
  Param(T number) {                                                         // NOLINT
    // An unsigned number beyond the signed 64-bit range keeps its digits as text.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (number > static_cast<T>(INT64_MAX)) {
        value_ = std::to_string(number);
        return;
      }
    }
    value_ = static_cast<std::int64_t>(number);
  }
  template <std::floating_point T>
  Param(T number) : value_(static_cast<double>(number)) {}                  // NOLINT
  // An absent value binds as NULL.
  template <class T>
  Param(const std::optional<T>& value) {                                    // NOLINT
    if (value) *this = Param(*value);
  }

  const Storage& value() const { return value_; }
  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

 private:
  Storage value_;
};

using Params = std::span<const Param>;

class ResultSet;

// One connection to a database file. Use it from one thread at a time. Every call reports
// failure through its result and keeps SQLite's message in lastErrorMessage(). Statements are
// prepared once per text and kept for the next call of the same text.
class Database {
 public:
  static constexpr double kDefaultBusyTimeout = 2.0;

  explicit Database(std::string path);
  ~Database();  // closes
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& databasePath() const;

  // Opens (creating the file when missing) for reading and writing. True when already open. A file
  // in write-ahead-log mode whose log's index (the 32 KB "-shm" beside it) the disk cannot make, for
  // want of room or of a file entry, is opened for reading alone as openReadOnly opens one: its rows
  // still read, and every write is refused as the disk refused the index (failedOnTheDisk,
  // diskFault). Such a connection tries the ordinary opening again at each transaction it begins
  // with no cursor open, so that writes go through once the disk has room. The app is the only one
  // that opens its files: nothing else may write the file meanwhile.
  bool open();
  // Opens an existing file for reading alone, to look into one the app no longer uses (a
  // damaged one, set aside): nothing of the database is written, a missing file is not made, and
  // reading it needs no room on the disk (a file in write-ahead-log mode is read without the
  // shared index SQLite would make beside it). Nothing else may write the file meanwhile. True
  // when already open.
  bool openReadOnly();
  // Ends any cursors still open on this connection, then closes. True when closed.
  bool close();
  bool isOpen() const;
  // Whether open() found no room for the log's index and opened the file for reading alone.
  bool readsWithoutIndex() const;

  // Write-ahead logging with synchronous=NORMAL: a commit appends to the log without waiting
  // for the disk, checkpoints sync; a crash may lose the last commits but never damages the
  // file. Readers and one writer no longer block each other. True when the file took it.
  bool useWriteAheadLogging();
  // Whether SQLite's quick check finds the file whole; false also when the check cannot run.
  // It reads the whole file.
  bool passesQuickCheck();
  // Whether SQLite's integrity check finds the file whole: every page, and every index against
  // its table. It reads the whole file.
  bool passesIntegrityCheck();
  // Whether the file looks whole, read in a few pages whatever its size: SQLite's header (its
  // format and page size), a file as long as the header says (unless a write-ahead log still
  // holds pages for it), the schema, and the first page of each of `tables` that the schema
  // has. Damage deeper inside a table shows when that part is read. False also when the check
  // cannot run. A file not created yet passes.
  bool passesStructureCheck(std::span<const std::string> tables);

  // From now on, the first call that SQLite answers with "the file is damaged" (SQLITE_CORRUPT,
  // SQLITE_NOTADB: damage the launch's few pages did not show, in an index say) leaves a mark
  // beside the file, "<file>-damaged" with SQLite's message, which outlives the process: the
  // file's owner sets the file aside at its next start (see damageMarkOf) rather than fail at
  // every call from then on. For the app's own files; nothing is marked before this is called.
  void markWhenDamaged();
  // Whether a call of this connection was answered that the file is damaged, since it opened.
  bool foundDamaged() const;
  // The mark a connection left beside that database file (see markWhenDamaged): SQLite's
  // message, or none when there is no mark.
  static std::optional<std::string> damageMarkOf(const std::string& path);
  // Removes the file's mark (a fresh file starts, or there is no file to mark any more).
  static void removeDamageMark(const std::string& path);
  // What a look at a marked file found.
  enum class Mending {
    unmarked,  // there was no mark (a mark without its file goes)
    sound,     // the file is whole after all: the mark went
    mended,    // the damage lay in indexes alone, rebuilt from their tables: every row kept, the mark went
    damaged,   // damage the indexes' rebuilding does not mend (a table's, or a page the rebuilding
               // cannot free): the file and its mark stay as they were
  };
  // For the start of the owner of a marked file, before anything opens it: SQLite's integrity
  // check reads the whole file (so only a marked one is looked at), and where it finds damage,
  // the indexes are rebuilt (REINDEX, all or nothing) and the file checked again.
  static Mending mendMarkedFile(const std::string& path);

  // How long a statement waits for a lock held by another connection before it fails.
  void setBusyTimeout(double seconds);
  double busyTimeout() const;

  // Runs one statement to its end. True when it ran.
  bool executeUpdate(std::string_view sql, Params params);
  bool executeUpdate(std::string_view sql, std::initializer_list<Param> params = {});

  // Prepares one query and binds its values; the rows come from the cursor. Nothing when the
  // statement could not be prepared or bound (an error on a later row shows in the cursor).
  std::optional<ResultSet> executeQuery(std::string_view sql, Params params);
  std::optional<ResultSet> executeQuery(std::string_view sql, std::initializer_list<Param> params = {});

  // Transactions, for work that does not go through DatabaseQueue.
  bool beginExclusiveTransaction();
  bool commit();
  bool rollback();
  bool inTransaction() const;

  // The message of the last call that failed, "" after one that succeeded.
  const std::string& lastErrorMessage() const;
  bool hadError() const;
  // Whether the last call that failed failed on the disk rather than on what it asked: the disk
  // full (SQLITE_FULL, or no room for the log's index), failing (SQLITE_IOERR) or not letting a
  // file be opened (SQLITE_CANTOPEN), so that the same call may go through once the disk works
  // again; and a write to a file open for reading alone for want of room. False after a call that
  // succeeded.
  bool failedOnTheDisk() const;
  // Which of those it was (none when it was not the disk): full also for a file that could not be
  // made or opened, or a log's index that could not grow, because the disk had no room or file
  // entry left.
  DiskFault diskFault() const;
  std::int64_t lastInsertRowId() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  std::int64_t changes() const;

  struct Impl;

 private:
  // Opens a file in write-ahead-log mode for reading with nothing made beside it (see
  // openReadOnly); failing that, with SQLite's own read-only connection when `orReadOnly`.
  bool openWithoutIndex(bool orReadOnly);

  std::shared_ptr<Impl> impl_;
};

// The rows of one query. The cursor starts before the first row; next() moves to the next one
// and is false after the last row or on an error (failed() then says which). Columns are found
// by position (from 0) or by name, ignoring ASCII case as SQL does. A column that does not exist
// reads as NULL.
class ResultSet {
 public:
  ResultSet(ResultSet&&) noexcept;
  ResultSet& operator=(ResultSet&&) noexcept;
  ~ResultSet();

  bool next();
  bool failed() const;
  // Ends the query early; also done at the end of the rows and when the cursor goes.
  void close();

  int columnCount() const;
  std::string columnName(int index) const;
  // The position of a named column, or -1.
  int columnIndex(std::string_view name) const;

  bool isNull(int index) const;
  bool isNull(std::string_view name) const;
  // Text of the column; nothing for NULL.
  std::optional<std::string> text(int index) const;
  std::optional<std::string> text(std::string_view name) const;
  // The column as an integer or a real, converted as SQLite converts; 0 for NULL.
  std::int64_t integer(int index) const;
  std::int64_t integer(std::string_view name) const;
  double real(int index) const;
  double real(std::string_view name) const;
  // The column's raw bytes; nothing for NULL.
  std::optional<std::string> blob(int index) const;
  std::optional<std::string> blob(std::string_view name) const;

  // The column as it is stored (NULL, integer, real, text or blob), to be bound again as it is.
  Param value(int index) const;

  // The current row as a dictionary from column name to value: integers and reals as numbers,
  // texts as strings, blobs as binary values. NULL columns are left out.
  nlohmann::json row() const;

  struct Cursor;

 private:
  friend class Database;
  explicit ResultSet(std::shared_ptr<Cursor> cursor);
  std::shared_ptr<Cursor> cursor_;
};

}  // namespace platform::sql
