#pragma once

#include <optional>
#include <string>

// Times as the marketplace's methods write and read them: wall-clock texts of one time zone, the
// zone of the app's clock (the device's). It is the host's (TZ, else the machine's) unless the
// marketplace was started with another. Thread-safe.
namespace vorn::sim::times {

// The host's zone: TZ when it names a known zone, else the machine's, else UTC.
std::string hostTimeZone();
// The zone of every text from here on: the named one, or the host's for an empty name. False,
// and the zone stays, for a name that is not a known zone. Each marketplace sets it when it
// starts (one zone for the process: the marketplace started last decides).
bool setTimeZone(const std::string& name);
std::string timeZone();
// Seconds the zone is ahead of UTC at that moment.
double offsetAt(double secondsSince1970);
// The moment a wall-clock time of the zone stands for; the wall time is given as seconds since
// 1970 as if it were UTC. A time that a change of offset skips or repeats is read with the
// earlier offset.
double momentOfWallTime(double wallSeconds);

// "yyyy/MM/dd HH:mm:ss": how message, news and order times are sent.
std::string messageTime(double secondsSince1970);
// "yyyy/MM/dd'T'HH:mm:ss" (a literal T), as the app asks for a window of messages; none for a
// text of any other form or with a field out of range.
std::optional<double> windowTime(const std::string& text);

}  // namespace vorn::sim::times
