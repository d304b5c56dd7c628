#include "platform/ui/Utf16.h"

namespace ui::utf16 {

namespace {

// One step through UTF-8: the byte length of the character at `i` and its UTF-16 length.
struct Step {
  std::size_t bytes;
  std::size_t units;
};

Step stepAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t need = 0;
  if (c < 0x80) return {1, 1};
  if ((c & 0xE0) == 0xC0) need = 1;
  else if ((c & 0xF0) == 0xE0) need = 2;
  else if ((c & 0xF8) == 0xF0) need = 3;
  else return {1, 1};
  if (i + need >= s.size()) return {1, 1};
  for (std::size_t k = 1; k <= need; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, 1};
  }
  return {need + 1, need == 3 ? 2u : 1u};
}

}  // namespace

std::size_t length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto st = stepAt(s, i);
    i += st.bytes;
    units += st.units;
  }
  return units;
}

std::vector<std::string> characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    auto st = stepAt(s, i);
    out.emplace_back(s.substr(i, st.bytes));
    i += st.bytes;
  }
  return out;
}

std::optional<std::size_t> byteOffset(std::string_view s, std::size_t unitOffset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (units < unitOffset && i < s.size()) {
    auto st = stepAt(s, i);
    i += st.bytes;
    units += st.units;
  }
  if (units != unitOffset) return std::nullopt;
  return i;
}

bool replace(std::string& text, Range range, std::string_view replacement) {
  auto from = byteOffset(text, range.location);
  auto to = byteOffset(text, range.location + range.length);
  if (!from || !to || *to < *from) return false;
  text.replace(*from, *to - *from, replacement);
  return true;
}

std::size_t lastCharacterLength(std::string_view s) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto st = stepAt(s, i);
    i += st.bytes;
    last = st.units;
  }
  return last;
}

std::string prefix(std::string_view s, std::size_t units) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    auto st = stepAt(s, i);
    if (count + st.units > units) break;
    i += st.bytes;
    count += st.units;
  }
  return std::string(s.substr(0, i));
}

}  // namespace ui::utf16
