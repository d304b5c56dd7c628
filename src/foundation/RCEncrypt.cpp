/*
 * Keys the box, runs the cipher over a copy of the text and encodes the result. The swaps in
 * encrypt() alter keyBox, so it is keyed again on each call.
 */
#include "foundation/RCEncrypt.h"

#include <utility>

#include "platform/crypto/Crypto.h"

namespace vorn {

bool RCEncrypt::getKey(std::string_view key) {
  if (key.empty()) return false;
  for (std::size_t i = 0; i < keyBox.size(); ++i) keyBox[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < keyBox.size(); ++i) {
    // The casts wrap the sum modulo 256, which keeps j a valid index: 200 + 100 gives 44.
    j = static_cast<std::uint8_t>(j + keyBox[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(keyBox[i], keyBox[j]);
  }
  return true;
}

std::optional<std::string> RCEncrypt::encrypt(std::string_view plain, std::string_view key) {
  if (!getKey(key)) return std::nullopt;
  std::string out(plain);
  std::uint8_t i = 0, j = 0;
  for (char& c : out) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + keyBox[i]);
    std::swap(keyBox[i], keyBox[j]);
    c = static_cast<char>(static_cast<std::uint8_t>(c) ^ keyBox[static_cast<std::uint8_t>(keyBox[i] + keyBox[j])]);
  }
  return platform::crypto::base64Encode(out);
}

}  // namespace vorn
