#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// RC4 followed by Base64: how passwords, pay passwords and security answers travel to the
// server. A fresh object for every encryption, since the key schedule is its state.
class RCEncrypt {
 public:
  // Fills `keyBox` with the RC4 key schedule of `key` (the whole key used cyclically; only the
  // first 256 bytes can matter). False, and `keyBox` untouched, for an empty key.
  bool getKey(std::string_view key);

  // The Base64 text (standard alphabet, "=" padding, no line breaks) of RC4's output for the
  // text's UTF-8 bytes, from the start of the key stream. Any length of text is enciphered
  // whole. Nothing for an empty key.
  std::optional<std::string> encrypt(std::string_view plain, std::string_view key);

  std::array<std::uint8_t, 256> keyBox{};
};

}  // namespace vorn
