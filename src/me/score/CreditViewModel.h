#pragma once

#include "platform/core/Value.h"

namespace vorn {

// The device's record of the last logged-in user's score, in the user defaults. Class methods
// only; main run loop only. (The sign-in record of this class belongs to the user centre.)
class CreditViewModel {
 public:
  static constexpr const char* kScoreKey = "GET_SCORE_ALL";

  // Stores {UserID: score} under "GET_SCORE_ALL", replacing the other users' entries, while a
  // user is logged in; otherwise nothing.
  static void saveScore(const platform::Value& score);
};

}  // namespace vorn
