/*
 * Builds the signed forms a client posts to the three endpoints. Each form starts from the same
 * five fixed fields, adds its own, and gets a sign made of the key, an MD5 of the joined field
 * values and a token secret, all in base64. The helpers keep no state, so equal input gives an
 * equal form.
 */
#include "ClientSigning.h"

#include <openssl/evp.h>

#include <cstdio>

namespace vorn::test {

std::string clientMd5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < length; ++i) {
    // %02x keeps a leading zero, so byte 0x0a gives "0a" and the 16 bytes always give 32
    // characters.
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

std::string clientBase64(const std::string& text) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (; i + 2 < text.size(); i += 3) {
    unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += alphabet[(v >> shift) & 63];
  }
  // One byte left fills two characters: "M" (0x4D) gives indexes 19 and 16, so "TQ==".
  if (text.size() - i == 1) {
    unsigned v = bytes[i] << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += "==";
  } else if (text.size() - i == 2) {
    unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

namespace {

Form fixedFields(const std::string& timestamp) {
  return {{"appid", "mVorn"}, {"format", "json"}, {"authVers", "1.0"}, {"signMethod", "md5"}, {"timestamp", timestamp}};
}

}  // namespace

Form requestDoForm(const std::string& key, const std::string& timestamp) {
  Form form = fixedFields(timestamp);
  // No token exists yet, so the place of the secret after the last & stays empty.
  form["sign"] = clientBase64(key + "&" + clientMd5("mVorn&1.0&json&md5&" + timestamp) + "&");
  return form;
}

Form accessDoForm(const std::string& key, const std::string& timestamp, const Pair& request) {
  Form form = fixedFields(timestamp);
  form["requesttoken"] = request.token;
  // The secret goes only into the sign and is never a field of the form.
  form["sign"] = clientBase64(key + "&" + clientMd5("mVorn&1.0&json&" + request.token + "&md5&" + timestamp) + "&" +
                              request.secret);
  return form;
}

Form restDoForm(const std::string& key, const RestDoInput& in) {
  Form form = fixedFields(in.timestamp);
  form["accessToken"] = in.access.token;
  form["clientip"] = in.clientip;
  form["fields"] = in.fields;
  form["method"] = in.method;
  form["paraInfo"] = in.paraInfo;
  form["token"] = in.token;
  form["vers"] = in.vers;
  // Values stand in the alphabetical order of their field names, with POST: and the address
  // between token and vers. A change of order changes the MD5.
  std::string text = in.access.token + "&mVorn&1.0&" + in.clientip + "&" + in.fields + "&json&" + in.method + "&" +
                     in.paraInfo + "&md5&" + in.timestamp + "&" + in.token + "&POST:" + in.url + "&" + in.vers;
  form["sign"] = clientBase64(key + "&" + clientMd5(text) + "&" + in.access.secret);
  return form;
}

}  // namespace vorn::test
