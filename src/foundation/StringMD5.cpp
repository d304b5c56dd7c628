#include "foundation/StringMD5.h"

#include "platform/crypto/Crypto.h"

namespace vorn {

std::string MD5Encryption(std::string_view text) {
  // The text is taken as a C string, so a zero byte ends it.
  return platform::crypto::md5Hex(text.substr(0, text.find('\0')));
}

}  // namespace vorn
