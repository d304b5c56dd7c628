#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/Database.h"

// What a damaged database file still holds, carried into the fresh file that takes its place.
namespace platform::sql {

// The rows of one table that still read, in the order of their row numbers.
struct SalvagedTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<Param>> rows;
  // Every row of the table read (a table the file does not have holds none and is whole).
  bool whole = true;
};

struct Salvage {
  std::vector<SalvagedTable> tables;
  // sqlite_sequence as it read: the last row number each AUTOINCREMENT table gave.
  std::map<std::string, std::int64_t, std::less<>> sequence;
  // The disk refused to open or read the file (an I/O error, a file it cannot open, no room for
  // what reading needs): nothing is known of what the file holds, so the salvage holds nothing
  // and is not whole, and the file is to be read again once the disk lets it, not given up.
  bool refused = false;
  // What the disk answered when it refused it.
  DiskFault fault = DiskFault::none;

  // Every row of every table read.
  bool whole() const;
  std::size_t rowCount() const;
  const SalvagedTable* table(std::string_view name) const;
};

// Reads `tables` of the file at `path` without writing anything to it, nor needing room on the
// disk (a file set aside, say; see Database::openReadOnly): each row with the table's own order of
// row numbers, skipping a row or a part of the table that is damaged and going on after it. A
// file that is not there, is no database or whose schema is damaged gives every table empty and
// not whole; one the disk does not let it open or read is refused (see Salvage::refused).
Salvage salvageRows(const std::string& path, std::span<const std::string> tables);

struct Carried {
  std::size_t rows = 0;
  bool whole = true;  // every salvaged row was written
  // The disk refused a write (full, failing), or the salvage's reading: what was written is not
  // all that would have been, and the caller rolls its transaction back to try again once the
  // disk takes it.
  bool diskFailed = false;
};

// Writes the salvaged rows into the same tables of `db`, in the columns both have, inside the
// caller's transaction; a row that cannot be written is left out. A write the disk refuses ends
// the carrying there, and a salvage the disk refused carries nothing (see Carried::diskFailed).
// The AUTOINCREMENT tables among them number on from where the salvaged file's numbering ended, and each has its entry in
// sqlite_sequence afterwards, so that the file no longer reads as unused (see isUnused) even when
// nothing was carried.
Carried carryOver(Database& db, const Salvage& salvage);

// Whether the file has never held a row in `tables` and never numbered one (sqlite_sequence is
// empty): a file made afresh that nothing was written to yet. None when that cannot be read.
std::optional<bool> isUnused(Database& db, std::span<const std::string> tables);

}  // namespace platform::sql
