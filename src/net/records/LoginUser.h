#pragma once

#include <memory>
#include <string>

#include "platform/core/Date.h"

namespace vorn {

class NetRestDoLoginModel;

// The logged-in user as the session centre holds it and the local database stores it. A new
// user has empty texts, is not logged in and is dated now. Main thread only.
class LoginUser {
 public:
  LoginUser();

  // The password-login request of the last login; kept, never read.
  std::shared_ptr<NetRestDoLoginModel> loginModelObj;
  bool isLogin = false;
  std::string UserID;
  std::string UserName;
  std::string Token;
  platform::Date loginDate;

  void setIsLogin(bool flag) { isLogin = flag; }
};

}  // namespace vorn
