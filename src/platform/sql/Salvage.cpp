#include "platform/sql/Salvage.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

namespace platform::sql {

namespace {

constexpr std::int64_t kFirstRow = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kLastRow = std::numeric_limits<std::int64_t>::max();

// A name of the caller's own schema, quoted as an identifier (names cannot be bound).
std::string quotedName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The columns of a table, from the schema alone; none when the table cannot be named.
std::optional<std::vector<std::string>> columnsOf(Database& db, std::string_view table) {
  auto rs = db.executeQuery("SELECT * FROM " + quotedName(table));
  if (!rs) return std::nullopt;
  std::vector<std::string> columns;
  for (int i = 0; i < rs->columnCount(); ++i) columns.push_back(rs->columnName(i));
  return columns;
}

// One table read row by row. The rows come by their row numbers; where the reading fails, the
// tree of the table is asked for the first row number past a given one (which reads no row) to
// tell a row that cannot be read (skipped alone) from a part of the tree that cannot (jumped
// over: the first number past which the tree answers again is found by doubling steps, then
// halving them).
class TableReader {
 public:
  TableReader(Database& db, SalvagedTable& table) : db_(db), table_(table) {}

  // Whether the disk refused a read: the reading stopped there.
  bool refused() const { return refused_; }

  void read() {
    const std::string name = quotedName(table_.name);
    std::string columns;
    for (const auto& column : table_.columns) columns += ", " + quotedName(column);
    scan_ = "SELECT rowid" + columns + " FROM " + name + " WHERE rowid >= ? ORDER BY rowid";
    probe_ = "SELECT rowid FROM " + name + " WHERE rowid >= ? ORDER BY rowid LIMIT 1";
    std::int64_t from = kFirstRow;
    // A row the reading failed at once already (a flag and a number: GCC's optimiser misreads an
    // optional here as used uninitialised).
    bool triedOnce = false;
    std::int64_t failedAt = 0;
    while (true) {
      auto rs = db_.executeQuery(scan_, {from});
      if (!rs) {
        table_.whole = false;
        refused_ = db_.failedOnTheDisk();
        return;
      }
      bool readAny = false;
      while (rs->next()) {
        readAny = true;
        const std::int64_t rowid = rs->integer(0);
        std::vector<Param> row;
        for (int i = 1; i < rs->columnCount(); ++i) row.push_back(rs->value(i));
        table_.rows.push_back(std::move(row));
        if (rowid == kLastRow) return;
        from = rowid + 1;
      }
      if (!rs->failed()) return;
      table_.whole = false;
      // A read the disk refused is no damage: what lies past it is not known.
      if ((refused_ = db_.failedOnTheDisk())) return;
      const Probe next = probe(from);
      if (refused_) return;
      if (next.failed) {
        auto past = pastUnreadable(from);
        if (!past) return;
        from = *past;
      } else if (!next.row) {
        return;
      } else if (*next.row != from || readAny || !triedOnce || failedAt != *next.row) {
        // The tree finds the next row: reading it may have failed, or the way to it. Tried once more.
        from = *next.row;
        triedOnce = true;
        failedAt = *next.row;
      } else {
        // That row itself cannot be read: it is left out.
        if (*next.row == kLastRow) return;
        from = *next.row + 1;
        triedOnce = false;
      }
    }
  }

 private:
  struct Probe {
    bool failed = false;
    std::optional<std::int64_t> row;  // the first row number at or past the one asked for
  };

  Probe probe(std::int64_t from) {
    Probe answer;
    auto rs = db_.executeQuery(probe_, {from});
    if (!rs) {
      answer.failed = true;
      return answer;
    }
    if (rs->next()) answer.row = rs->integer(0);
    answer.failed = rs->failed();
    rs->close();
    if (answer.failed && db_.failedOnTheDisk()) refused_ = true;
    return answer;
  }

  // The first row number at or past which the tree answers again, when asking at `failing` fails.
  std::optional<std::int64_t> pastUnreadable(std::int64_t failing) {
    std::int64_t low = failing;  // the tree fails here
    std::int64_t high = 0;       // and answers here
    for (std::uint64_t step = 1;; step = step > (std::uint64_t{1} << 62) ? step : step * 2) {
      const std::uint64_t room = static_cast<std::uint64_t>(kLastRow) - static_cast<std::uint64_t>(low);
      if (room == 0) return std::nullopt;
      const std::int64_t next = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + std::min(step, room));
      if (!probe(next).failed) {
        high = next;
        break;
      }
      if (refused_) return std::nullopt;
      low = next;
    }
    while (static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) > 1) {
      const std::int64_t middle =
          static_cast<std::int64_t>(static_cast<std::uint64_t>(low) +
                                    (static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)) / 2);
      if (probe(middle).failed) low = middle;
      else high = middle;
      if (refused_) return std::nullopt;
    }
    return high;
  }

  Database& db_;
  SalvagedTable& table_;
  std::string scan_;
  std::string probe_;
  bool refused_ = false;
};

bool isAutoincrement(Database& db, std::string_view table) {
  auto rs = db.executeQuery("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {std::string(table)});
  if (!rs || !rs->next()) return false;
  std::string sql = rs->text(0).value_or("");
  rs->close();
  for (char& c : sql) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return sql.find("AUTOINCREMENT") != std::string::npos;
}

}  // namespace

bool Salvage::whole() const {
  return std::all_of(tables.begin(), tables.end(), [](const SalvagedTable& table) { return table.whole; });
}

std::size_t Salvage::rowCount() const {
  std::size_t count = 0;
  for (const auto& table : tables) count += table.rows.size();
  return count;
}

const SalvagedTable* Salvage::table(std::string_view name) const {
  for (const auto& table : tables)
    if (table.name == name) return &table;
  return nullptr;
}

Salvage salvageRows(const std::string& path, std::span<const std::string> tables) {
  Salvage salvage;
  for (const auto& name : tables) salvage.tables.push_back(SalvagedTable{name, {}, {}, false});
  Salvage refused = salvage;
  refused.refused = true;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return salvage;  // nothing there to read
  Database db(path);
  // What the disk refused, as its last answer says.
  const auto refusal = [&] {
    refused.fault = db.diskFault();
    return refused;
  };
  if (!db.openReadOnly()) return db.failedOnTheDisk() ? refusal() : salvage;
  // The schema is read as it is first: the schema errors that writable_schema lets pass would
  // let a read the disk refuses pass too (every table would read as not there).
  {
    auto schema = db.executeQuery("SELECT count(*) FROM sqlite_master");
    const bool read = schema && schema->next();
    if (schema) schema->close();
    if (!read && db.failedOnTheDisk()) return refusal();
  }
  // A file cut short is refused as a whole unless the schema may be off; the pages that are
  // there still read (the connection writes nothing either way).
  db.executeUpdate("PRAGMA writable_schema = ON");
  std::vector<std::string> present;
  {
    auto schema = db.executeQuery("SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!schema) return db.failedOnTheDisk() ? refusal() : salvage;
    while (schema->next())
      if (auto name = schema->text(0)) present.push_back(*name);
    if (schema->failed()) return db.failedOnTheDisk() ? refusal() : salvage;
  }
  for (auto& table : salvage.tables) {
    table.whole = true;
    if (std::none_of(present.begin(), present.end(), [&](const std::string& name) { return sameName(name, table.name); }))
      continue;
    auto columns = columnsOf(db, table.name);
    if (!columns) {
      if (db.failedOnTheDisk()) return refusal();
      table.whole = false;
      continue;
    }
    table.columns = std::move(*columns);
    TableReader reader(db, table);
    reader.read();
    if (reader.refused()) return refusal();
  }
  if (std::find(present.begin(), present.end(), "sqlite_sequence") != present.end()) {
    auto rs = db.executeQuery("SELECT name, seq FROM sqlite_sequence");
    while (rs && rs->next())
      if (auto name = rs->text(0)) salvage.sequence[*name] = rs->integer(1);
    if ((!rs || rs->failed()) && db.failedOnTheDisk()) return refusal();
  }
  return salvage;
}

Carried carryOver(Database& db, const Salvage& salvage) {
  Carried carried;
  // A file the disk did not let be read is not carried as one that held nothing.
  if (salvage.refused) {
    carried.whole = false;
    carried.diskFailed = true;
    return carried;
  }
  for (const auto& table : salvage.tables) {
    const auto own = columnsOf(db, table.name);
    if (!own) {
      carried.whole = carried.whole && table.rows.empty();
      continue;
    }
    // The columns both have, by their place in the salvaged rows.
    std::vector<std::size_t> places;
    std::string names, marks;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (std::none_of(own->begin(), own->end(), [&](const std::string& c) { return sameName(c, table.columns[i]); }))
        continue;
      places.push_back(i);
      names += (names.empty() ? "" : ", ") + quotedName(table.columns[i]);
      marks += marks.empty() ? "?" : ", ?";
    }
    if (!places.empty()) {
      const std::string insert = "INSERT INTO " + quotedName(table.name) + " (" + names + ") VALUES (" + marks + ")";
      std::vector<Param> params;
      for (const auto& row : table.rows) {
        params.clear();
        for (std::size_t place : places) params.push_back(place < row.size() ? row[place] : Param());
        if (db.executeUpdate(insert, params)) {
          ++carried.rows;
        } else {
          carried.whole = false;
          if (db.failedOnTheDisk()) {
            carried.diskFailed = true;
            return carried;
          }
        }
      }
    } else if (!table.rows.empty()) {
      carried.whole = false;
    }
    if (!isAutoincrement(db, table.name)) continue;
    auto given = salvage.sequence.find(table.name);
    const std::int64_t last = given == salvage.sequence.end() ? 0 : given->second;
    const bool numbered =
        db.executeUpdate("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?", {last, table.name}) &&
        (db.changes() != 0 ||
         db.executeUpdate("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {table.name, last}));
    if (!numbered && db.failedOnTheDisk()) {
      carried.diskFailed = true;
      return carried;
    }
  }
  return carried;
}

std::optional<bool> isUnused(Database& db, std::span<const std::string> tables) {
  const auto holdsARow = [&](const std::string& sql) -> std::optional<bool> {
    auto rs = db.executeQuery(sql);
    if (!rs) return false;  // no such table: nothing in it
    const bool found = rs->next();
    if (!found && rs->failed()) return std::nullopt;
    rs->close();
    return found;
  };
  auto numbered = holdsARow("SELECT 1 FROM sqlite_sequence LIMIT 1");
  if (!numbered) return std::nullopt;
  if (*numbered) return false;
  for (const auto& table : tables) {
    auto held = holdsARow("SELECT 1 FROM " + quotedName(table) + " LIMIT 1");
    if (!held) return std::nullopt;
    if (*held) return false;
  }
  return true;
}

}  // namespace platform::sql
