#pragma once

#include <cstddef>
#include <limits>

namespace ui {

// A range of text in UTF-16 code units, as the platform's text ranges count.
struct Range {
  std::size_t location = 0;
  std::size_t length = 0;

  static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
  std::size_t end() const { return location + length; }
  bool operator==(const Range&) const = default;
};

}  // namespace ui
