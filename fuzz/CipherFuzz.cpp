// What the app deciphers from outside or from its files: the first byte picks the key used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/DataEncryption.h"
#include "foundation/HandleHelp.h"
#include "platform/crypto/Crypto.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The local key of the stored texts, as the local database installs it.
  vorn::HandleHelp::setLocalKeyProvider([] { return std::string("0123456789abcdef0123456789abcdef"); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view keys[] = {"8bytekey", "another7", "0123456789abcdef0123456789abcdef", ""};
  const std::string_view key = keys[data[0] % 4];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  namespace crypto = platform::crypto;
  (void)crypto::base64Decode(bytes);
  (void)crypto::aes128EcbDecrypt(bytes, key.substr(0, 16));
  (void)crypto::desCbcDecrypt(bytes, key.substr(0, 8), "12345678");
  (void)crypto::unseal(bytes, key);
  (void)vorn::AES256DecryptionWithKey(bytes, key);
  (void)vorn::DES256DecryptionWithKey(bytes, key);
  (void)vorn::HandleHelp::decodeBase64(bytes);
  (void)vorn::HandleHelp::decryptionStr(bytes, key);
  (void)vorn::HandleHelp::decodeBaseStr(bytes);
  (void)vorn::HandleHelp::parseHexToByteArray(bytes);
  (void)vorn::HandleHelp::stringFromHexString(bytes);
  return 0;
}
