#include "platform/data/SqlStore.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/data/FetchRequest.h"
#include "platform/sql/Database.h"
#include "platform/sql/Salvage.h"

namespace platform::data {

namespace {

using sql::Param;

// Names come from a validated model (letters, digits, '_'), so quoting cannot be escaped; the
// prefixes and the '.' keep entity tables, relationship tables and the facts table apart.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }
std::string entityTable(const Entity& e) { return quoted("ent_" + e.name()); }
std::string linkTable(const Entity& e, const Relationship& r) { return quoted("rel_" + e.name() + "." + r.name); }
const char* const kFactsTable = "\"_store\"";
const char* const kPrimaryKey = "\"_pk\"";

const char* columnType(AttributeType type) {
  switch (type) {
    case AttributeType::integer:
    case AttributeType::boolean: return "INTEGER";
    case AttributeType::real:
    case AttributeType::date: return "REAL";
    case AttributeType::text:
    case AttributeType::json: return "TEXT";
    case AttributeType::binary: return "BLOB";
  }
  return "";
}

// A value as an attribute of that type stores it (the value already converted to the type).
Param param(AttributeType type, const Value& value) {
  if (value.isNilOrNull()) return Param();
  switch (type) {
    case AttributeType::integer: return Param(static_cast<std::int64_t>(value.intValue()));
    case AttributeType::boolean: return Param(value.boolValue() ? 1 : 0);
    case AttributeType::real:
    case AttributeType::date: return Param(value.doubleValue());
    case AttributeType::text: return Param(value.stringValue());
    case AttributeType::binary: {
      if (!value.json().is_binary()) return Param();
      const auto& bytes = value.json().get_binary();
      return Param(sql::Blob{std::string(bytes.begin(), bytes.end())});
    }
    case AttributeType::json:
      return Param(value.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  return Param();
}

std::string randomIdentifier() {
  std::random_device rd;
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    out += kHex[rd() % 16];
    if (i == 7 || i == 11 || i == 15 || i == 19) out += '-';
  }
  return out;
}

Error readError(const std::string& what, const sql::Database& db) {
  return Error{ErrorCode::readFailed, what + ": " + db.lastErrorMessage()};
}

}  // namespace

SqlStore::SqlStore(std::filesystem::path path, std::shared_ptr<const Model> model)
    : path_(std::move(path)), model_(std::move(model)), db_(std::make_unique<sql::Database>(path_.string())) {}

SqlStore::~SqlStore() = default;

Result<std::unique_ptr<SqlStore>> SqlStore::open(const std::filesystem::path& path, std::shared_ptr<const Model> model) {
  if (!model) return Error{ErrorCode::invalidModel, "there is no model"};
  if (auto err = model->validate()) return *err;
  std::unique_ptr<SqlStore> store(new SqlStore(path, std::move(model)));
  if (auto err = store->openFile()) return *err;
  return store;
}

std::optional<Error> SqlStore::openFile() {
  auto failed = [&](const std::string& why) {
    return Error{ErrorCode::storeOpenFailed, "cannot open the store " + path_.string() + ": " + why,
                 db_->diskFault()};
  };
  // A connection of an earlier run that found the file damaged marked it so: the store is not
  // opened on it again (its owner sets it aside). A mark without its file belongs to no file.
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    sql::Database::removeDamageMark(path_.string());
  } else if (auto mark = sql::Database::damageMarkOf(path_.string())) {
    // Looked at whole now: damage in indexes alone is mended in place, a stray mark goes.
    if (sql::Database::mendMarkedFile(path_.string()) == sql::Database::Mending::damaged)
      return failed("it was found damaged (" + *mark + ")");
  }
  if (!db_->open()) return failed(db_->lastErrorMessage());
  db_->markWhenDamaged();
  db_->useWriteAheadLogging();
  std::set<std::string> tables;
  {
    auto rs = db_->executeQuery("SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!rs) return failed(db_->lastErrorMessage());
    while (rs->next()) tables.insert(rs->text(0).value_or(""));
    if (rs->failed()) return failed(db_->lastErrorMessage());
  }
  tables.erase("sqlite_sequence");
  if (tables.empty()) {
    if (auto err = createSchema()) return err;
    return createIndexes();
  }
  if (!tables.count("_store")) return failed("the file holds tables of something else");

  std::map<std::string, std::string> facts;
  auto rs = db_->executeQuery("SELECT key, value FROM \"_store\"");
  if (!rs) return failed(db_->lastErrorMessage());
  while (rs->next()) facts[rs->text(0).value_or("")] = rs->text(1).value_or("");
  if (rs->failed()) return failed(db_->lastErrorMessage());
  if (facts["model"] != model_->fingerprint())
    return Error{ErrorCode::modelMismatch, "the store " + path_.string() + " was made for another model"};
  identifier_ = facts["identifier"];
  if (identifier_.empty()) return failed("the store has no identifier");
  return createIndexes();
}

std::optional<Error> SqlStore::createIndexes() {
  for (const Entity* e : model_->entities()) {
    for (const auto& index : e->indexes()) {
      std::string name = "idx_" + e->name(), columns;
      for (const auto& attribute : index) {
        name += "_" + attribute;
        columns += (columns.empty() ? "" : ", ") + quoted(attribute);
      }
      if (!db_->executeUpdate("CREATE INDEX IF NOT EXISTS " + quoted(std::as_const(name)) + " ON " + entityTable(*e) + " (" + columns + ")"))
        return Error{ErrorCode::storeOpenFailed,
                     "cannot index the store " + path_.string() + ": " + db_->lastErrorMessage(), db_->diskFault()};
    }
  }
  return std::nullopt;
}

std::optional<Error> SqlStore::createSchema() {
  auto failed = [&] {
    Error error{ErrorCode::storeOpenFailed, "cannot create the store " + path_.string() + ": " + db_->lastErrorMessage(),
                db_->diskFault()};
    db_->rollback();
    return error;
  };
  if (!db_->beginExclusiveTransaction()) return failed();
  std::vector<std::string> statements;
  statements.push_back(std::string("CREATE TABLE ") + kFactsTable + " (key TEXT PRIMARY KEY, value TEXT)");
  for (const Entity* e : model_->entities()) {
    std::string create = "CREATE TABLE " + entityTable(*e) + " (" + kPrimaryKey + " INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const auto& a : e->attributes()) create += ", " + quoted(a.name) + " " + columnType(a.type);
    for (const auto& r : e->relationships())
      if (!r.toMany) create += ", " + quoted(r.name) + " INTEGER";
    statements.push_back(create + ")");
    for (const auto& r : e->relationships()) {
      if (!r.toMany) continue;
      statements.push_back("CREATE TABLE " + linkTable(*e, r) +
                           " (source INTEGER NOT NULL, target INTEGER NOT NULL, PRIMARY KEY (source, target))");
      statements.push_back("CREATE INDEX " + quoted("idx_" + e->name() + "." + r.name) + " ON " + linkTable(*e, r) +
                           " (target)");
    }
  }
  for (const auto& s : statements)
    if (!db_->executeUpdate(s)) return failed();
  identifier_ = randomIdentifier();
  if (!db_->executeUpdate(std::string("INSERT INTO ") + kFactsTable + " (key, value) VALUES ('model', ?), ('identifier', ?)",
                          {model_->fingerprint(), identifier_}))
    return failed();
  if (!db_->commit()) return failed();
  return std::nullopt;
}

namespace {

// Column i as an attribute of that type holds it; nil for NULL (and for JSON text that is not JSON).
Value readValue(const sql::ResultSet& rs, int i, AttributeType type) {
  if (rs.isNull(i)) return Value();
  switch (type) {
    case AttributeType::integer: return Value(static_cast<long long>(rs.integer(i)));
    case AttributeType::boolean: return Value(rs.integer(i) != 0);
    case AttributeType::real:
    case AttributeType::date: return Value(rs.real(i));
    case AttributeType::text: return Value(rs.text(i).value_or(""));
    case AttributeType::binary: {
      const std::string bytes = rs.blob(i).value_or("");
      return Value(nlohmann::json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }
    case AttributeType::json: {
      auto parsed = parseJson(rs.text(i).value_or(""));
      if (parsed && !parsed->is_null()) return Value(std::move(*parsed));
      return Value();
    }
  }
  return Value();
}

}  // namespace

StoredRow SqlStore::readRow(const sql::ResultSet& rs, const Entity& entity) const {
  StoredRow row;
  row.primaryKey = rs.integer(0);
  int column = 1;
  for (const auto& a : entity.attributes()) {
    Value value = readValue(rs, column++, a.type);
    if (!value.isNil()) row.values[a.name] = std::move(value);
  }
  for (const auto& r : entity.relationships()) {
    if (r.toMany) continue;
    const int i = column++;
    if (!rs.isNull(i)) row.toOne[r.name] = rs.integer(i);
  }
  return row;
}

namespace {

std::string selectColumns(const Entity& entity) {
  std::string columns = kPrimaryKey;
  for (const auto& a : entity.attributes()) columns += ", " + quoted(a.name);
  for (const auto& r : entity.relationships())
    if (!r.toMany) columns += ", " + quoted(r.name);
  return columns;
}

// The WHERE clause of a validated predicate, giving the same answers as Predicate::evaluate:
// nil equals only nil and is never less or greater.
std::string whereClause(const Entity& entity, const Predicate& predicate, std::vector<Param>& params) {
  std::string where;
  for (const auto& c : predicate.comparisons()) {
    const Attribute* attribute = entity.attributeNamed(c.key);
    const Value value = coerceAttributeValue(attribute->type, c.value);
    const std::string column = quoted(c.key);
    std::string term;
    if (value.isNil()) {
      if (c.op == Predicate::Op::equal) term = column + " IS NULL";
      else if (c.op == Predicate::Op::notEqual) term = column + " IS NOT NULL";
      else term = "0";
    } else {
      params.push_back(param(attribute->type, value));
      switch (c.op) {
        case Predicate::Op::equal: term = column + " = ?"; break;
        case Predicate::Op::notEqual: term = "(" + column + " IS NULL OR " + column + " <> ?)"; break;
        case Predicate::Op::less: term = column + " < ?"; break;
        case Predicate::Op::lessOrEqual: term = column + " <= ?"; break;
        case Predicate::Op::greater: term = column + " > ?"; break;
        case Predicate::Op::greaterOrEqual: term = column + " >= ?"; break;
      }
    }
    where += (where.empty() ? " WHERE " : " AND ") + term;
  }
  return where;
}

}  // namespace

namespace {

// The ORDER BY and LIMIT of a fetch. NULL sorts first ascending and last descending, as nil
// does; texts and blobs compare by their bytes in both.
std::string orderAndLimit(const std::vector<SortDescriptor>& order, std::size_t limit, std::vector<Param>& params) {
  std::string clause = " ORDER BY ";
  for (const auto& descriptor : order) clause += quoted(descriptor.key) + (descriptor.ascending ? " ASC, " : " DESC, ");
  clause += kPrimaryKey;
  if (limit > 0) {
    clause += " LIMIT ?";
    params.push_back(static_cast<std::int64_t>(limit));
  }
  return clause;
}

}  // namespace

std::vector<std::string> SqlStore::tableNames() const {
  std::vector<std::string> names;
  for (const Entity* e : model_->entities()) {
    names.push_back("ent_" + e->name());
    for (const auto& r : e->relationships())
      if (r.toMany) names.push_back("rel_" + e->name() + "." + r.name);
  }
  return names;
}

namespace {

// The fact that holds what a take-over carried and lost, until the app has dealt with it.
constexpr const char* kTakenOverFact = "takenOver";

std::string takenOverText(const TakenOver& taken) {
  return jsonText(Json{{"from", taken.from.filename().string()},
                       {"rows", taken.rows},
                       {"whole", taken.whole},
                       {"sameModel", taken.sameModel}});
}

// The take-over a store's facts record, or none (also when the record cannot be read).
std::optional<TakenOver> recordedTakeOverOf(sql::Database& db, const std::filesystem::path& folder) {
  auto rs = db.executeQuery(std::string("SELECT value FROM ") + kFactsTable + " WHERE key = ?", {kTakenOverFact});
  if (!rs || !rs->next()) return std::nullopt;
  const auto json = parseJson(rs->text(0).value_or(""));
  if (!json || !json->is_object()) return std::nullopt;
  const auto from = json->find("from");
  const auto rows = json->find("rows");
  const auto whole = json->find("whole");
  const auto sameModel = json->find("sameModel");
  if (from == json->end() || !from->is_string() || rows == json->end() || !rows->is_number_unsigned() ||
      whole == json->end() || !whole->is_boolean() || sameModel == json->end() || !sameModel->is_boolean())
    return std::nullopt;
  TakenOver taken;
  taken.from = folder / from->get<std::string>();
  taken.rows = rows->get<std::size_t>();
  taken.whole = whole->get<bool>();
  taken.sameModel = sameModel->get<bool>();
  return taken;
}

}  // namespace

std::optional<TakenOver> SqlStore::takeOverSetAside() {
  const auto noted = notedForTakeOver(path_);
  auto recorded = recordedTakeOverOf(*db_, path_.parent_path());
  std::error_code ec;
  if (!noted) return recorded;
  const bool takenAlready = recorded && recorded->from == *noted;
  if (!takenAlready && std::filesystem::is_regular_file(*noted, ec)) {
    const auto tables = tableNames();
    const auto unused = sql::isUnused(*db_, tables);
    if (!unused) {
      // Whether the store took anything yet cannot be read now: it takes nothing of its own before
      // that is known (its first save asks again), and the file and its note stay.
      pendingTakeOver_ = *noted;
      pendingFailure_ = db_->lastErrorMessage();
      pendingFault_ = db_->diskFault();
      return recorded;
    }
    if (*unused) {
      auto taken = takeOver(*noted);
      if (!taken.committed && taken.waits) {
        // The disk refused it, a read or a write: the note and the file stay until the store
        // takes them, at a save of this run (which tries it first) or at a later start. Nothing
        // was taken over yet.
        pendingTakeOver_ = *noted;
        pendingFailure_ = taken.failure;
        pendingFault_ = taken.fault;
        return std::nullopt;
      }
      // Nothing of it read to carry, so nothing waits: what it lost is told by this start alone.
      if (!taken.committed) {
        if (taken.taken.sameModel) removeSetAside(*noted);
        removeTakeOverNote(path_);
        return taken.taken;
      }
      recorded = taken.taken;
    }
    // A store written to since its start never takes over: its rows would meet the carried ones.
  }
  if (recorded && recorded->from == *noted) {
    // Everything that still reads is in the store now; another model's file keeps its rows.
    if (recorded->sameModel) removeSetAside(*noted);
  } else {
    removeTakeOverNote(path_);
  }
  return recorded;
}

SqlStore::TakeOverTry SqlStore::takeOver(const std::filesystem::path& aside) {
  const auto tables = tableNames();
  TakeOverTry attempt;
  TakenOver& taken = attempt.taken;
  taken.from = aside;
  // Another model's store keeps its rows to itself: there is no migration between shapes. What a
  // take-over into the file set aside lost and was not told yet is this one's to tell.
  bool earlierWhole = true;
  {
    // A file the disk does not let be read now is read again later, not taken for one of another
    // model or one without rows.
    sql::Database old(aside.string());
    bool refused = !old.openReadOnly() && old.failedOnTheDisk();
    if (old.isOpen()) {
      auto rs = old.executeQuery(std::string("SELECT value FROM ") + kFactsTable + " WHERE key = 'model'");
      if (rs && rs->next()) taken.sameModel = rs->text(0).value_or("") == model_->fingerprint();
      refused = old.failedOnTheDisk();
      if (rs) rs->close();
      if (auto earlier = recordedTakeOverOf(old, aside.parent_path())) earlierWhole = !earlier->sameModel || earlier->whole;
      refused = refused || old.failedOnTheDisk();
    }
    if (refused) {
      attempt.waits = true;
      attempt.failure = "the file set aside could not be read: " + old.lastErrorMessage();
      attempt.fault = old.diskFault();
      taken.whole = false;
      return attempt;
    }
  }
  sql::Salvage salvage;
  if (taken.sameModel) {
    salvage = sql::salvageRows(aside.string(), tables);
  } else {
    for (const auto& name : tables) salvage.tables.push_back(sql::SalvagedTable{name, {}, {}, true});
  }
  // All of it, with its record, or nothing: a start that ends here takes over at the next one.
  // A write the disk refuses rolls it all back, to be tried again.
  sql::Carried carried{0, false};
  if (db_->beginExclusiveTransaction()) {
    carried = sql::carryOver(*db_, salvage);
    taken.rows = carried.rows;
    taken.whole = salvage.whole() && carried.whole && earlierWhole;
    attempt.committed = !carried.diskFailed &&
                        db_->executeUpdate(std::string("INSERT OR REPLACE INTO ") + kFactsTable +
                                               " (key, value) VALUES (?, ?)",
                                           {kTakenOverFact, takenOverText(taken)}) &&
                        db_->commit();
    if (!attempt.committed) {
      attempt.failure = db_->lastErrorMessage();
      attempt.fault = db_->diskFault();
      db_->rollback();
    }
  } else {
    attempt.failure = db_->lastErrorMessage();
    attempt.fault = db_->diskFault();
  }
  if (!attempt.committed) {
    if (salvage.refused) attempt.failure = "the file set aside could not be read: " + attempt.failure;
    attempt.waits = salvage.refused || salvage.rowCount() > 0;
    taken.rows = 0;
    taken.whole = salvage.whole() && earlierWhole && !attempt.waits;
  }
  return attempt;
}

bool SqlStore::takePendingOver() {
  if (!pendingTakeOver_) return true;
  const auto noted = notedForTakeOver(path_);
  std::error_code ec;
  if (noted != pendingTakeOver_ || !std::filesystem::is_regular_file(*noted, ec)) {
    pendingTakeOver_.reset();  // another start saw to it
    return true;
  }
  const auto unused = sql::isUnused(*db_, tableNames());
  if (!unused) {
    pendingFailure_ = db_->lastErrorMessage();
    pendingFault_ = db_->diskFault();
    return false;
  }
  if (!*unused) {
    pendingTakeOver_.reset();
    return true;
  }
  auto taken = takeOver(*noted);
  if (!taken.committed && taken.waits) {
    pendingFailure_ = taken.failure;
    pendingFault_ = taken.fault;
    return false;
  }
  // Recorded with the store: what it lost is told at the next start, which settles it.
  if (taken.committed && taken.taken.sameModel) removeSetAside(*noted);
  if (!taken.committed) {
    if (taken.taken.sameModel) removeSetAside(*noted);
    removeTakeOverNote(path_);
  }
  pendingTakeOver_.reset();
  return true;
}

bool SqlStore::settleTakeOver() {
  if (!db_->executeUpdate(std::string("DELETE FROM ") + kFactsTable + " WHERE key = ?", {kTakenOverFact})) return false;
  // The record first: a note without one is a take-over that ended.
  removeTakeOverNote(path_);
  return true;
}

Result<std::vector<StoredRow>> SqlStore::fetch(const Entity& entity, const Predicate* predicate,
                                               const std::vector<SortDescriptor>& order, std::size_t limit) {
  std::vector<Param> params;
  std::string query = "SELECT " + selectColumns(entity) + " FROM " + entityTable(entity);
  if (predicate) query += whereClause(entity, *predicate, params);
  query += orderAndLimit(order, limit, params);
  auto rs = db_->executeQuery(query, params);
  if (!rs) return readError("cannot fetch " + entity.name(), *db_);
  std::vector<StoredRow> rows;
  while (rs->next()) rows.push_back(readRow(*rs, entity));
  if (rs->failed()) return readError("cannot fetch " + entity.name(), *db_);
  return rows;
}

Result<StoredMatches> SqlStore::fetchMatches(const Entity& entity, const Predicate* predicate,
                                             const std::vector<SortDescriptor>& order, std::size_t limit) {
  std::vector<Param> params;
  std::vector<AttributeType> types;
  std::string query = std::string("SELECT ") + kPrimaryKey;
  for (const auto& descriptor : order) {
    query += ", " + quoted(descriptor.key);
    const Attribute* attribute = entity.attributeNamed(descriptor.key);
    types.push_back(attribute ? attribute->type : AttributeType::text);
  }
  query += " FROM " + entityTable(entity);
  if (predicate) query += whereClause(entity, *predicate, params);
  query += orderAndLimit(order, limit, params);
  auto rs = db_->executeQuery(query, params);
  if (!rs) return readError("cannot fetch " + entity.name(), *db_);
  StoredMatches matches;
  while (rs->next()) {
    matches.primaryKeys.push_back(rs->integer(0));
    for (std::size_t i = 0; i < types.size(); ++i)
      matches.sortValues.push_back(readValue(*rs, static_cast<int>(i) + 1, types[i]));
  }
  if (rs->failed()) return readError("cannot fetch " + entity.name(), *db_);
  return matches;
}

Result<std::vector<StoredRow>> SqlStore::fetchRows(const Entity& entity, const std::vector<std::int64_t>& primaryKeys) {
  // A few hundred at a time stays within any build's limit of bound values.
  constexpr std::size_t kChunk = 500;
  std::vector<StoredRow> rows;
  for (std::size_t first = 0; first < primaryKeys.size(); first += kChunk) {
    const std::size_t last = std::min(primaryKeys.size(), first + kChunk);
    std::string marks;
    std::vector<Param> params;
    for (std::size_t i = first; i < last; ++i) {
      marks += marks.empty() ? "?" : ", ?";
      params.push_back(primaryKeys[i]);
    }
    auto rs = db_->executeQuery(
        "SELECT " + selectColumns(entity) + " FROM " + entityTable(entity) + " WHERE " + kPrimaryKey + " IN (" + marks + ")",
        params);
    if (!rs) return readError("cannot read " + entity.name(), *db_);
    while (rs->next()) rows.push_back(readRow(*rs, entity));
    if (rs->failed()) return readError("cannot read " + entity.name(), *db_);
  }
  return rows;
}

Result<std::optional<StoredRow>> SqlStore::fetchOne(const Entity& entity, std::int64_t primaryKey) {
  auto rs = db_->executeQuery(
      "SELECT " + selectColumns(entity) + " FROM " + entityTable(entity) + " WHERE " + kPrimaryKey + " = ?", {primaryKey});
  if (!rs) return readError("cannot read " + entity.name(), *db_);
  std::optional<StoredRow> row;
  if (rs->next()) row = readRow(*rs, entity);
  if (rs->failed()) return readError("cannot read " + entity.name(), *db_);
  return row;
}

Result<std::vector<std::int64_t>> SqlStore::members(const Entity& entity, const Relationship& relationship,
                                                    std::int64_t primaryKey) {
  auto rs = db_->executeQuery("SELECT target FROM " + linkTable(entity, relationship) + " WHERE source = ? ORDER BY rowid",
                              {primaryKey});
  if (!rs) return readError("cannot read " + entity.name() + "." + relationship.name, *db_);
  std::vector<std::int64_t> out;
  while (rs->next()) out.push_back(rs->integer(0));
  if (rs->failed()) return readError("cannot read " + entity.name() + "." + relationship.name, *db_);
  return out;
}

Result<std::map<ObjectID, std::int64_t>> SqlStore::write(const std::vector<WriteItem>& items) {
  std::map<ObjectID, std::int64_t> assigned;
  // The rows of the file set aside come first: a row of its own would make the store one that
  // took over already, and theirs would be lost.
  if (!takePendingOver())
    return Error{ErrorCode::writeFailed,
                 "cannot save to " + path_.string() +
                     ": the rows of the file set aside for it could not be taken over first (" + pendingFailure_ + ")",
                 // A read of the file set aside the disk refused says no more than that it failed.
                 pendingFault_ == DiskFault::none ? DiskFault::failing : pendingFault_};
  const auto failed = [&](std::string message) {
    return Error{ErrorCode::writeFailed, std::move(message), db_->diskFault()};
  };
  if (!db_->beginExclusiveTransaction()) return failed("cannot save to " + path_.string() + ": " + db_->lastErrorMessage());
  if (auto err = writeItems(items, assigned)) {
    db_->rollback();
    return *err;
  }
  if (!db_->commit()) {
    Error error = failed("cannot save to " + path_.string() + ": " + db_->lastErrorMessage());
    db_->rollback();
    return error;
  }
  return assigned;
}

std::optional<Error> SqlStore::writeItems(const std::vector<WriteItem>& items, std::map<ObjectID, std::int64_t>& assigned) {
  auto failed = [&](const std::string& what) {
    return Error{ErrorCode::writeFailed, "cannot save " + what + " to " + path_.string() + ": " + db_->lastErrorMessage(),
                 db_->diskFault()};
  };
  // The row of an object: its own, or the one this save gave it. None for an object that is
  // not stored and not being inserted (it was deleted before it was ever saved).
  auto rowOf = [&](const ObjectID& id) -> std::optional<std::int64_t> {
    if (!id.isTemporaryID()) return id.primaryKey();
    auto it = assigned.find(id);
    if (it == assigned.end()) return std::nullopt;
    return it->second;
  };

  // New rows first, so that relationships between new objects can name them.
  for (const auto& item : items) {
    if (item.kind != WriteItem::Kind::insert) continue;
    if (!db_->executeUpdate("INSERT INTO " + entityTable(*item.entity) + " DEFAULT VALUES"))
      return failed(item.entity->name());
    assigned[item.id] = db_->lastInsertRowId();
  }
  for (const auto& item : items) {
    if (item.kind == WriteItem::Kind::remove) continue;
    const std::int64_t row = *rowOf(item.id);
    std::string set;
    std::vector<Param> params;
    for (const auto& a : item.entity->attributes()) {
      auto it = item.values.find(a.name);
      set += (set.empty() ? "" : ", ") + quoted(a.name) + " = ?";
      params.push_back(it == item.values.end() ? Param() : param(a.type, it->second));
    }
    for (const auto& r : item.entity->relationships()) {
      if (r.toMany) continue;
      auto it = item.toOne.find(r.name);
      std::optional<std::int64_t> target = it == item.toOne.end() ? std::nullopt : rowOf(it->second);
      set += (set.empty() ? "" : ", ") + quoted(r.name) + " = ?";
      params.push_back(target ? Param(*target) : Param());
    }
    if (!set.empty()) {
      params.push_back(row);
      if (!db_->executeUpdate("UPDATE " + entityTable(*item.entity) + " SET " + set + " WHERE " + kPrimaryKey + " = ?",
                              params))
        return failed(item.entity->name());
    }
    for (const auto& [name, ids] : item.toMany) {
      const Relationship* r = item.entity->relationshipNamed(name);
      if (!r || !r->toMany) continue;
      const std::string table = linkTable(*item.entity, *r);
      if (!db_->executeUpdate("DELETE FROM " + table + " WHERE source = ?", {row}))
        return failed(item.entity->name() + "." + name);
      for (const auto& id : ids) {
        auto target = rowOf(id);
        if (!target) continue;
        if (!db_->executeUpdate("INSERT OR IGNORE INTO " + table + " (source, target) VALUES (?, ?)", {row, *target}))
          return failed(item.entity->name() + "." + name);
      }
    }
  }
  // Deleted rows last, taking every way to them along, also from objects no context has loaded.
  for (const auto& item : items) {
    if (item.kind != WriteItem::Kind::remove || item.id.isTemporaryID()) continue;
    const std::int64_t row = item.id.primaryKey();
    const std::string what = item.entity->name();
    if (!db_->executeUpdate("DELETE FROM " + entityTable(*item.entity) + " WHERE " + kPrimaryKey + " = ?", {row}))
      return failed(what);
    for (const auto& r : item.entity->relationships())
      if (r.toMany && !db_->executeUpdate("DELETE FROM " + linkTable(*item.entity, r) + " WHERE source = ?", {row}))
        return failed(what);
    for (const Entity* source : model_->entities()) {
      for (const auto& r : source->relationships()) {
        if (r.destination != item.entity->name()) continue;
        const bool ok =
            r.toMany ? db_->executeUpdate("DELETE FROM " + linkTable(*source, r) + " WHERE target = ?", {row})
                     : db_->executeUpdate("UPDATE " + entityTable(*source) + " SET " + quoted(r.name) + " = NULL WHERE " +
                                              quoted(r.name) + " = ?",
                                          {row});
        if (!ok) return failed(what);
      }
    }
  }
  return std::nullopt;
}

}  // namespace platform::data
