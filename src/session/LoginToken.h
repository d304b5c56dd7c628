#pragma once

#include <string>

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"

namespace vorn {

// The logged-in user's token, sent with the payment and recharge requests ("" when nobody is
// logged in).
inline std::string loginToken() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->Token : std::string();
}

}  // namespace vorn
