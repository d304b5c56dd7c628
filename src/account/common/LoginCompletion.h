#pragma once

#include <string>

namespace vorn {

// The steps with which a login road ends; each road performs the ones it needs, in its own
// order, and closes its flow itself. Main run loop only.
class LoginCompletion {
 public:
  // Records the login with the session centre (token, user name, user id, in this order). A
  // reply that says "logged in" without a token or a user id records nothing and gives false:
  // a login without them could make no request for the user.
  static bool recordLogin(const std::string& token, const std::string& userName, const std::string& userId);
  // The toast "登录成功".
  static void showSuccessToast();
  // The analytics event "loginSuccess".
  static void sendSuccessEvent();
  // Fetches the logged-in user's score and stores it; not tied to any screen, failures ignored.
  static void fetchScore();
};

}  // namespace vorn
