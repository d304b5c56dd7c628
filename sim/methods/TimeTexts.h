#pragma once

#include <optional>
#include <string>

// Times as the marketplace's methods write and read them: texts of the marketplace's own time
// zone (the deployment's "serverTimeZone", Asia/Shanghai when it names none), whatever zone the
// machine or the app's device is in. Thread-safe.
namespace vorn::sim::times {

// The zone of every text from here on; an unknown name keeps the one before. Each marketplace
// sets it from its deployment when it starts.
void setTimeZone(const std::string& name);

// "yyyy/MM/dd HH:mm:ss": how message and news times are sent.
std::string messageTime(double secondsSince1970);
// "yyyy/MM/dd'T'HH:mm:ss" (a literal T), as the app asks for a window of messages; none for a
// text of any other form or with a field out of range.
std::optional<double> windowTime(const std::string& text);

}  // namespace vorn::sim::times
