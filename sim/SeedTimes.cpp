/*
 * Moves the times inside a JSON tree in place. shiftTo() turns a start moment and zone offset into
 * two distances, and shiftTimes() walks the tree with them: strings that parse as dates move by
 * the wall distance, numbers picked out by their key by the other. Nothing records that a tree was
 * moved, so a second call moves it again.
 */
#include "sim/SeedTimes.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn::sim::seed {

namespace {

bool digitsAt(const std::string& text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int number(const std::string& text, std::size_t at, std::size_t count) { return std::stoi(text.substr(at, count)); }

// The text moved by `seconds` when it is a date of one of the seeded forms.
std::optional<std::string> shiftedDate(const std::string& text, long long seconds) {
  const bool dateOnly = text.size() == 10;
  // The length test comes first because it makes the fixed positions read below valid, up to 16 in
  // the longer form.
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  const char dash = text[4];
  if ((dash != '-' && dash != '/') || text[7] != dash || !digitsAt(text, 0, 4) || !digitsAt(text, 5, 2) ||
      !digitsAt(text, 8, 2))
    return std::nullopt;
  std::tm fields{};
  fields.tm_year = number(text, 0, 4) - 1900;
  fields.tm_mon = number(text, 5, 2) - 1;
  fields.tm_mday = number(text, 8, 2);
  char between = 0;
  if (!dateOnly) {
    between = text[10];
    if ((between != ' ' && between != 'T') || text[13] != ':' || text[16] != ':' || !digitsAt(text, 11, 2) ||
        !digitsAt(text, 14, 2) || !digitsAt(text, 17, 2))
      return std::nullopt;
    fields.tm_hour = number(text, 11, 2);
    fields.tm_min = number(text, 14, 2);
    fields.tm_sec = number(text, 17, 2);
  }
  if (fields.tm_mon > 11 || fields.tm_mday < 1 || fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 60)
    return std::nullopt;
  // The wall time read as if it were UTC: moving it is plain arithmetic.
  const std::time_t moved = timegm(&fields) + static_cast<std::time_t>(seconds);
  std::tm out{};
  gmtime_r(&moved, &out);
  char buffer[64];
  // A date alone counts from midnight and drops the leftover hours: 54000 seconds leave 2026-01-15
  // as it is, 86400 make it 2026-01-16.
  if (dateOnly) {
    std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d", out.tm_year + 1900, dash, out.tm_mon + 1, dash, out.tm_mday);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d%c%02d:%02d:%02d", out.tm_year + 1900, dash, out.tm_mon + 1,
                  dash, out.tm_mday, between, out.tm_hour, out.tm_min, out.tm_sec);
  }
  return std::string(buffer);
}

bool endsWithAt(const std::string& key) { return key.size() >= 2 && key.compare(key.size() - 2, 2, "At") == 0; }

void shiftNumber(nlohmann::json& value, long long seconds, bool milliseconds) {
  if (value.is_number_integer()) {
    value = value.get<long long>() + (milliseconds ? seconds * 1000 : seconds);
  } else if (value.is_number_float()) {
    value = value.get<double>() + static_cast<double>(milliseconds ? seconds * 1000 : seconds);
  }
}

}  // namespace

Shift shiftTo(double start, double offset) {
  // A start one day after the seed moment with offset 0 gives 86400 and 57600: a text showing
  // 18:00 on the 15th becomes 10:00 on the 16th, the start's own wall time.
  return {std::llround(start - kSeedMoment), std::llround(start + offset - kSeedWallMoment)};
}

void shiftTimes(nlohmann::json& value, Shift shift) {
  if (shift.seconds == 0 && shift.wallSeconds == 0) return;
  if (value.is_string()) {
    if (auto moved = shiftedDate(value.get_ref<const std::string&>(), shift.wallSeconds)) value = *moved;
  } else if (value.is_array()) {
    for (auto& element : value) shiftTimes(element, shift);
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      // Numbers are judged here, where the key is known, since the recursion leaves a bare number
      // untouched. A string under such a key still goes down and is judged by its form.
      if (it->is_number() && endsWithAt(it.key())) {
        shiftNumber(*it, shift.seconds, false);
      } else if (it->is_number() && it.key() == "timestamp") {
        // 1768471200000 is past the limit and moves by seconds * 1000, 1768471200 by plain
        // seconds.
        shiftNumber(*it, shift.seconds, std::fabs(it->get<double>()) > 1e11);
      } else {
        shiftTimes(*it, shift);
      }
    }
  }
}

}  // namespace vorn::sim::seed
