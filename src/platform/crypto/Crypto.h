#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Thin wrappers over OpenSSL. Byte strings are std::string holding raw bytes. Every function
// takes any input length; failures come back as an empty optional, never as an exception.
namespace platform::crypto {

// MD5 as 32 lower-case hex digits.
std::string md5Hex(std::string_view data);

// AES-128, electronic-codebook mode, PKCS#7 padding. `key` must be exactly 16 bytes.
std::optional<std::string> aes128EcbEncrypt(std::string_view plain, std::string_view key);
std::optional<std::string> aes128EcbDecrypt(std::string_view cipher, std::string_view key);

// Single DES, cipher-block chaining, PKCS#7 padding. `key` and `iv` must be exactly 8 bytes.
// OpenSSL serves DES from its "legacy" provider; when that provider cannot be loaded, both
// calls give an empty optional and desAvailable() is false.
bool desAvailable();
std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// RC4 keystream XOR from the start of the stream (no bytes dropped). `key` must be 1 to 256
// bytes; an empty optional otherwise.
std::optional<std::string> rc4(std::string_view data, std::string_view key);

// `count` bytes from the system's cryptographic random source, as unpredictable values
// (request states, nonces) need; none when the source fails.
std::optional<std::string> randomBytes(std::size_t count);

// Authenticated encryption for data at rest: AES-256 in Galois/counter mode under a 32-byte
// key, a fresh random 12-byte nonce per call. The sealed form is nonce, cipher text, 16-byte
// tag; `context` is bound to it (unsealing with another context fails). unseal gives none when the
// key, context or any byte of the sealed form is not what sealed it.
std::optional<std::string> seal(std::string_view plain, std::string_view key, std::string_view context = {});
std::optional<std::string> unseal(std::string_view sealed, std::string_view key, std::string_view context = {});

// PBKDF2 with HMAC-SHA256: `length` bytes derived from a secret and a salt, for storing a
// short secret as a salted hash. None when `iterations` or `length` is 0.
std::optional<std::string> pbkdf2Sha256(std::string_view secret, std::string_view salt, unsigned iterations,
                                        std::size_t length);

// Compares two byte strings in time that depends only on their lengths.
bool equalInConstantTime(std::string_view a, std::string_view b);

// Base64, standard alphabet, "=" padding, no line breaks.
std::string base64Encode(std::string_view data);
// Strict decoding: none for characters outside the alphabet or a wrong length/padding.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform::crypto
