#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sql/Database.h"

namespace vorn::test {

// Damages a closed database file as a failing disk can: the first bytes of the first page of
// `table` overwritten, the rest of the file as it was.
inline void overwriteFirstPageOf(const std::filesystem::path& file, const std::string& table) {
  std::size_t page = 0;
  {
    platform::sql::Database db(file.string());
    ASSERT_TRUE(db.openReadOnly()) << db.lastErrorMessage();
    auto rows = db.executeQuery("SELECT rootpage FROM sqlite_master WHERE name = ?", {table});
    ASSERT_TRUE(rows && rows->next()) << table;
    page = static_cast<std::size_t>(rows->integer(0));
  }
  unsigned char size[2] = {};
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekg(16);
  io.read(reinterpret_cast<char*>(size), 2);
  const std::size_t pageSize = size[0] == 0 && size[1] == 1 ? 65536 : (std::size_t{size[0]} << 8) | size[1];
  io.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
  io << std::string(64, '\xff');
  ASSERT_TRUE(io.good());
}

}  // namespace vorn::test
