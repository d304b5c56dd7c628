#pragma once

#include <string_view>
#include <vector>

namespace platform::text {

// Where a line of the text may break by the Unicode line-breaking rules (UAX #14), which the
// phone's text layout follows: sets before[k] for each character k (not the first) before which
// a line may break, clears the others (`before` ends as long as the text). ICU's line iterator
// finds them; it is made once a thread and kept. False (and nothing set) when ICU's rules cannot
// be read. Any thread.
bool findLineBreaks(std::u32string_view characters, std::vector<char>& before);

}  // namespace platform::text
