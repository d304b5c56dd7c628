#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The MD5 digest of a text's UTF-8 bytes up to its first zero byte, as 32 lower-case hex
// digits. Requests are signed with it; it names the settings file, the reply-cache files and
// the tags of stored footprints and favourites.
std::string MD5Encryption(std::string_view text);

}  // namespace vorn
