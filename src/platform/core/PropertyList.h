#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace platform {

// Property lists, the platform's file format for settings and bundle lists, read into and
// written from the app's dynamic value:
//
//   dict <-> object      array <-> array      string <-> text      true/false <-> bool
//   integer <-> integer  real <-> real        date <-> {"$date": seconds since 1970}
//   data <-> {"$data": "<Base64 of the bytes>"}
//
// A date is a one-key object so that it survives JSON and comes back from a list as a date
// (see date()/dateOf()). XML lists keep dates to the whole second, binary lists to the
// microsecond. JSON null has no property-list form: a value holding one is not written.
// Texts read from a list with invalid UTF-8 come back with U+FFFD in place of the bad bytes.
// Main thread only; no state.
class PropertyList {
 public:
  enum class Format { Xml, Binary };

  // The list in the file (XML or binary); nil when the file is missing or is not a list.
  static Value read(const std::filesystem::path& path);
  // A list the app keeps (settings, profiles): as read(), and a file that is there but cannot be
  // read is set aside (see setAsideUnreadable) and named in the error log, so that it is neither
  // lost nor read again at every start. An empty file reads as none: it holds nothing to keep.
  static Value readStored(const std::filesystem::path& path);
  // The list in the bytes (XML or binary); nil when they are not a list, or are a binary list
  // the library cannot take safely (a dictionary key holding a NUL).
  static Value parse(std::string_view bytes);
  // The bytes of the list; none when the value is nil or holds what a list cannot (null).
  static std::optional<std::string> serialize(const Value& value, Format format = Format::Xml);
  // Writes the list; atomically = through a temporary file and a rename. False on failure (errno
  // as the system answered); a file made by a write in place that failed is removed.
  static bool write(const Value& value, const std::filesystem::path& path, bool atomically = true,
                    Format format = Format::Xml);

  // The tagged form of a date, and its reading back (none for anything else).
  static Value date(Date d);
  static nlohmann::json dateJson(Date d);
  static std::optional<Date> dateOf(const Value& value);
  static std::optional<Date> dateOf(const nlohmann::json& value);
  static bool isDate(const nlohmann::json& value);
  // The tagged form of raw bytes, and its reading back.
  static Value data(std::string_view bytes);
  static std::optional<std::string> dataOf(const Value& value);

  static constexpr const char* kDateKey = "$date";
  static constexpr const char* kDataKey = "$data";
};

}  // namespace platform
