#pragma once

// Internal to the object store: the SQLite file behind a coordinator. The app never includes it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/data/Error.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Model.h"
#include "platform/data/ObjectID.h"
#include "platform/data/StoreCoordinator.h"

namespace platform::sql {
class Database;
class ResultSet;
}  // namespace platform::sql

namespace platform::data {

class Predicate;

// One stored object as read from its table: attributes and to-one targets (row numbers).
struct StoredRow {
  std::int64_t primaryKey = 0;
  std::map<std::string, Value> values;                 // attributes holding a value
  std::map<std::string, std::int64_t> toOne;           // to-one relationships holding an object
};

// One object's part of a save.
struct WriteItem {
  enum class Kind { insert, update, remove };
  Kind kind = Kind::update;
  const Entity* entity = nullptr;
  ObjectID id;
  std::map<std::string, Value> values;                 // insert, update: every attribute's value
  std::map<std::string, ObjectID> toOne;               // insert, update: every to-one target
  std::map<std::string, std::vector<ObjectID>> toMany;  // insert: every set; update: the changed ones
};

// A table per entity (row number, a column per attribute and per to-one relationship), a table
// per to-many relationship (pairs of row numbers), and a table of facts about the store: the
// model's fingerprint and the store's identifier.
class SqlStore {
 public:
  // Opens the file (creating it and its tables when new). Fails when the file cannot be opened,
  // is not a database, holds other tables, or holds a store of another model, and when a read
  // or a write of an earlier run found it damaged (sql::Database::markWhenDamaged).
  static Result<std::unique_ptr<SqlStore>> open(const std::filesystem::path& path, std::shared_ptr<const Model> model);
  ~SqlStore();

  const std::string& identifier() const { return identifier_; }
  const std::filesystem::path& path() const { return path_; }

  // The rows of the entity that match the predicate (validated for it), in row order, or in the
  // order of the descriptors (sortable attributes, ordered as compareAttributeValues orders
  // them, then by row); at most `limit` of them (0: all).
  Result<std::vector<StoredRow>> fetch(const Entity& entity, const Predicate* predicate,
                                       const std::vector<SortDescriptor>& order = {}, std::size_t limit = 0);
  // The same matches as fetch(), only their rows and the values they are sorted by: an index
  // over the compared and sorted attributes answers it without reading the table.
  Result<StoredMatches> fetchMatches(const Entity& entity, const Predicate* predicate,
                                     const std::vector<SortDescriptor>& order = {}, std::size_t limit = 0);
  // The rows of those row numbers that are still stored, in no particular order.
  Result<std::vector<StoredRow>> fetchRows(const Entity& entity, const std::vector<std::int64_t>& primaryKeys);
  Result<std::optional<StoredRow>> fetchOne(const Entity& entity, std::int64_t primaryKey);
  // The row numbers of a to-many relationship's members, in the order they were written.
  Result<std::vector<std::int64_t>> members(const Entity& entity, const Relationship& relationship,
                                            std::int64_t primaryKey);
  // Carries into a store that nothing was written to yet the rows that still read in the file set
  // aside for it (see StoreCoordinator::takeOverSetAside).
  std::optional<TakenOver> takeOverSetAside();
  // Forgets the recorded take-over and its note (see StoreCoordinator::settleTakeOver).
  bool settleTakeOver();
  // Writes a save in one transaction: all of it, or nothing. The row numbers given to the
  // inserted objects, by their temporary ids.
  Result<std::map<ObjectID, std::int64_t>> write(const std::vector<WriteItem>& items);

 private:
  SqlStore(std::filesystem::path path, std::shared_ptr<const Model> model);
  std::optional<Error> openFile();
  std::optional<Error> createSchema();
  std::optional<Error> createIndexes();
  // Carries what still reads in that file into the store, with the record of it, in one
  // transaction: what was carried, whether it was committed, and, when it was not, whether it
  // waits to be tried again (there were rows to carry: the disk refused them).
  struct TakeOverTry {
    TakenOver taken;
    bool committed = false;
    bool waits = false;
    std::string failure;  // why it was not committed
    DiskFault fault = DiskFault::none;  // what the disk refused of it
  };
  TakeOverTry takeOver(const std::filesystem::path& aside);
  // Takes over the file whose take-over the disk refused at the start, before anything of the
  // store's own is written; true when nothing waits any more.
  bool takePendingOver();
  // The store's tables of objects and of to-many relationships (not its facts).
  std::vector<std::string> tableNames() const;
  StoredRow readRow(const sql::ResultSet& rs, const Entity& entity) const;
  std::optional<Error> writeItems(const std::vector<WriteItem>& items, std::map<ObjectID, std::int64_t>& assigned);

  std::filesystem::path path_;
  std::shared_ptr<const Model> model_;
  std::unique_ptr<sql::Database> db_;
  std::string identifier_;
  // The file set aside whose take-over the disk refused at the start, tried again before a save.
  std::optional<std::filesystem::path> pendingTakeOver_;
  std::string pendingFailure_;
  DiskFault pendingFault_ = DiskFault::none;
};

}  // namespace platform::data
