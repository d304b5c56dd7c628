#pragma once

#include <string>

namespace vorn {

// The instant-messaging login of the app's user: the account the server issued and the chat
// password. Not logged in until the service's login has completed. Main thread only.
class ChatLoginModel {
 public:
  std::string loginName;
  std::string loginPwd;
  bool isLogin = false;
};

}  // namespace vorn
