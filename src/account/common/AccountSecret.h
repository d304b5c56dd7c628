#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// How the account screens send what the user types as a secret (passwords, pay passwords,
// security questions and answers): RC4 under the app's fixed password key, then Base64,
// percent-escaped where a screen sends it so. The key is the deployment's "passwordKey"
// (resources/deploy.json) and is never shown or logged. Main run loop only.
class AccountSecret {
 public:
  // The fixed password key ("" when the deployment has none).
  static std::string passwordKey();
  // RC4 and Base64 under the password key; none without a key.
  static std::optional<std::string> encode(std::string_view text);
  // encode, then every character that may not stand in a URL written as %XX (the Base64
  // alphabet, "+", "/" and "=" stay as they are); none without a key.
  static std::optional<std::string> encodeForURL(std::string_view text);
};

}  // namespace vorn
