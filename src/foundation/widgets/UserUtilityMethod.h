#pragma once

#include "platform/core/Value.h"

namespace vorn {

// The dictionary form of a user record that the user store takes (the user category of the
// app).
class UserUtilityMethod {
 public:
  // A new dictionary with "userId", "userName", "userToken", "loginDate" and, when an image is
  // given, "userImage". A value that is absent (nil) is left out rather than stored as nothing.
  static platform::Value transformWithUserId(const platform::Value& userId, const platform::Value& userName,
                                             const platform::Value& userToken, const platform::Value& loginDate,
                                             const platform::Value& userImage);
};

}  // namespace vorn
