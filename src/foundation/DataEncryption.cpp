/*
 * Derives fixed-length keys from key texts and passes them to the platform's AES and DES
 * functions. Encryption and decryption share the same derivation, so a text encrypted under a key
 * text needs the same rule to be read again.
 */
#include "foundation/DataEncryption.h"

#include "platform/crypto/Crypto.h"

namespace vorn {

namespace {

constexpr std::size_t kAesKeyBytes = 16;
constexpr std::size_t kDesKeyBytes = 8;

// Without a zero byte, find gives npos and the whole text is kept.
std::string_view cString(std::string_view key) { return key.substr(0, key.find('\0')); }

std::string aesKey(std::string_view keyText) {
  std::string key(kAesKeyBytes, '\0');
  const std::string_view bytes = cString(keyText);
  // Overwrites the front of 16 zero bytes with equally many key bytes, so the length stays 16: a
  // 5-byte text leaves 11 zeros.
  key.replace(0, std::min(bytes.size(), kAesKeyBytes), bytes.substr(0, kAesKeyBytes));
  return key;
}

std::optional<std::string> desKey(std::string_view keyText) {
  const std::string_view bytes = cString(keyText);
  // Counted after the cut at a zero byte, so a 10-byte text with a zero at index 4 counts as 4 and
  // is refused.
  if (bytes.size() < kDesKeyBytes) return std::nullopt;
  return std::string(bytes.substr(0, kDesKeyBytes));
}

}  // namespace

std::optional<std::string> AES256EncryptionWithKey(std::string_view plain, std::string_view key) {
  return platform::crypto::aes128EcbEncrypt(plain, aesKey(key));
}

std::optional<std::string> AES256DecryptionWithKey(std::string_view cipher, std::string_view key) {
  return platform::crypto::aes128EcbDecrypt(cipher, aesKey(key));
}

std::optional<std::string> DES256EncryptionWithKey(std::string_view plain, std::string_view key) {
  auto k = desKey(key);
  if (!k) return std::nullopt;
  return platform::crypto::desCbcEncrypt(plain, *k, *k);
}

std::optional<std::string> DES256DecryptionWithKey(std::string_view cipher, std::string_view key) {
  auto k = desKey(key);
  if (!k) return std::nullopt;
  return platform::crypto::desCbcDecrypt(cipher, *k, *k);
}

}  // namespace vorn
