#pragma once

#include <string>

#include "foundation/kit/UIKitHelper.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"

namespace vorn {

// A short warning at the top of the screen, as every recharge page gives it (2 seconds).
inline void warnBriefly(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

// Whether a user is signed in.
inline bool userLoggedIn() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin;
}

}  // namespace vorn
