#pragma once

#include <optional>
#include <string>

namespace vorn {

// What the order screens read of the login: the token to send ("" with nobody logged in), the
// logged-in user's id and name (none with nobody logged in). Main run loop only.
class OrderSession {
 public:
  static std::string token();
  static std::optional<std::string> userId();
  static std::optional<std::string> userName();
  static bool isLoggedIn() { return userId().has_value(); }
};

}  // namespace vorn
