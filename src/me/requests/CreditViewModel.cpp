/*
 * Keeps the sign-in time, the day count and the total score in the user defaults, keyed by the
 * current user's id. Writes go through storeForCurrentUser and reads through entryOf; without a
 * user id the first does nothing and the second gives nil, which the getters turn into their
 * defaults.
 */
#include "me/requests/CreditViewModel.h"

#include <cmath>

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Calendar.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

namespace {

std::string currentUserId() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->UserID : std::string();
}

// The current user's entry of a per-user dictionary, nil when absent.
platform::Value entryOf(const char* key) {
  const std::string userId = currentUserId();
  if (userId.empty()) return {};
  return platform::UserDefaults::standard()->dictionaryForKey(key)[userId];
}

// Replaces the dictionary under `key` by {current user: value}. A value that is missing or that
// the defaults cannot hold (null, a list) leaves the record as it was.
void storeForCurrentUser(const char* key, const platform::Json& value) {
  const std::string userId = currentUserId();
  if (userId.empty() || value.is_null() || value.is_array()) return;
  // Starts from an empty object instead of the stored one, so entries of other users are dropped.
  platform::Json record = platform::Json::object();
  record[userId] = value;
  platform::UserDefaults::standard()->setObject(platform::Value(record), key);
}

}  // namespace

void CreditViewModel::saveCurrentDate() {
  storeForCurrentUser(kSignDateKey, platform::PropertyList::dateJson(platform::Date::now()));
}

bool CreditViewModel::isCanSign() {
  const auto stored = platform::PropertyList::dateOf(entryOf(kSignDateKey));
  if (!stored) return true;
  const platform::Date now = platform::Date::now();
  // fabs makes a stored time a day or more ahead of the clock count as old too, not just one in
  // the past.
  if (std::fabs(now.seconds - stored->seconds) >= 86400) {
    saveSignDay(0);
    return true;
  }
  const auto calendar = platform::Calendar::current();
  const auto today = calendar.components(now);
  const auto then = calendar.components(*stored);
  // Under 24 hours apart the calendar day decides: signed at 23:00 and asked at 01:00 gives true
  // after two hours, while 08:00 and 20:00 of one day give false.
  return today.year > then.year || today.month > then.month || today.day > then.day;
}

void CreditViewModel::saveSignDay(const platform::Value& days) {
  if (days.isNilOrNull()) return;
  storeForCurrentUser(kSignDayKey, days.json());
}

long long CreditViewModel::getSignDay() { return entryOf(kSignDayKey).intValue(); }

void CreditViewModel::saveScore(const platform::Value& score) {
  auto user = NetCenter::defaultCenter()->loginUser();
  if (!user || !user->isLogin || user->UserID.empty() || score.isNilOrNull()) return;
  storeForCurrentUser(kScoreKey, score.json());
}

std::string CreditViewModel::getScore() {
  const platform::Value score = entryOf(kScoreKey);
  // An object or a list has no use as a score text, so it reads as "0" like a missing entry.
  if (score.isNilOrNull() || score.isObject() || score.isArray()) return "0";
  return score.stringValue();
}

}  // namespace vorn
