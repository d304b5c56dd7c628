/*
 * Wraps OpenSSL's digests, block ciphers, AES-GCM, PBKDF2 and random source in calls on byte
 * strings, and does RC4 and Base64 by hand. The algorithm objects are function-local statics,
 * fetched on first use and then shared; a call that needs a cipher or digest context makes its
 * own, so calls share no working state. The AES-ECB and DES-CBC functions only choose a cipher and
 * a direction for runCipher, while seal and unseal lay out and take apart the byte string that gcm
 * works on. An OpenSSL failure ends the call with an empty result, without partial output.
 */
#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

namespace platform::crypto {

namespace {

// The algorithms of OpenSSL's default provider are fetched from the process's default library
// context, each once, the first time it is needed: OpenSSL activates that provider there by
// itself, safely beside TLS on other threads, and builds that context's tables of algorithms once
// for this library and TLS alike. Fetched algorithms may be shared between threads.
template <class Algorithm, Algorithm* (*fetch)(OSSL_LIB_CTX*, const char*, const char*),
          void (*release)(Algorithm*)>
class Fetched {
 public:
  explicit Fetched(const char* name) : algorithm_(fetch(nullptr, name, nullptr)) {}
  ~Fetched() { release(algorithm_); }
  Fetched(const Fetched&) = delete;
  Fetched& operator=(const Fetched&) = delete;
  const Algorithm* get() const { return algorithm_; }

 private:
  Algorithm* algorithm_;
};
using Digest = Fetched<EVP_MD, EVP_MD_fetch, EVP_MD_free>;
using Cipher = Fetched<EVP_CIPHER, EVP_CIPHER_fetch, EVP_CIPHER_free>;

// The static is built once, even when several threads arrive together, as C++ guarantees for local
// statics. A failed fetch is not tried again: the null stays for the rest of the process, and
// callers test for it.
const EVP_MD* md5Digest() {
  static const Digest digest("MD5");
  return digest.get();
}
const EVP_MD* sha256Digest() {
  static const Digest digest("SHA256");
  return digest.get();
}
const EVP_CIPHER* aes128EcbCipher() {
  static const Cipher cipher("AES-128-ECB");
  return cipher.get();
}
const EVP_CIPHER* aes256GcmCipher() {
  static const Cipher cipher("AES-256-GCM");
  return cipher.get();
}

// OpenSSL 3 keeps single DES in its legacy provider, which is loaded into a library context of
// this library's own the first time DES is needed. Loading a provider into the default context
// instead would race with TLS that another thread (libcurl's, a server's) runs in it at the same
// moment: handshakes then failed with "Insufficient randomness" or a decode error.
class LegacyCiphers {
 public:
  // Each step depends on the one before, so the first failure leaves the later members null and
  // desCbc() returns null. The cipher is fetched from `context_` because the legacy provider is
  // loaded there and not in the default context.
  LegacyCiphers() {
    context_ = OSSL_LIB_CTX_new();
    if (!context_) return;
    provider_ = OSSL_PROVIDER_load(context_, "legacy");
    if (provider_) desCbc_ = EVP_CIPHER_fetch(context_, "DES-CBC", nullptr);
  }
  ~LegacyCiphers() {
    EVP_CIPHER_free(desCbc_);
    if (provider_) OSSL_PROVIDER_unload(provider_);
    OSSL_LIB_CTX_free(context_);
  }
  LegacyCiphers(const LegacyCiphers&) = delete;
  LegacyCiphers& operator=(const LegacyCiphers&) = delete;

  const EVP_CIPHER* desCbc() const { return desCbc_; }

 private:
  OSSL_LIB_CTX* context_ = nullptr;
  OSSL_PROVIDER* provider_ = nullptr;
  EVP_CIPHER* desCbc_ = nullptr;
};

const EVP_CIPHER* desCbcCipher() {
  static const LegacyCiphers legacy;
  return legacy.desCbc();
}

// OpenSSL counts lengths in int; longer input goes through in slices of this size.
constexpr std::size_t kSlice = std::size_t{1} << 20;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct DigestContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One pass of a block cipher with PKCS#7 padding (OpenSSL's default) over the whole input.
std::optional<std::string> runCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view input,
                                     std::string_view key, std::string_view iv) {
  if (!cipher) return std::nullopt;
  const auto blockSize = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
  // The lengths are compared with what the cipher itself reports, because OpenSSL reads that many
  // bytes from the bare pointers without knowing how long the strings are. For ECB the IV length
  // is 0, so only an empty `iv` passes.
  if (key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher))) return std::nullopt;
  if (iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher))) return std::nullopt;
  // Cipher text is whole blocks, at least one (the padding always adds a block's worth or less).
  if (!encrypt && (input.empty() || input.size() % blockSize != 0)) return std::nullopt;

  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  const auto* ivBytes = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex2(ctx.get(), cipher, keyBytes, ivBytes, encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;

  // One block beyond the input is the most that padding can add: with AES, 10 bytes encrypt to 16,
  // and 16 bytes to 32 because a full block of padding follows.
  std::string output(input.size() + blockSize, '\0');
  std::size_t written = 0;
  // The context carries an unfinished block from one slice to the next, so slicing does not change
  // the result. Empty input skips the loop, and encryption then gets its single padding block from
  // the final call.
  for (std::size_t offset = 0; offset < input.size(); offset += kSlice) {
    const std::size_t length = std::min(kSlice, input.size() - offset);
    int outLength = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(output.data() + written), &outLength,
                         reinterpret_cast<const unsigned char*>(input.data() + offset),
                         static_cast<int>(length)) != 1) {
      return std::nullopt;
    }
    written += static_cast<std::size_t>(outLength);
  }
  int finalLength = 0;
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(output.data() + written), &finalLength) != 1) {
    return std::nullopt;  // on decryption: bad padding
  }
  written += static_cast<std::size_t>(finalLength);
  output.resize(written);
  return output;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Index(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool desAvailable() { return desCbcCipher() != nullptr; }

// Unlike the functions that return an optional, this one reports a failure as an empty string,
// which cannot be mistaken for a digest of 32 characters. Empty data is valid: the loop is skipped
// and the digest of no bytes comes out.
std::string md5Hex(std::string_view data) {
  const EVP_MD* md5 = md5Digest();
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(EVP_MD_CTX_new());
  if (!md5 || !ctx || EVP_DigestInit_ex2(ctx.get(), md5, nullptr) != 1) return {};
  for (std::size_t offset = 0; offset < data.size(); offset += kSlice) {
    if (EVP_DigestUpdate(ctx.get(), data.data() + offset, std::min(kSlice, data.size() - offset)) != 1) return {};
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) return {};

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

std::optional<std::string> aes128EcbEncrypt(std::string_view plain, std::string_view key) {
  return runCipher(aes128EcbCipher(), true, plain, key, {});
}

std::optional<std::string> aes128EcbDecrypt(std::string_view cipher, std::string_view key) {
  return runCipher(aes128EcbCipher(), false, cipher, key, {});
}

std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  return runCipher(desCbcCipher(), true, plain, key, iv);
}

std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  return runCipher(desCbcCipher(), false, cipher, key, iv);
}

// RC4 is a few lines and OpenSSL 3 only offers it through the legacy provider, so it is done here.
std::optional<std::string> rc4(std::string_view data, std::string_view key) {
  // The mixing loop takes one key byte for each of the 256 state entries, so a longer key would
  // have bytes that are never used, and an empty one would make `i % key.size()` divide by zero.
  if (key.empty() || key.size() > 256) return std::nullopt;
  std::array<std::uint8_t, 256> state{};
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < state.size(); ++i) {
    // The cast keeps the sum modulo 256, hence an index within the state. A short key repeats:
    // with 5 bytes, entry 7 uses key byte 2.
    j = static_cast<std::uint8_t>(j + state[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(state[i], state[j]);
  }

  std::string output(data);
  std::uint8_t i = 0;
  j = 0;
  for (char& byte : output) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + state[i]);
    std::swap(state[i], state[j]);
    // The two bytes are added as int and can reach 510, so the sum is wrapped before it indexes:
    // 200 + 100 = 300 becomes 44.
    const std::uint8_t k = state[static_cast<std::uint8_t>(state[i] + state[j])];
    byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ k);
  }
  return output;
}

std::optional<std::string> randomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (count == 0) return bytes;
  if (count > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) return std::nullopt;
  return bytes;
}

namespace {
constexpr std::size_t kGcmKey = 32, kGcmNonce = 12, kGcmTag = 16;

// One GCM pass; `tag` is written when sealing and checked when opening.
std::optional<std::string> gcm(bool encrypt, std::string_view input, std::string_view key, std::string_view nonce,
                               std::string_view context, unsigned char* tag) {
  // A 12-byte nonce is OpenSSL's default for GCM, so the context needs no call to set its length.
  // Both sizes are checked here because initialisation reads them from bare pointers.
  if (key.size() != kGcmKey || nonce.size() != kGcmNonce) return std::nullopt;
  if (input.size() > static_cast<std::size_t>(INT32_MAX) || context.size() > static_cast<std::size_t>(INT32_MAX))
    return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto bytes = [](std::string_view v) { return reinterpret_cast<const unsigned char*>(v.data()); };
  const EVP_CIPHER* cipher = aes256GcmCipher();
  if (!cipher || EVP_CipherInit_ex2(ctx.get(), cipher, bytes(key), bytes(nonce), encrypt ? 1 : 0, nullptr) != 1)
    return std::nullopt;
  int n = 0;
  // With no output buffer, the update takes the bytes as associated data: the tag covers them, but
  // they are not encrypted. This has to come before the text.
  if (!context.empty() &&
      EVP_CipherUpdate(ctx.get(), nullptr, &n, bytes(context), static_cast<int>(context.size())) != 1)
    return std::nullopt;
  std::string out(input.size(), '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  if (!input.empty() &&
      EVP_CipherUpdate(ctx.get(), outBytes, &n, bytes(input), static_cast<int>(input.size())) != 1)
    return std::nullopt;
  if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmTag, tag) != 1) return std::nullopt;
  int last = 0;
  // When opening, the tag set above is compared here. A mismatch fails the call and drops the
  // deciphered bytes in `out`, which must not be returned before this check has passed.
  if (EVP_CipherFinal_ex(ctx.get(), outBytes + n, &last) != 1) return std::nullopt;
  if (encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmTag, tag) != 1) return std::nullopt;
  return out;
}
}  // namespace

std::optional<std::string> seal(std::string_view plain, std::string_view key, std::string_view context) {
  // A nonce must not repeat under one key in GCM, so each call draws its own. It is not secret and
  // travels in front of the cipher text.
  auto nonce = randomBytes(kGcmNonce);
  if (!nonce) return std::nullopt;
  unsigned char tag[kGcmTag] = {};
  auto cipher = gcm(true, plain, key, *nonce, context, tag);
  if (!cipher) return std::nullopt;
  return *nonce + *cipher + std::string(reinterpret_cast<const char*>(tag), kGcmTag);
}

std::optional<std::string> unseal(std::string_view sealed, std::string_view key, std::string_view context) {
  // Sealing empty text gives exactly 28 bytes, 12 of nonce and 16 of tag, so anything shorter was
  // not made by seal. The test also keeps the length subtraction below from wrapping.
  if (sealed.size() < kGcmNonce + kGcmTag) return std::nullopt;
  unsigned char tag[kGcmTag];
  std::copy_n(sealed.end() - kGcmTag, kGcmTag, reinterpret_cast<char*>(tag));
  return gcm(false, sealed.substr(kGcmNonce, sealed.size() - kGcmNonce - kGcmTag), key, sealed.substr(0, kGcmNonce),
             context, tag);
}

std::optional<std::string> pbkdf2Sha256(std::string_view secret, std::string_view salt, unsigned iterations,
                                        std::size_t length) {
  // OpenSSL takes these sizes as int. `length` has its own cap of 1024 bytes, beyond which the
  // call gives none.
  if (iterations == 0 || length == 0 || length > 1024 || iterations > static_cast<unsigned>(INT32_MAX) ||
      secret.size() > static_cast<std::size_t>(INT32_MAX) || salt.size() > static_cast<std::size_t>(INT32_MAX))
    return std::nullopt;
  const EVP_MD* sha256 = sha256Digest();
  if (!sha256) return std::nullopt;
  std::string out(length, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), sha256, static_cast<int>(length),
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    return std::nullopt;
  return out;
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string base64Encode(std::string_view data) {
  std::string text;
  text.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // The cast to an unsigned byte comes first: a plain char above 0x7f may be negative, and its
    // sign bits would spill over the other bytes.
    const std::uint32_t n = (std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16) |
                            (std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8) |
                            std::uint32_t{static_cast<std::uint8_t>(data[i + 2])};
    text.push_back(kBase64Alphabet[(n >> 18) & 63]);
    text.push_back(kBase64Alphabet[(n >> 12) & 63]);
    text.push_back(kBase64Alphabet[(n >> 6) & 63]);
    text.push_back(kBase64Alphabet[n & 63]);
  }
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    // One or two bytes are left, and the missing ones count as zero bits. The single byte 0x4d
    // gives n = 0x4d0000, whose first two groups are 19 and 16, so the text is "TQ==".
    std::uint32_t n = std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16;
    if (rest == 2) n |= std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8;
    text.push_back(kBase64Alphabet[(n >> 18) & 63]);
    text.push_back(kBase64Alphabet[(n >> 12) & 63]);
    text.push_back(rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=');
    text.push_back('=');
  }
  return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Only the last two characters can be padding. The length is a multiple of four and not zero
  // here, so `size() - 2` is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t symbols = last ? 4 - padding : 4;
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int value = 0;
      if (k < symbols) {
        value = base64Index(text[i + k]);
        if (value < 0) return std::nullopt;  // outside the alphabet, or "=" before the end
      }
      n = (n << 6) | static_cast<std::uint32_t>(value);
    }
    // The bits that the padding leaves over must be zero, so that every byte string has
    // exactly one encoding.
    if (symbols == 2 && (n & 0xffff) != 0) return std::nullopt;
    // With three symbols, "TWE=" gives n = 0x4d6100 and passes; "TWF=" gives 0x4d6140, which would
    // yield the same two bytes, and is refused.
    if (symbols == 3 && (n & 0xff) != 0) return std::nullopt;
    bytes.push_back(static_cast<char>((n >> 16) & 0xff));
    if (symbols >= 3) bytes.push_back(static_cast<char>((n >> 8) & 0xff));
    if (symbols == 4) bytes.push_back(static_cast<char>(n & 0xff));
  }
  return bytes;
}

}  // namespace platform::crypto
