/*
 * Computes the signatures of three kinds of call and compares a received one with the expected
 * one. Each signature joins chosen field values in a fixed order, takes the MD5 of that text as
 * hex, then encodes key, digest and secret together as base64. The three differ in the fields they
 * cover and the secret they end with.
 */
#include "sim/Signature.h"

#include <initializer_list>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace vorn::sim::signature {

namespace {

std::string joined(const Fields& fields, std::initializer_list<const char*> names) {
  std::string out;
  bool first = true;
  for (const char* name : names) {
    if (!first) out.push_back('&');
    first = false;
    // A missing field adds nothing but keeps its separator, so the later values hold their places:
    // a, none, c gives "a&&c".
    auto it = fields.find(name);
    if (it != fields.end()) out += it->second;
  }
  return out;
}

std::string sign(std::string_view key, std::string_view digest, std::string_view secret) {
  std::string text;
  text.append(key).append("&").append(digest).append("&").append(secret);
  return base64(text);
}

}  // namespace

std::string md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte goes first, so 0xAF becomes "af" and the 16 bytes give 32 digits.
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

std::string base64(std::string_view data) {
  // Every started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a closing NUL that
  // its result does not count: 4 bytes need 9 places and return 8.
  std::vector<unsigned char> out(4 * ((data.size() + 2) / 3) + 1);
  int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string restDo(const Fields& fields, std::string_view requestLine, std::string_view accessSecret,
                   std::string_view signingKey) {
  std::string text = joined(fields, {"accessToken", "appid", "authVers", "clientip", "fields", "format", "method",
                                     "paraInfo", "signMethod", "timestamp", "token"});
  text.append("&").append(requestLine).append("&");
  if (auto it = fields.find("vers"); it != fields.end()) text += it->second;
  return sign(signingKey, md5Hex(text), accessSecret);
}

std::string requestDo(const Fields& fields, std::string_view signingKey) {
  // With an empty secret the signed text still ends in its second '&'.
  return sign(signingKey, md5Hex(joined(fields, {"appid", "authVers", "format", "signMethod", "timestamp"})), "");
}

std::string accessDo(const Fields& fields, std::string_view requestSecret, std::string_view signingKey) {
  return sign(signingKey,
              md5Hex(joined(fields, {"appid", "authVers", "format", "requesttoken", "signMethod", "timestamp"})),
              requestSecret);
}

bool matches(std::string_view received, std::string_view expected) {
  // The sizes must agree first, as CRYPTO_memcmp reads expected.size() bytes from both; its time
  // does not depend on where they differ.
  return received.size() == expected.size() && CRYPTO_memcmp(received.data(), expected.data(), expected.size()) == 0;
}

}  // namespace vorn::sim::signature
