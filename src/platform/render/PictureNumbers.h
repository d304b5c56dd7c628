#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

// A number as picture files write them (a JPEG's segment lengths, a PNG's chunk lengths, an Exif
// block's entries): `size` bytes (1 to 4) at `at`, the most significant first, or the least where
// the file says so (an Exif block of "II"). The caller sees that the bytes are there. Any thread.
inline std::uint32_t pictureNumber(const std::string& bytes, std::size_t at, int size, bool littleEndian = false) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(littleEndian ? size - 1 - i : i)]);
    value = (value << 8) | byte;
  }
  return value;
}

}  // namespace ui
