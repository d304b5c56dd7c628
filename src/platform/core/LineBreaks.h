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

// Where each character as the user sees it (a grapheme cluster: a letter with its marks, an emoji
// sequence of joined emoji, a keycap, a skin tone or a flag's two letters) begins, by the Unicode
// rules (UAX #29): sets starts[k] for each character k that begins one, the first included, clears
// the others. ICU's character iterator finds them; it is made once a thread and kept. False (each
// character its own) when ICU's rules cannot be read. Any thread.
bool findClusterStarts(std::u32string_view characters, std::vector<char>& starts);
// Whether the character may be joined to a neighbour in one cluster (a mark, a joiner, a variation
// selector, a skin tone, a flag's letter, a jamo): a text without any such character is a cluster
// a character. Any thread.
bool joinsACluster(char32_t character);

}  // namespace platform::text
