/*
 * Turns property lists into JSON values and back through libplist. Reading goes from bytes through
 * parse(), which checks a binary list's structure before the library sees it, and then toJson();
 * writing goes through fromJson() and serialize() to a file. Dates and raw data, which JSON lacks,
 * travel as objects with a single reserved key, and both directions must agree on that form. The
 * directions differ on what they cannot hold: reading drops such an element, writing refuses the
 * whole list.
 */
#include "platform/core/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include "platform/core/Home.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr double kEpoch2001 = 978307200.0;
constexpr int kMaxDepth = BoundedJsonReader::kMaxJsonDepth;  // a hostile file must not exhaust the stack

// Frees a node with everything below it, so only a root or a node not yet attached to a parent may
// be held this way.
struct PlistFree {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(std::string_view in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5
    // and 46, which is "TWFu".
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  // One or two bytes are left over, and "=" fills the group to four characters: "M" becomes "TQ=="
  // and "Ma" becomes "TWE=".
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Gathers 6 bits a character and puts out a byte whenever 8 are there. Whitespace is skipped,
// since XML lists wrap their data; any other foreign character, or data after a "=", gives none.
std::optional<std::string> base64Decode(std::string_view in) {
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  std::size_t pad = 0;
  for (char c : in) {
    if (c == '=') {
      ++pad;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    // The length 64 leaves out the alphabet's terminating NUL, so a NUL in the input is not taken
    // for a digit.
    const char* p = std::char_traits<char>::find(kBase64, 64, c);
    if (!p || pad) return std::nullopt;
    // Old bits run off the top of the unsigned accumulator without harm, as at most the lowest 10
    // are still needed.
    acc = (acc << 6) | static_cast<unsigned>(p - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  if (pad > 2) return std::nullopt;
  return out;
}

// The binary format, as far as the library must not be handed what it asserts on: the library
// aborts the process when it reads a dictionary key holding a NUL (a UTF-16 key with U+0000),
// so every key of every dictionary is checked here first. Big-endian throughout.
class BinaryListCheck {
 public:
  explicit BinaryListCheck(std::string_view bytes) : b_(bytes) {}

  // False for a list whose trailer, offsets or dictionaries do not hold together, or that
  // has a dictionary key that is not a text free of NULs.
  bool keysAreSafe() {
    constexpr std::size_t kHeader = 8, kTrailer = 32;
    // Comes first because byte() does not check its position, and the subtraction below would wrap
    // for a shorter list.
    if (b_.size() < kHeader + kTrailer) return false;
    const std::size_t trailer = b_.size() - kTrailer;
    offsetSize_ = byte(trailer + 6);
    refSize_ = byte(trailer + 7);
    uint64_t objects = 0, tableAt = 0;
    if (!number(trailer + 8, 8, objects) || !number(trailer + 24, 8, tableAt)) return false;
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
    // Dividing the room rather than multiplying the count cannot overflow: with the table at 90,
    // the trailer at 100 and 1-byte offsets, at most 10 objects pass. The line above has already
    // ruled out a zero divisor.
    if (tableAt < kHeader || tableAt > trailer || objects > (trailer - tableAt) / offsetSize_) return false;
    objects_ = objects;
    tableAt_ = tableAt;
    // Goes through the offset table rather than down from the root, so it needs no recursion, and
    // a list that refers to itself cannot make it loop.
    for (uint64_t i = 0; i < objects_; ++i) {
      uint64_t at = 0;
      if (!objectAt(i, at)) return false;
      if ((byte(at) >> 4) == 0xD && !dictionaryKeysAreSafe(at)) return false;
    }
    return true;
  }

 private:
  // Unchecked: the caller must have shown that the position lies inside the bytes.
  unsigned byte(std::size_t at) const { return static_cast<unsigned char>(b_[at]); }

  bool number(std::size_t at, std::size_t size, uint64_t& out) const {
    // Compared by subtraction, since at + size could wrap around for a huge position read from the
    // file.
    if (at > b_.size() || size > b_.size() - at) return false;
    out = 0;
    for (std::size_t i = 0; i < size; ++i) out = (out << 8) | byte(at + i);
    return true;
  }

  bool objectAt(uint64_t index, uint64_t& at) const {
    if (index >= objects_ || !number(static_cast<std::size_t>(tableAt_ + index * offsetSize_), offsetSize_, at))
      return false;
    // An object must start after the 8-byte header and before the offset table, so a caller may
    // read its marker byte without a further check.
    return at >= 8 && at < tableAt_;
  }

  // The count of an object whose marker's low nibble is 0xF: an integer object follows.
  bool count(uint64_t at, uint64_t& n, uint64_t& start) const {
    // The marker 0xD3 gives 3 entries starting at at + 1. The bytes 0xDF 0x10 0x14 give 20 entries
    // starting at at + 3: 0x10 announces a one-byte integer, and 0x14 is its value.
    const unsigned low = byte(static_cast<std::size_t>(at)) & 0xF;
    if (low != 0xF) {
      n = low;
      start = at + 1;
      return true;
    }
    if (at + 1 >= tableAt_) return false;
    const unsigned marker = byte(static_cast<std::size_t>(at + 1));
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) return false;
    const std::size_t size = std::size_t{1} << (marker & 0xF);
    start = at + 2 + size;
    return number(static_cast<std::size_t>(at + 2), size, n) && start <= tableAt_;
  }

  bool dictionaryKeysAreSafe(uint64_t at) const {
    uint64_t n = 0, refs = 0;
    // Each entry takes two references, one for the key and one for the value. count() gives no
    // start beyond the table, so the subtraction cannot wrap.
    if (!count(at, n, refs) || n > (tableAt_ - refs) / refSize_ / 2) return false;
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t key = 0, keyAt = 0;
      // The key references stand together ahead of the value references, so the first n are all
      // that is read here.
      if (!number(static_cast<std::size_t>(refs + i * refSize_), refSize_, key) || !objectAt(key, keyAt)) return false;
      if (!textIsFreeOfNul(keyAt)) return false;
    }
    return true;
  }

  bool textIsFreeOfNul(uint64_t at) const {
    const unsigned kind = byte(static_cast<std::size_t>(at)) >> 4;
    if (kind != 0x5 && kind != 0x6) return false;  // a key is a text, ASCII or UTF-16
    uint64_t n = 0, start = 0;
    if (!count(at, n, start)) return false;
    // A UTF-16 text counts 2-byte units, not bytes.
    const uint64_t unit = kind == 0x6 ? 2 : 1;
    if (n > (tableAt_ - start) / unit) return false;
    for (uint64_t i = 0; i < n; ++i) {
      bool zero = true;
      // A UTF-16 unit is a NUL only when both its bytes are zero: "A" is 00 41 and passes.
      for (uint64_t k = 0; k < unit; ++k) zero = zero && byte(static_cast<std::size_t>(start + i * unit + k)) == 0;
      if (zero) return false;
    }
    return true;
  }

  std::string_view b_;
  unsigned offsetSize_ = 0, refSize_ = 0;
  uint64_t objects_ = 0, tableAt_ = 0;
};

// Null stands for whatever has no JSON form or lies too deep; the array and dictionary cases leave
// such an element out, so an array may come back shorter than it was stored.
nlohmann::json toJson(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return nlohmann::json();
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return b != 0;
    }
    case PLIST_UINT: {
      // This libplist keeps every integer in 64 bits; negative ones arrive as two's complement.
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // The cast brings the sign back: 64 set bits become -1.
      return static_cast<int64_t>(u);
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return u;
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      // JSON has no form for NaN or the infinities.
      if (!std::isfinite(d)) return nlohmann::json();
      return d;
    }
    case PLIST_STRING: {
      uint64_t len = 0;
      const char* p = plist_get_string_ptr(node, &len);
      return text::sanitizeUtf8(std::string_view(p ? p : "", p ? len : 0));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // The library splits a negative time into a truncated second and a positive fraction.
      const double fraction = usec / 1e6;
      // For -1.5 the parts are -1 and 500000, so the fraction is subtracted; adding it would give
      // -0.5.
      const double since2001 = sec < 0 ? sec - fraction : sec + fraction;
      return PropertyList::dateJson(Date{since2001 + kEpoch2001});
    }
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
      // Wrapped under its own key, so that fromJson() can tell data from a text that happens to
      // look like base64.
      return nlohmann::json{{PropertyList::kDataKey, base64Encode(std::string_view(p ? p : "", p ? len : 0))}};
    }
    case PLIST_ARRAY: {
      auto arr = nlohmann::json::array();
      const uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) {
        auto v = toJson(plist_array_get_item(node, i), depth + 1);
        if (!v.is_null()) arr.push_back(std::move(v));
      }
      return arr;
    }
    case PLIST_DICT: {
      auto obj = nlohmann::json::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(node, it, &key, &val);
        // A missing value marks the end of the dictionary. Each key is a copy the caller owns, so
        // it is freed on either way out of the step.
        if (!val) {
          std::free(key);
          break;
        }
        auto v = toJson(val, depth + 1);
        if (key && !v.is_null()) obj[text::sanitizeUtf8(key)] = std::move(v);
        std::free(key);
      }
      std::free(it);
      return obj;
    }
    default:
      return nlohmann::json();
  }
}

// Null for a value that a list cannot hold.
plist_t fromJson(const nlohmann::json& j, int depth) {
  if (depth > kMaxDepth) return nullptr;
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return plist_new_bool(j.get<bool>() ? 1 : 0);
    case nlohmann::json::value_t::number_integer:
      // A negative number is passed as its two's complement, which toJson() turns back: -1 goes
      // out as 2^64 - 1 and returns as -1.
      return plist_new_uint(static_cast<uint64_t>(j.get<int64_t>()));
    case nlohmann::json::value_t::number_unsigned: {
      const uint64_t u = j.get<uint64_t>();
      // Beyond the signed range a list integer would read back negative: keep the magnitude.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return plist_new_real(static_cast<double>(u));
      return plist_new_uint(u);
    }
    case nlohmann::json::value_t::number_float: {
      const double d = j.get<double>();
      return std::isfinite(d) ? plist_new_real(d) : nullptr;
    }
    case nlohmann::json::value_t::string:
      return plist_new_string(text::sanitizeUtf8(j.get_ref<const std::string&>()).c_str());
    case nlohmann::json::value_t::array: {
      // Held by a PlistPtr so that the early return below frees the elements already added.
      PlistPtr arr(plist_new_array());
      for (const auto& e : j) {
        plist_t item = fromJson(e, depth + 1);
        if (!item) return nullptr;
        // The array owns the item from here on, so the item must not be freed separately.
        plist_array_append_item(arr.get(), item);
      }
      return arr.release();
    }
    case nlohmann::json::value_t::object: {
      // Dates and data are looked for before the general case, which would write them as ordinary
      // dictionaries.
      if (auto d = PropertyList::dateOf(j)) {
        const double since2001 = d->seconds - kEpoch2001;
        // Written as a negation so that NaN is refused too. The bound leaves room for the carry
        // below: the floor is at most 2147483646, and one more still fits in 32 bits.
        if (!(std::fabs(since2001) < 2147483647.0)) return nullptr;
        // Rounding down keeps the microseconds from being negative: -1.5 becomes -2 and 500000.
        double whole = std::floor(since2001);
        int32_t usec = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
        // Rounding can fill the second: 1.9999997 gives 1 and 1000000, which is carried to 2 and
        // 0.
        if (usec >= 1000000) whole += 1, usec -= 1000000;
        return plist_new_date(static_cast<int32_t>(whole), usec);
      }
      if (j.size() == 1 && j.contains(PropertyList::kDataKey) && j[PropertyList::kDataKey].is_string()) {
        // A text that is not base64 falls through and is written as an ordinary dictionary.
        if (auto bytes = base64Decode(j[PropertyList::kDataKey].get_ref<const std::string&>()))
          return plist_new_data(bytes->data(), bytes->size());
      }
      PlistPtr dict(plist_new_dict());
      for (auto it = j.begin(); it != j.end(); ++it) {
        plist_t item = fromJson(it.value(), depth + 1);
        if (!item) return nullptr;
        plist_dict_set_item(dict.get(), text::sanitizeUtf8(it.key()).c_str(), item);
      }
      return dict.release();
    }
    default:
      return nullptr;  // null, discarded, binary
  }
}

}  // namespace

Value PropertyList::read(const std::filesystem::path& path) {
  std::string bytes;
  if (!readFile(path, bytes)) return Value();
  return parse(bytes);
}

Value PropertyList::readStored(const std::filesystem::path& path) {
  std::string bytes;
  // A file that readFile() cannot read stays where it is; only bytes that were read and do not
  // parse are set aside.
  if (!readFile(path, bytes)) return Value();
  // An empty file holds nothing to look at: what a write the disk refused (or a run ended in it)
  // leaves of a list it was making, no damage.
  if (bytes.empty()) return Value();
  Value list = parse(bytes);
  if (list.isNil()) {
    // Left in place it would be written over by the next change; deleted, it could not be looked at.
    if (auto aside = setAsideUnreadable(path))
      logError("the property list " + path.filename().string() + " cannot be read: set aside as " +
               aside->filename().string());
  }
  return list;
}

Value PropertyList::parse(std::string_view bytes) {
  // The library takes a 32-bit length, so the cast below would cut a longer input short.
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return Value();
  if (bytes.substr(0, 6) == "bplist" && !BinaryListCheck(bytes).keysAreSafe()) return Value();
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return Value();
  // Takes the root over at once, so it is freed on each return below.
  PlistPtr owner(root);
  auto j = toJson(root, 0);
  if (j.is_null()) return Value();
  return Value(std::move(j));
}

std::optional<std::string> PropertyList::serialize(const Value& value, Format format) {
  if (value.isNilOrNull()) return std::nullopt;
  PlistPtr root(fromJson(value.json(), 0));
  if (!root) return std::nullopt;
  char* out = nullptr;
  uint32_t len = 0;
  if (format == Format::Xml) {
    plist_to_xml(root.get(), &out, &len);
    if (!out) return std::nullopt;
    // Copied, because the buffer is the library's and goes back through its own free function.
    std::string s(out, len);
    plist_to_xml_free(out);
    return s;
  }
  plist_to_bin(root.get(), &out, &len);
  if (!out) return std::nullopt;
  std::string s(out, len);
  plist_to_bin_free(out);
  return s;
}

bool PropertyList::write(const Value& value, const std::filesystem::path& path, bool atomically, Format format) {
  auto bytes = serialize(value, format);
  if (!bytes) return false;
  if (atomically) return writeFileAtomically(path, *bytes);
  if (path.has_parent_path()) createPrivateFolders(path.parent_path());
  std::error_code ec;
  // Asked before makePrivateFile(), after which the file exists either way. The link itself is
  // looked at, so a dangling link counts as there and is not removed after a failed write.
  const bool made = !std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  if (!makePrivateFile(path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
  // fclose() stands first so that the file is closed even after a short write. It also flushes the
  // buffer, so a full disk may show only here.
  if (std::fclose(f) == 0 && ok) return true;
  // A file this write made and the disk did not take whole is no list: it goes, the system's
  // answer kept for the caller.
  const int refused = errno;
  if (made) std::filesystem::remove(path, ec);
  errno = refused;
  return false;
}

nlohmann::json PropertyList::dateJson(Date d) { return nlohmann::json{{kDateKey, d.seconds}}; }

Value PropertyList::date(Date d) { return Value(dateJson(d)); }

bool PropertyList::isDate(const nlohmann::json& j) {
  // An object with further keys beside the date key is an ordinary dictionary, not a date.
  if (!j.is_object() || j.size() != 1) return false;
  auto it = j.find(kDateKey);
  return it != j.end() && it->is_number();
}

std::optional<Date> PropertyList::dateOf(const nlohmann::json& j) {
  if (!isDate(j)) return std::nullopt;
  return Date{j[kDateKey].get<double>()};
}

std::optional<Date> PropertyList::dateOf(const Value& value) {
  const Value seconds = value[kDateKey];
  if (value.count() != 1 || !seconds.isNumber()) return std::nullopt;
  return Date{seconds.doubleValue()};
}

Value PropertyList::data(std::string_view bytes) {
  return Value(nlohmann::json{{kDataKey, base64Encode(bytes)}});
}

// None when the value has other keys too, when the entry is no text, and when the text is not
// base64.
std::optional<std::string> PropertyList::dataOf(const Value& value) {
  const auto text = value[kDataKey].stringView();
  if (value.count() != 1 || !text) return std::nullopt;
  return base64Decode(*text);
}

}  // namespace platform
