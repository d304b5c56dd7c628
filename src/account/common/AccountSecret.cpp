/*
 * Encodes typed secrets under the deployment's key and escapes them for URLs when asked.
 * encodeForURL builds on encode, so a missing key ends both with no value and the plain text is
 * not passed on in its place.
 */
#include "account/common/AccountSecret.h"

#include <cstdio>

#include "foundation/HandleHelp.h"
#include "platform/core/DeploySettings.h"

namespace vorn {

namespace {

// Letters, digits and the characters a URL may carry as they are.
bool allowedInURL(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  static const std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
  return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string AccountSecret::passwordKey() { return platform::DeploySettings::shared()->string("passwordKey"); }

std::optional<std::string> AccountSecret::encode(std::string_view text) {
  const std::string key = passwordKey();
  if (key.empty()) return std::nullopt;
  return HandleHelp::RCEncodingWithString(text, key);
}

std::optional<std::string> AccountSecret::encodeForURL(std::string_view text) {
  auto encoded = encode(text);
  if (!encoded) return std::nullopt;
  std::string out;
  // Unsigned, so that a byte above 127 is printed as two hex digits and not sign-extended.
  for (unsigned char c : *encoded) {
    if (allowedInURL(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for '%', two digits and the closing zero: a line feed becomes "%0A".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

}  // namespace vorn
