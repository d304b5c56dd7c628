/*
 * Answers the token, id and name from the default NetCenter's user, asked anew on each call, so a
 * login or logout shows at the next call.
 */
#include "order/follow/requests/OrderSession.h"

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

// A user object whose isLogin is false counts as nobody, just like a null one.
std::shared_ptr<LoginUser> loggedIn() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

}  // namespace

std::string OrderSession::token() {
  auto user = loggedIn();
  return user ? user->Token : std::string();
}

std::optional<std::string> OrderSession::userId() {
  auto user = loggedIn();
  return user ? std::optional<std::string>(user->UserID) : std::nullopt;
}

std::optional<std::string> OrderSession::userName() {
  auto user = loggedIn();
  return user ? std::optional<std::string>(user->UserName) : std::nullopt;
}

}  // namespace vorn
