#pragma once

#include <optional>
#include <string>

// Times as the marketplace's message and news methods write and read them: texts in the local
// time zone of the machine the marketplace runs on (TZ, else /etc/localtime), which here is the
// app's device too, so both read a text the same way.
namespace vorn::sim::times {

// "yyyy/MM/dd HH:mm:ss": how message and news times are sent.
std::string messageTime(double secondsSince1970);
// "yyyy/MM/dd'T'HH:mm:ss" (a literal T), as the app asks for a window of messages; none for a
// text of any other form or with a field out of range.
std::optional<double> windowTime(const std::string& text);

}  // namespace vorn::sim::times
