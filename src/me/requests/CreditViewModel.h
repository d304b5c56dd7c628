#pragma once

#include <string>

#include "platform/core/Value.h"

namespace vorn {

// The device's record of the daily sign-in and of the last known total score, kept per user in
// the user defaults. Each write replaces the whole dictionary with one holding only the current
// user's entry, so the record describes the last user who used it on this device. Class methods
// only; main run loop only.
class CreditViewModel {
 public:
  static constexpr const char* kSignDateKey = "SignSuccessDate";
  static constexpr const char* kSignDayKey = "SignCreditDay";
  static constexpr const char* kScoreKey = "GET_SCORE_ALL";

  // {UserID: now} under "SignSuccessDate"; nothing without a user.
  static void saveCurrentDate();
  // Whether today's bonus may still be collected, judged on the device. A record 24 hours old
  // or older also resets the stored day count to 0.
  static bool isCanSign();
  // {UserID: days} under "SignCreditDay"; nothing without a user id or without a value.
  static void saveSignDay(const platform::Value& days);
  // The current user's stored day count; 0 when there is none.
  static long long getSignDay();
  // {UserID: score} under "GET_SCORE_ALL", only while a user is logged in.
  static void saveScore(const platform::Value& score);
  // The current user's stored total as text; "0" when there is none.
  static std::string getScore();
};

}  // namespace vorn
