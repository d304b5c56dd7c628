#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Home.h"
#include "platform/sql/Database.h"

namespace vorn::test {

// The page size a database file's header names.
inline std::size_t pageSizeOf(const std::filesystem::path& file) {
  unsigned char size[2] = {};
  std::ifstream in(file, std::ios::binary);
  in.seekg(16);
  in.read(reinterpret_cast<char*>(size), 2);
  return size[0] == 0 && size[1] == 1 ? 65536 : (std::size_t{size[0]} << 8) | size[1];
}

// The first page of a table or an index, as the schema of the (closed) file names it; 0 when it
// has none.
inline std::size_t rootPageOf(const std::filesystem::path& file, const std::string& name) {
  platform::sql::Database db(file.string());
  if (!db.openReadOnly()) return 0;
  auto rows = db.executeQuery("SELECT rootpage FROM sqlite_master WHERE name = ?", {name});
  if (!rows || !rows->next()) return 0;
  return static_cast<std::size_t>(rows->integer(0));
}

// Writes `bytes` over a page of a closed database file, `offset` bytes into it.
inline void overwritePage(const std::filesystem::path& file, std::size_t page, std::size_t offset,
                          const std::string& bytes) {
  ASSERT_GT(page, 0u);
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(static_cast<std::streamoff>((page - 1) * pageSizeOf(file) + offset));
  io << bytes;
  ASSERT_TRUE(io.good());
}

// Damages a closed database file as a failing disk can: the first bytes of the first page of
// `table` (or of an index) overwritten, the rest of the file as it was.
inline void overwriteFirstPageOf(const std::filesystem::path& file, const std::string& table) {
  const std::size_t page = rootPageOf(file, table);
  ASSERT_GT(page, 0u) << table;
  overwritePage(file, page, 0, std::string(64, '\xff'));
}

// Damages the entries of an index of a closed file but not its page's layout: the last bytes of
// its first page, where the entries lie, overwritten. Reads through the index find wrong rows or
// none; rebuilding the index from its table mends it.
inline void overwriteEntriesOf(const std::filesystem::path& file, const std::string& index) {
  const std::size_t page = rootPageOf(file, index);
  ASSERT_GT(page, 0u) << index;
  overwritePage(file, page, pageSizeOf(file) - 64, std::string(64, '\x01'));
}

// The pages a table's first page points to, in the order of its rows (none when all its rows fit
// on that one page).
inline std::vector<std::size_t> childPagesOf(const std::filesystem::path& file, const std::string& table) {
  const std::size_t root = rootPageOf(file, table);
  const std::size_t size = pageSizeOf(file);
  std::vector<unsigned char> page(size);
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>((root - 1) * size));
  in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(size));
  const std::size_t header = root == 1 ? 100 : 0;
  const auto be = [&](std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | page[at + static_cast<std::size_t>(i)];
    return value;
  };
  std::vector<std::size_t> children;
  if (page[header] != 0x05) return children;  // not an inner page of a table
  const std::uint32_t cells = be(header + 3, 2);
  for (std::uint32_t i = 0; i < cells; ++i) children.push_back(be(be(header + 12 + 2 * i, 2), 4));
  children.push_back(be(header + 8, 4));  // the right-most
  return children;
}

// The mark an earlier run leaves beside a database file when a read or a write of it met damage
// (platform::sql::Database::markWhenDamaged).
inline void markDamaged(const std::filesystem::path& file) {
  ASSERT_TRUE(platform::writeFileAtomically(file.string() + "-damaged", "database disk image is malformed"));
}

}  // namespace vorn::test
