#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Byte ciphers under a key text (byte strings are std::string holding raw bytes). The names
// say 256; the ciphers are AES with a 16-byte key and single DES with an 8-byte key, as the
// server and the stored data expect. Each gives nothing when the cipher fails; any input
// length is safe.

// AES-128, electronic-codebook mode, PKCS#7 padding. The key is the key text's first 16 UTF-8
// bytes, padded with zero bytes when shorter (a key text of 8 characters is those 8 bytes and
// 8 zero bytes; one of 20 characters is its first 16). The key text ends at a zero byte.
std::optional<std::string> AES256EncryptionWithKey(std::string_view plain, std::string_view key);
std::optional<std::string> AES256DecryptionWithKey(std::string_view cipher, std::string_view key);

// Single DES, cipher-block chaining, PKCS#7 padding; key and initialisation vector are both the
// key text's first 8 UTF-8 bytes (so the same text always gives the same cipher). A key text
// shorter than 8 bytes gives nothing: the vector needs 8, and a padded key would be weaker
// than the caller meant.
std::optional<std::string> DES256EncryptionWithKey(std::string_view plain, std::string_view key);
std::optional<std::string> DES256DecryptionWithKey(std::string_view cipher, std::string_view key);

}  // namespace vorn
