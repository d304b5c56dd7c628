#pragma once

#include <compare>
#include <string>

namespace ui {

// A row of a sectioned list (tables, pickers): section, then row, both from 0.
struct IndexPath {
  long section = 0;
  long row = 0;

  static IndexPath indexPathForRow(long row, long section) { return {section, row}; }
  // The same path under the name collection-like lists use.
  long item() const { return row; }

  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;
  // "[0,2]"
  std::string description() const { return "[" + std::to_string(section) + "," + std::to_string(row) + "]"; }
};

}  // namespace ui
