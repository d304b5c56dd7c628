#pragma once

// The JSON library's own parser as the yardstick of the platform's JSON readers, for the reader's
// tests and the reply fuzz target: what it accepts and builds is what they have to accept and
// build.

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonDocument.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Value.h"

namespace vorn::test {

// The library's parser, bounded and keeping long integers the way the platform's readers must.
class LibraryJsonReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  LibraryJsonReader(nlohmann::json& result, bool keepLongIntegers)
      : json_sax_dom_parser(result, false), keep_(keepLongIntegers) {}
  bool start_object(std::size_t n) {
    return ++depth_ <= platform::BoundedJsonReader::kMaxJsonDepth && json_sax_dom_parser::start_object(n);
  }
  bool end_object() { return --depth_, json_sax_dom_parser::end_object(); }
  bool start_array(std::size_t n) {
    return ++depth_ <= platform::BoundedJsonReader::kMaxJsonDepth && json_sax_dom_parser::start_array(n);
  }
  bool end_array() { return --depth_, json_sax_dom_parser::end_array(); }
  bool number_float(number_float_t value, const string_t& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool whole = text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
    if (keep_ && whole) {
      string_t digits = text;
      return json_sax_dom_parser::string(digits);
    }
    return json_sax_dom_parser::number_float(value, text);
  }
  // Parses the whole text; false when the library refuses it or it nests too deep.
  static bool read(std::string_view text, nlohmann::json& result, bool keepLongIntegers) {
    LibraryJsonReader reader(result, keepLongIntegers);
    return nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true) &&
           !result.is_discarded();
  }

 private:
  bool keep_;
  int depth_ = 0;
};

// Same types and values all the way down (== alone takes 1 for 1u and 0.0 for -0.0).
inline bool sameJsonTree(const nlohmann::json& a, const nlohmann::json& b) {
  using Type = nlohmann::json::value_t;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !sameJsonTree(*i, *j)) return false;
      return true;
    }
    case Type::array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameJsonTree(a[i], b[i])) return false;
      return true;
    case Type::number_float:
      return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    default:
      return a == b;
  }
}

// Where two values read differently through the app's readings (kinds, numbers, flags, texts,
// members by place and by key), all the way down: "" when nowhere. `at` names the place.
inline std::string readingDifference(const platform::Value& mine, const platform::Value& theirs,
                                     const std::string& at = "$") {
  const auto sameReal = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
  };
  if (mine.isNil() != theirs.isNil() || mine.isNull() != theirs.isNull() || mine.isString() != theirs.isString() ||
      mine.isNumber() != theirs.isNumber() || mine.isInteger() != theirs.isInteger() ||
      mine.isBool() != theirs.isBool() || mine.isArray() != theirs.isArray() || mine.isObject() != theirs.isObject())
    return at + ": another kind";
  if (mine.intValue() != theirs.intValue()) return at + ": intValue";
  if (!sameReal(mine.doubleValue(), theirs.doubleValue())) return at + ": doubleValue";
  if (mine.boolValue() != theirs.boolValue()) return at + ": boolValue";
  if (mine.stringValue() != theirs.stringValue() || mine.string() != theirs.string()) return at + ": text";
  if (mine.count() != theirs.count()) return at + ": count";
  if (mine.isArray()) {
    for (std::size_t i = 0; i < mine.count(); ++i) {
      auto difference = readingDifference(mine[i], theirs[i], at + "[" + std::to_string(i) + "]");
      if (!difference.empty()) return difference;
    }
  } else if (mine.isObject()) {
    std::vector<std::pair<std::string, platform::Value>> ours, library;
    mine.forEachEntry([&](const std::string& key, const platform::Value& value) { ours.emplace_back(key, value); });
    theirs.forEachEntry([&](const std::string& key, const platform::Value& value) { library.emplace_back(key, value); });
    if (ours.size() != library.size()) return at + ": members";
    for (std::size_t i = 0; i < ours.size(); ++i) {
      const std::string place = at + "." + ours[i].first;
      if (ours[i].first != library[i].first) return place + ": another key";
      // Found by its key, a member is the very one walked to (the same node: no second walk).
      if (!(mine[ours[i].first] == ours[i].second)) return place + ": another value by key";
      auto difference = readingDifference(ours[i].second, library[i].second, place);
      if (!difference.empty()) return difference;
    }
  }
  return {};
}

// How the platform's readers (the tree reader and the document a reply is read into, with long
// integers kept and not) read `text` otherwise than the library's parser: whether they accept it,
// what they build, and what the app reads from a reply's document. None when alike in all.
inline std::optional<std::string> differenceFromLibrary(std::string_view text) {
  for (bool keep : {false, true}) {
    const std::string how = keep ? " (long integers kept)" : "";
    nlohmann::json mine, theirs;
    const bool library = LibraryJsonReader::read(text, theirs, keep);
    if (platform::BoundedJsonReader::read(text, mine, keep) != library)
      return std::string(library ? "refused" : "accepted") + " what the library " + (library ? "accepts" : "refuses") + how;
    if (library && !sameJsonTree(mine, theirs))
      return "built " + mine.dump() + " where the library builds " + theirs.dump() + how;
    const auto document = platform::JsonDocument::read(text, keep);
    if (static_cast<bool>(document) != library)
      return std::string("the document ") + (library ? "refused" : "accepted") + how;
    if (!document) continue;
    if (!sameJsonTree(document->copy(document->root()), theirs))
      return "the document holds " + document->copy(document->root()).dump() + " where the library builds " +
             theirs.dump() + how;
    if (auto difference = readingDifference(platform::Value::ofDocument(document), platform::Value(theirs));
        !difference.empty())
      return "the document reads otherwise at " + difference + how;
  }
  return std::nullopt;
}

}  // namespace vorn::test
