#pragma once

#include <string>

namespace vorn {

// The instant-messaging login of the app's user: the account the server issued and that
// account's password (held in memory only, never stored or shown). Not logged in until the
// service's login has succeeded. Main thread only.
class ChatLoginModel {
 public:
  std::string loginName;
  std::string loginPwd;
  bool isLogin = false;
};

}  // namespace vorn
