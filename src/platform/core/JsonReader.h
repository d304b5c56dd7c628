#pragma once

// The one JSON reader of the platform, for .cpp files only (it pulls in the full JSON library).

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform {

// Builds a JSON value from text, refusing nesting deeper than kMaxJsonDepth: copying, printing
// and freeing a value recurse once per level, so a deeper one from outside could exhaust the
// stack. With `keepLongIntegers`, an integer too long for 64 bits is kept as the text of its
// digits (read as a double it would lose them).
class BoundedJsonReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  static constexpr int kMaxJsonDepth = 512;

  BoundedJsonReader(nlohmann::json& result, bool keepLongIntegers)
      : json_sax_dom_parser(result, false), keepLongIntegers_(keepLongIntegers) {}

  bool start_object(std::size_t elements) { return deeper() && json_sax_dom_parser::start_object(elements); }
  bool end_object() { return shallower() && json_sax_dom_parser::end_object(); }
  bool start_array(std::size_t elements) { return deeper() && json_sax_dom_parser::start_array(elements); }
  bool end_array() { return shallower() && json_sax_dom_parser::end_array(); }

  bool number_float(number_float_t value, const string_t& text) {
    if (keepLongIntegers_ && isWholeNumber(text)) {
      string_t digits = text;
      return json_sax_dom_parser::string(digits);
    }
    return json_sax_dom_parser::number_float(value, text);
  }

  // Parses the whole text; false when it is not one JSON value or nests too deep.
  static bool read(std::string_view text, nlohmann::json& result, bool keepLongIntegers) {
    BoundedJsonReader reader(result, keepLongIntegers);
    return nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true) &&
           !result.is_discarded();
  }

 private:
  bool deeper() { return ++depth_ <= kMaxJsonDepth; }
  bool shallower() {
    --depth_;
    return true;
  }
  static bool isWholeNumber(const string_t& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start) return false;
    return std::all_of(text.begin() + static_cast<long>(start), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  bool keepLongIntegers_;
  int depth_ = 0;
};

}  // namespace platform
