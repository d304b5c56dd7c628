/*
 * Keeps a MarketplaceState in a SQLite file and brings it back in a later run. open() must succeed
 * first; restore() then loads an existing state, or saveAll() writes a new one, and saveChanges()
 * follows from then on. Both saves go through write(), which compares each candidate collection's
 * JSON text with written_, the text last known to be in the file, and writes just the differences
 * in one transaction. A failed write puts the state back to what the file holds. What the file
 * itself got wrong goes through failDamaged(), after which setAside() can move it away.
 */
#include "sim/StateFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "sim/MarketplaceState.h"

namespace vorn::sim {

namespace {

// Runs at each open, on new and old files alike. A table that is already there keeps the columns
// it has, so a foreign file passes this step and is noticed in restore(), when its SELECT does not
// prepare. The token alone is the key of grants, so one token cannot stand under both kinds.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS collections (name TEXT PRIMARY KEY, json TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS logins (token TEXT PRIMARY KEY, user_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS facts (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS grants (token TEXT PRIMARY KEY, kind TEXT NOT NULL, secret TEXT NOT NULL,"
    " expires REAL NOT NULL);";

using TokenKind = MarketplaceState::TokenKind;

// The token exchange's kinds of token, as the grants table names them.
constexpr std::pair<TokenKind, const char*> kTokenKinds[] = {{TokenKind::Request, "request"},
                                                             {TokenKind::Access, "access"}};

// One prepared statement, finalised at the end of its scope.
class Statement {
 public:
  // A failed prepare leaves the statement null and ok() false; callers look at ok() before they
  // trust a step. The finaliser takes a null statement without complaint.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  // Parameters count from 1, while the columns read by text() and number() count from 0.
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the result of
  // std::to_string may be passed.
  void bind(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int index, double number) { sqlite3_bind_double(statement_, index, number); }
  int step() { return sqlite3_step(statement_); }
  // A statement that has been stepped takes new values only after a reset, so the loops in write()
  // call this after each row.
  void reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // The text is fetched before its length, because fetching may convert the value and change the
  // byte count. A NULL column reads as an empty string.
  std::string text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
  }
  double number(int column) const { return sqlite3_column_double(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool ok_ = false;
};

// SQLite's answer for a file that holds no database, or a broken one.
bool isDamage(int code) {
  // Extended codes carry the primary one in their low byte: 267, a kind of corruption, gives 267 &
  // 0xff = 11, which is SQLITE_CORRUPT.
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Compact, with object keys in sorted order, so equal values give equal texts and write() can
// compare them as strings. Bytes that are not UTF-8 are replaced instead of making dump() throw.
std::string dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

StateFile::~StateFile() {
  if (db_) sqlite3_close(db_);
}

bool StateFile::open(const std::filesystem::path& path, std::string& error) {
  // Login tokens are in it: for the user alone, and so are SQLite's journal and log, which take
  // the file's mode.
  if (path.has_parent_path()) platform::createPrivateFolders(path.parent_path());
  if (!platform::makePrivateFile(path)) {
    error = "cannot make the state file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // SQLite usually hands back a handle even when opening fails. It stays in db_, so the message
  // can be read from it here and the destructor closes it.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot open the state file " + path.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  // Another connection's lock is waited for up to two seconds (2000 ms) before a statement fails
  // as busy.
  sqlite3_busy_timeout(db_, 2000);
  {
    // Stops at the first problem found. The answer is a single row, "ok" for a sound file and
    // otherwise the description of the problem. The block around it finalises the statement before
    // the schema is run.
    Statement check(db_, "PRAGMA quick_check(1)");
    if (!check.ok()) {
      if (isDamage(sqlite3_errcode(db_))) return failDamaged(path, sqlite3_errmsg(db_), error);
      error = "cannot use the state file " + path.string() + ": " + sqlite3_errmsg(db_);
      return false;
    }
    const int step = check.step();
    // A file that is no database may pass the prepare and fail only here, when its pages are first
    // read. A failure that is not damage, such as a lock, falls through to the schema step below.
    if (step != SQLITE_ROW && isDamage(sqlite3_errcode(db_))) return failDamaged(path, sqlite3_errmsg(db_), error);
    if (step == SQLITE_ROW && check.text(0) != "ok") return failDamaged(path, check.text(0), error);
  }
  char* message = nullptr;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied before it is freed, since it is SQLite's own allocation and is still
    // needed for the error text.
    const std::string why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    if (isDamage(sqlite3_errcode(db_))) return failDamaged(path, why, error);
    error = "cannot use the state file " + path.string() + ": " + why;
    return false;
  }
  path_ = path;
  return true;
}

// Sets path_ as well, because open() sets it only on success and setAside() needs it after a
// failed open too. The return value is false in all cases, so callers can return it directly.
bool StateFile::failDamaged(const std::filesystem::path& path, const std::string& why, std::string& error) {
  path_ = path;
  damaged_ = true;
  error = "the state file " + path.string() + " is damaged (" + why + ")";
  return false;
}

std::optional<std::filesystem::path> StateFile::setAside() {
  // Closed before the file is moved, and the handle cleared so that the destructor does not close
  // it a second time. No Statement may be alive by now: sqlite3_close refuses while one is.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  return platform::setAsideUnreadable(path_);
}

bool StateFile::holdsState() const {
  Statement count(db_, "SELECT count(*) FROM collections");
  // The count is read as text, which SQLite converts from the number. A file with the tables but
  // no collections, as open() leaves a new one, holds no state.
  return count.ok() && count.step() == SQLITE_ROW && count.text(0) != "0";
}

std::optional<seed::Shift> StateFile::seedShift() const {
  auto fact = [this](const char* name) -> std::optional<long long> {
    Statement read(db_, "SELECT value FROM facts WHERE name = ?");
    read.bind(1, name);
    if (!read.ok() || read.step() != SQLITE_ROW) return std::nullopt;
    try {
      // Text that is no number, or one too large for long long, makes stoll throw and counts as a
      // fact that is not there.
      return std::stoll(read.text(0));
    } catch (...) {
      return std::nullopt;
    }
  };
  auto seconds = fact("seedShift");
  if (!seconds) return std::nullopt;
  // A state made before the texts were moved apart from the moments had both moved alike.
  return seed::Shift{*seconds, fact("seedWallShift").value_or(*seconds)};
}

bool StateFile::restore(MarketplaceState& state, std::string& error) {
  Statement collections(db_, "SELECT name, json FROM collections");
  // Its tables are there: a statement they cannot take means they are another program's.
  if (!collections.ok()) return failDamaged(path_, sqlite3_errmsg(db_), error);
  int step = 0;
  while ((step = collections.step()) == SQLITE_ROW) {
    const std::string name = collections.text(0);
    std::string text = collections.text(1);
    // Parsed without exceptions: text that is not JSON comes back as a discarded value.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return failDamaged(path_, "a collection \"" + name + "\" that is not JSON", error);
    state.setCollection(name, std::move(value));
    // The text as stored is what later saves compare with, so a collection that is merely loaded
    // is not written again.
    written_[name] = std::move(text);
  }
  if (step != SQLITE_DONE) {
    if (isDamage(sqlite3_errcode(db_))) return failDamaged(path_, sqlite3_errmsg(db_), error);
    error = "cannot read the state file " + path_.string() + ": " + sqlite3_errmsg(db_);
    return false;
  }
  // A seeded collection the file does not hold yet is the seed's in the next run too: what a
  // change that could not be kept goes back to.
  for (const auto& name : state.collectionNames())
    if (!written_.count(name)) written_[name] = dumped(state.collection(name));
  readLogins(state);
  readGrants(state);
  // Loading has marked collections and tokens as changed. The marks are taken and dropped, or the
  // next save would treat the load as a change.
  state.takeTouched();
  state.takeLoginsChanged();
  state.takeGrantsChanged();
  return true;
}

void StateFile::readLogins(MarketplaceState& state) {
  Statement logins(db_, "SELECT token, user_id FROM logins");
  std::map<std::string, std::string> tokens;
  while (logins.ok() && logins.step() == SQLITE_ROW) tokens[logins.text(0)] = logins.text(1);
  state.setLoginTokens(std::move(tokens));
}

// Each kind is replaced as a whole, so a kind with no rows in the file ends up empty in the state.
void StateFile::readGrants(MarketplaceState& state) {
  for (const auto& [kind, name] : kTokenKinds) {
    Statement read(db_, "SELECT token, secret, expires FROM grants WHERE kind = ?");
    read.bind(1, std::string(name));
    std::map<std::string, MarketplaceState::Grant> grants;
    while (read.ok() && read.step() == SQLITE_ROW) grants[read.text(0)] = {read.text(1), read.number(2)};
    state.setGrants(kind, std::move(grants));
  }
}

// Works from written_ and the tables, so it has to run after the ROLLBACK and before written_
// takes any new text. The marks its own setters leave are dropped at the end, as in restore().
void StateFile::rollBack(MarketplaceState& state, const std::map<std::string, std::string>& changed, bool logins,
                         bool grants) {
  for (const auto& [name, text] : changed) {
    auto kept = written_.find(name);
    // One the change made: as it was before, none, which reads as an empty one.
    auto value = kept == written_.end() ? nlohmann::json::array() : nlohmann::json::parse(kept->second, nullptr, false);
    if (!value.is_discarded()) state.setCollection(name, std::move(value));
  }
  if (logins) readLogins(state);
  if (grants) readGrants(state);
  state.takeTouched();
  state.takeLoginsChanged();
  state.takeGrantsChanged();
}

// The collections and tokens are committed by write() first; the two shifts follow as separate
// statements, stored as decimal text that seedShift() reads back.
bool StateFile::saveAll(MarketplaceState& state, seed::Shift seedShift, std::string& error) {
  if (!write(state, true, error)) return false;
  for (const auto& [name, value] : {std::pair{"seedShift", seedShift.seconds}, std::pair{"seedWallShift", seedShift.wallSeconds}}) {
    Statement fact(db_, "INSERT OR REPLACE INTO facts (name, value) VALUES (?, ?)");
    fact.bind(1, name);
    fact.bind(2, std::to_string(value));
    if (!fact.ok() || fact.step() != SQLITE_DONE) {
      error = "cannot write the state file " + path_.string() + ": " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool StateFile::saveChanges(MarketplaceState& state, std::string& error) { return write(state, false, error); }

// With `everything` set, all collections are candidates and both token tables are rewritten.
// Otherwise the touched collections are looked at, and one that was only read dumps to the text in
// written_ and is left out.
bool StateFile::write(MarketplaceState& state, bool everything, std::string& error) {
  std::map<std::string, std::string> changed;
  const auto touched = state.takeTouched();
  for (const auto& name : everything ? state.collectionNames() : std::vector<std::string>(touched.begin(), touched.end())) {
    if (!state.hasCollection(name)) continue;
    std::string text = dumped(state.collection(name));
    auto it = written_.find(name);
    if (it == written_.end() || it->second != text) changed[name] = std::move(text);
  }
  state.takeTouched();  // reading the collections above touched them again
  // The call stands before `everything` on purpose: the other way round, || would skip it on a
  // full save and leave the mark set for the next one.
  const bool logins = state.takeLoginsChanged() || everything;
  const bool grants = state.takeGrantsChanged() || everything;
  if (changed.empty() && !logins && !grants) return true;

  // The order matters: ROLLBACK would replace the error message, and the token tables must be back
  // at their old rows before rollBack() reads them.
  auto fail = [&] {
    error = "cannot write the state file " + path_.string() + ": " + sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // What the file does not hold is not the state either: the next answer claims none of it.
    rollBack(state, changed, logins, grants);
    return false;
  };
  // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows here and
  // not halfway through the rows.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  Statement put(db_, "INSERT OR REPLACE INTO collections (name, json) VALUES (?, ?)");
  if (!put.ok()) return fail();
  for (const auto& [name, text] : changed) {
    put.bind(1, name);
    put.bind(2, text);
    if (put.step() != SQLITE_DONE) return fail();
    put.reset();
  }
  if (logins) {
    // Emptied and filled again inside the transaction, so tokens that have left the state leave
    // the file too, and a failure brings the old rows back.
    if (sqlite3_exec(db_, "DELETE FROM logins", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    Statement login(db_, "INSERT INTO logins (token, user_id) VALUES (?, ?)");
    if (!login.ok()) return fail();
    for (const auto& [token, user] : state.loginTokens()) {
      login.bind(1, token);
      login.bind(2, user);
      if (login.step() != SQLITE_DONE) return fail();
      login.reset();
    }
  }
  if (grants) {
    if (sqlite3_exec(db_, "DELETE FROM grants", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    Statement grant(db_, "INSERT INTO grants (token, kind, secret, expires) VALUES (?, ?, ?, ?)");
    if (!grant.ok()) return fail();
    // The DELETE above removed both kinds, so both are written again even if only one of them
    // changed.
    for (const auto& [kind, name] : kTokenKinds) {
      for (const auto& [token, held] : state.grants(kind)) {
        grant.bind(1, token);
        grant.bind(2, std::string(name));
        grant.bind(3, held.secret);
        grant.bind(4, held.expires);
        if (grant.step() != SQLITE_DONE) return fail();
        grant.reset();
      }
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  // Only after the commit does written_ take the new texts. Earlier, a failure would leave it
  // claiming text that the file does not hold, and rollBack() would restore the wrong values.
  for (auto& [name, text] : changed) written_[name] = std::move(text);
  return true;
}

}  // namespace vorn::sim
