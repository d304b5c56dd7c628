#pragma once

#include <optional>
#include <string>

#include "platform/data/ManagedObject.h"

namespace vorn {

// The object class of the entity "User" of the user store: the login flag and the user's id and
// name (no token: the store is not a place for secrets). Main run loop only.
class User : public platform::data::ManagedObject {
 public:
  bool isLogin() const { return boolForKey("isLogin").value_or(false); }
  std::optional<std::string> UserID() const { return textForKey("UserID"); }
  std::optional<std::string> UserName() const { return textForKey("UserName"); }
};

}  // namespace vorn
