#include "platform/core/PropertyList.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include "platform/core/Home.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr double kEpoch2001 = 978307200.0;
constexpr int kMaxDepth = 512;  // a hostile file must not exhaust the stack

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
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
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
    const char* p = std::char_traits<char>::find(kBase64, 64, c);
    if (!p || pad) return std::nullopt;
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
      const double since2001 = sec < 0 ? sec - fraction : sec + fraction;
      return PropertyList::dateJson(Date{since2001 + kEpoch2001});
    }
    case PLIST_DATA: {
      uint64_t len = 0;
      const char* p = plist_get_data_ptr(node, &len);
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
      PlistPtr arr(plist_new_array());
      for (const auto& e : j) {
        plist_t item = fromJson(e, depth + 1);
        if (!item) return nullptr;
        plist_array_append_item(arr.get(), item);
      }
      return arr.release();
    }
    case nlohmann::json::value_t::object: {
      if (auto d = PropertyList::dateOf(j)) {
        const double since2001 = d->seconds - kEpoch2001;
        if (!(std::fabs(since2001) < 2147483647.0)) return nullptr;
        double whole = std::floor(since2001);
        int32_t usec = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
        if (usec >= 1000000) whole += 1, usec -= 1000000;
        return plist_new_date(static_cast<int32_t>(whole), usec);
      }
      if (j.size() == 1 && j.contains(PropertyList::kDataKey) && j[PropertyList::kDataKey].is_string()) {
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

Value PropertyList::parse(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return Value();
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return Value();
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
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
  return std::fclose(f) == 0 && ok;
}

nlohmann::json PropertyList::dateJson(Date d) { return nlohmann::json{{kDateKey, d.seconds}}; }

Value PropertyList::date(Date d) { return Value(dateJson(d)); }

bool PropertyList::isDate(const nlohmann::json& j) {
  if (!j.is_object() || j.size() != 1) return false;
  auto it = j.find(kDateKey);
  return it != j.end() && it->is_number();
}

std::optional<Date> PropertyList::dateOf(const nlohmann::json& j) {
  if (!isDate(j)) return std::nullopt;
  return Date{j[kDateKey].get<double>()};
}

std::optional<Date> PropertyList::dateOf(const Value& value) { return dateOf(value.json()); }

Value PropertyList::data(std::string_view bytes) {
  return Value(nlohmann::json{{kDataKey, base64Encode(bytes)}});
}

std::optional<std::string> PropertyList::dataOf(const Value& value) {
  const auto& j = value.json();
  if (!j.is_object() || j.size() != 1 || !j.contains(kDataKey) || !j[kDataKey].is_string()) return std::nullopt;
  return base64Decode(j[kDataKey].get_ref<const std::string&>());
}

}  // namespace platform
