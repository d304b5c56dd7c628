/*
 * Writes the user's score to the device as a dictionary with the user's id as its one key.
 */
#include "me/score/CreditViewModel.h"

#include "net/records/LoginUser.h"
#include "net/session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

void CreditViewModel::saveScore(const platform::Value& score) {
  auto user = NetCenter::defaultCenter()->loginUser();
  // Without an id the score would be filed under an empty key, so nothing is written.
  if (!user || !user->isLogin || user->UserID.empty()) return;
  platform::Json record = platform::Json::object();
  record[user->UserID] = score.json();
  platform::UserDefaults::standard()->setObject(platform::Value(record), kScoreKey);
}

}  // namespace vorn
