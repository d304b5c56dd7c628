#pragma once

#include <string>
#include <string_view>

namespace platform::http {

// A redirect's Location as a transfer reads it from outside: from the header lines of its
// responses, then as the address to go to. Any thread.

// One header line as libcurl hands it over (its line end included): a status line ("HTTP/…")
// starts a new response head and forgets the Location of the one before; a "Location:" line
// (the name in any case) sets `location` to its value, the spaces around it cut.
void readLocationHeader(std::string_view line, std::string& location);

// `location` as an address, "" when it is none: one with a scheme of its own stays exactly as
// sent (libcurl would rewrite the case of a scheme it does not know; an app's link keeps its
// own); a relative one is resolved against `base` and keeps its scheme. A Location with a
// control character (a NUL, a line break) is no address: what the app is asked to go to must be
// what it then fetches, and such a byte would end or split the address on its way.
std::string absoluteLocation(const std::string& base, const std::string& location);

}  // namespace platform::http
