/*
 * Turns a client's form body or JSON text into values and reads single values leniently out of
 * them. readJson feeds the parser's events to ExactReader, which asks holdsDigits about each
 * floating number and keeps it as text when the double would lose digits. The readers further down
 * take decimal text as well as numbers, so a number kept as text still reads. Input that does not
 * fit comes back as nullopt, an empty text or false.
 */
#include "sim/methods/Params.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vorn::sim::params {

namespace {

using nlohmann::json;

// A decimal number's value as its significant digits and the power of ten they are scaled by
// ("120.50" and "1.205e2" both as "1205" and -1); none for what is not a plain JSON number.
std::optional<std::pair<std::string, long long>> decimalValue(std::string_view text) {
  // The sign is stepped over and left out of the result, so "-5" and "5" give the same pair;
  // holdsDigits therefore compares magnitudes.
  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  std::string digits;
  long long exponent = 0;
  const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  while (digit(at)) digits.push_back(text[at++]);
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (digit(at)) {
      digits.push_back(text[at++]);
      // Each digit after the point lowers the scale by one: "120.50" stands at "12050" and -2
      // here, before the zeros are trimmed.
      --exponent;
    }
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool below = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // The cap in the loop keeps a very long exponent from overflowing: the largest step is
    // 1,000,000,000 * 10 + 9, well inside a long long.
    long long written = 0;
    if (!digit(at)) return std::nullopt;
    while (digit(at)) written = std::min(written * 10 + (text[at++] - '0'), 1'000'000'000LL);
    exponent += below ? -written : written;
  }
  if (at != text.size() || digits.empty()) return std::nullopt;
  // For a text of zeros find_first_not_of gives npos, which min turns into the full length, so all
  // digits go.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // Trailing zeros move into the exponent so that equal values have one form: "12050" and -2
  // becomes "1205" and -1.
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  // Zero has no digits left to scale, so "0", "0.00" and "0e5" must share one exponent to compare
  // equal.
  if (digits.empty()) exponent = 0;
  return std::pair{digits, exponent};
}

// Whether the double read from a number's text gives that number back, digit for digit.
bool holdsDigits(double value, std::string_view text) {
  if (!std::isfinite(value)) return false;
  char shortest[64];
  // Without a format to_chars writes the shortest text that reads back as the same double. 0.1
  // comes back as "0.1" and matches; 0.12345678901234567891 comes back with fewer digits and does
  // not.
  const auto written = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(value));
  if (written.ec != std::errc()) return false;
  const auto kept = decimalValue(std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)));
  const auto sent = decimalValue(text[0] == '-' ? text.substr(1) : text);
  return kept && sent && *kept == *sent;
}

// Builds the value as the library's own reader does, keeping the digits of the numbers a double
// does not hold.
class ExactReader : public nlohmann::json_sax<json> {
 public:
  // Complete once sax_parse has returned true; after a parse error it may hold a half-built value.
  json result;

  bool null() override { return put(json(nullptr)); }
  bool boolean(bool value) override { return put(json(value)); }
  bool number_integer(number_integer_t value) override { return put(json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return put(json(value)); }
  // The parser calls this for numbers with a fraction or exponent and for integers past 64 bits,
  // with the text as written. 123456789012345678901 therefore ends up as a JSON string.
  bool number_float(number_float_t value, const string_t& text) override {
    return put(holdsDigits(value, text) ? json(value) : json(text));
  }
  bool string(string_t& value) override { return put(json(std::move(value))); }
  bool binary(binary_t& value) override { return put(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(json::object()); }
  // The name waits here until its value arrives, when place() uses it.
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  // Returning false makes sax_parse return false, so readJson answers with nothing instead of an
  // exception.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Puts a value where the reading stands: the whole, the next item of an array, or under the
  // last key of an object. Where it went.
  json* place(json value) {
    if (open_.empty()) {
      result = std::move(value);
      return &result;
    }
    json& into = *open_.back();
    if (into.is_array()) {
      into.push_back(std::move(value));
      return &into.back();
    }
    // A repeated key finds the slot it made before, so the last value sent wins.
    json& slot = into[key_];
    slot = std::move(value);
    return &slot;
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json value) {
    // The empty container goes into its parent first and is filled there through the pointer, so
    // close() has nothing to copy.
    open_.push_back(place(std::move(value)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  // The containers now being read, outermost first. The pointers stay valid because only the
  // innermost one grows: nothing is added to a parent while its child is open.
  std::vector<json*> open_;
  // One name is enough for nested objects, since it is used as soon as the value is placed, before
  // an inner key can replace it.
  string_t key_;
};

}  // namespace

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> formDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Two characters must follow the percent sign: "%41" decodes to "A", while "%4" at the end
      // is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> readForm(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    auto amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    // Empty pairs are passed over, so "a=1&&b=2&" reads as two fields.
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    // Without "=" the whole pair is the name and the value is empty. The split comes before
    // decoding, so an escaped "%3D" or "%26" stays part of its name or value.
    auto name = formDecode(pair.substr(0, eq));
    auto value = formDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    // Names are compared after decoding, so "a=1&%61=2" counts as a repeated field and refuses the
    // whole body.
    if (!fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return fields;
}

std::optional<json> readJson(std::string_view text) {
  ExactReader reader;
  if (!json::sax_parse(text, &reader)) return std::nullopt;
  return std::move(reader.result);
}

std::string textOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Below 9e15 a double holds every integer exactly, so the cast changes nothing: 12.0 gives
    // "12", while 12.5 falls through to the empty text.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
  }
  return "";
}

std::string text(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return "";
  auto it = object.find(key);
  return it == object.end() ? std::string() : textOf(*it);
}

std::optional<double> numberOf(const nlohmann::json& value) {
  if (value.is_number()) {
    double d = value.get<double>();
    if (std::isfinite(d)) return d;
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty() || s.size() > 64) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // The parse must reach the end of the text, so "12abc" is refused rather than read as 12;
  // "1e999" overflows to infinity and is refused too.
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<long long> integerOf(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_unsigned()) {
    auto u = value.get<unsigned long long>();
    if (u > 9223372036854775807ULL) return std::nullopt;
    return static_cast<long long>(u);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty() || s.size() > 19) return std::nullopt;
  char* end = nullptr;
  long long n = std::strtoll(s.c_str(), &end, 10);
  // Leftover characters refuse the text, so "1.5" gives none and not 1.
  if (end != s.c_str() + s.size()) return std::nullopt;
  return n;
}

std::optional<long long> integer(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  return it == object.end() ? std::nullopt : integerOf(*it);
}

bool isTrue(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_string()) {
    std::string s = asciiLower(it->get<std::string>());
    // Of the texts just these two count: "2" is false although the number 2 is true.
    return s == "true" || s == "1";
  }
  auto n = integerOf(*it);
  return n && *n != 0;
}

std::string asciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool isMobile(const std::string& text) {
  if (text.size() != 11 || text[0] != '1') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // The length check above guarantees that text[1] exists. 13812345678 passes, 12812345678 does
  // not.
  return std::string("34578").find(text[1]) != std::string::npos;
}

}  // namespace vorn::sim::params
