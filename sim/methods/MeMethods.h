#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The user centre's methods: the score service (sign-in state, daily sign-in, total, pages of
// score changes), over the collection "scores" (sim/data/scores.json), one record a user:
//   {"UserID", "Score", "SignDays", "LastSignAt" (seconds since 1970, or null),
//    "Details": [{"ScoreDetailNo", "Score", "ScoreType", "At" (seconds since 1970)}]}
// Days are the calendar days of the marketplace's zone (TimeTexts.h). The sign-in cycle is three
// days: a sign-in the day after the last one counts on (after a completed cycle it starts at
// 1 again), a later one starts at 1; days 1 and 2 earn 5, day 3 earns 10. A record with
// "SignInClosed" set is refused every sign-in (code -3, the collect failed, nothing collected).
// A second sign-in the same day is answered `issuccess` 0 with the record's "SignedCode" (0 when
// it has none): the service may say so with any code but -3. Each method needs
// the user's token and its own user id in "UID". Beside them, an opinion sent without a login
// (Zamet.cbo.feedback.post), kept in "feedbackposts".
void registerMeMethods(Marketplace& marketplace);

namespace me {

// The score record of a user, made (score 0, no sign-in) when it is missing.
nlohmann::json& scoreRecord(MarketplaceState& state, const std::string& userId);
// "yyyy-MM-dd'T'HH:mm:ss+hhmm" in the marketplace's zone: how score changes are dated.
std::string scoreTime(double secondsSince1970);

}  // namespace me
}  // namespace vorn::sim
