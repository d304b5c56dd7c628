/*
 * Runs a daily sign-in that earns score, reports the total and the history of changes, and stores
 * opinions. The score handlers first match the token's user with "UID" through caller, then work
 * on that user's record from me::scoreRecord, which is made on first use, even by a handler that
 * just reads. Whether a user signed today and how far the cycle has run are worked out from
 * "LastSignAt" and "SignDays" at each call, so nothing has to be reset at midnight. signInToday
 * changes the score and appends the detail that scoreDetail later pages through. feedbackPost
 * stands apart, with no user and its own collection.
 */
#include "sim/methods/MeMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"
#include "sim/methods/SessionMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

using nlohmann::json;

namespace me {

// The reference points into the "scores" array, so do not hold it across a call that may append
// another user's record.
json& scoreRecord(MarketplaceState& state, const std::string& userId) {
  auto& records = state.collection("scores");
  if (!records.is_array()) records = json::array();
  for (auto& record : records)
    if (record.is_object() && params::text(record, "UserID") == userId) return record;
  records.push_back({{"UserID", userId}, {"Score", 0}, {"SignDays", 0}, {"LastSignAt", nullptr}, {"Details", json::array()}});
  return records.back();
}

// The zone's offset is added before gmtime_r splits the time, so the host's own time zone plays no
// part. An offset of 28800 seconds is 480 minutes, written "+0800"; -12600 gives "-0330".
std::string scoreTime(double secondsSince1970) {
  const double at = std::floor(secondsSince1970);
  const long offset = std::lround(times::offsetAt(at));
  const std::time_t wall = static_cast<std::time_t>(at) + offset;
  std::tm fields{};
  gmtime_r(&wall, &fields);
  char text[48];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
  const long minutes = std::labs(offset) / 60;
  std::snprintf(text + length, sizeof text - length, "%c%02ld%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

}  // namespace me

namespace {

// The service's code for a sign-in it refuses outright (an account closed to sign-ins): the
// collect failed.
constexpr int kSignInClosed = -3;
// The longest opinion taken, in bytes.
constexpr std::size_t kMaxFeedbackInfo = 4000;

// The calendar day of a time in the marketplace's zone, counted from 1970.
long long dayOf(double secondsSince1970) {
  // Shifting before dividing moves the day's edge to the zone's midnight: with an offset of 28800,
  // second 57600 gives 86400 / 86400, day 1. The floor keeps times before 1970 on the right day
  // too.
  return static_cast<long long>(std::floor((secondsSince1970 + times::offsetAt(secondsSince1970)) / 86400.0));
}

// A page's time: the app's "yyyy/MM/dd'T'HH:mm:ss" or a record's own "yyyy-MM-dd'T'HH:mm:ss+hhmm".
std::optional<double> pageTime(const std::string& text) {
  if (auto window = times::windowTime(text)) return window;
  int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
  char sign;
  // The length check refuses trailing text, which sscanf would ignore.
  if (text.size() != 24 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d%2d", &year, &month, &day, &hour, &minute,
                                       &second, &sign, &offsetHours, &offsetMinutes) != 9 ||
      (sign != '+' && sign != '-'))
    return std::nullopt;
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  const double offset = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
  // The offset is taken off to get back to UTC: 1970-01-01T08:00:00+0800 is 28800 - 28800 = 0.
  return static_cast<double>(timegm(&utc)) - offset;
}

// The user of the token, when "UID" names that same user.
json* caller(Call& call) {
  // Null means either no user for the token or another user's "UID"; refusedCaller tells the two
  // apart.
  json* user = call.user();
  if (!user) return nullptr;
  if (params::text(call.paraInfo, "UID") != params::text(*user, "UserID")) return nullptr;
  return user;
}

std::optional<long long> lastSignDay(const json& record) {
  auto at = params::numberOf(record.value("LastSignAt", json()));
  if (!at) return std::nullopt;
  return dayOf(*at);
}

// The days of the running cycle as of today: a cycle whose last day was before yesterday is over.
long long currentSignDays(const json& record, double now) {
  // With a last sign-in on day 100, the count still stands on day 101 but is 0 on day 102, since
  // 100 < 101.
  auto last = lastSignDay(record);
  if (!last || *last < dayOf(now) - 1) return 0;
  return params::integer(record, "SignDays").value_or(0);
}

json scoreOf(const json& record) { return record.value("Score", json(0)); }

// Call it only after caller has returned null: with a valid token it takes the "UID" to be the
// wrong part.
Reply refusedCaller(Call& call) {
  if (!call.user()) return session::loginRefused(call);
  return Reply::failure(status::kBadField);
}

Reply checkSign(Call& call) {
  json* user = caller(call);
  if (!user) return refusedCaller(call);
  json& record = me::scoreRecord(call.state, params::text(*user, "UserID"));
  // An empty optional equals no day, so a user who never signed in counts as not signed today.
  const bool signedToday = lastSignDay(record) == dayOf(call.now);
  return Reply::ok({{"code", 0},
                    {"message", ""},
                    {"Response",
                     {{"hassigned", signedToday ? 1 : 0},
                      {"signdays", currentSignDays(record, call.now)},
                      {"score", scoreOf(record)}}}});
}

Reply signInToday(Call& call) {
  json* user = caller(call);
  if (!user) return refusedCaller(call);
  json& record = me::scoreRecord(call.state, params::text(*user, "UserID"));
  // Tested before the same-day check, so a closed record answers -3 even when today's sign-in was
  // already collected.
  if (params::isTrue(record, "SignInClosed")) {
    return Reply::ok({{"code", kSignInClosed},
                      {"message", "签到活动暂未开放"},
                      {"Response", {{"issuccess", 0}, {"signdays", currentSignDays(record, call.now)}, {"score", scoreOf(record)}}}});
  }
  const long long today = dayOf(call.now);
  // Returns before any change, so a repeated sign-in earns nothing and adds no detail.
  if (lastSignDay(record) == today) {
    return Reply::ok({{"code", params::integer(record, "SignedCode").value_or(0)},
                      {"message", "今天已签到"},
                      {"Response", {{"issuccess", 0}, {"signdays", currentSignDays(record, call.now)}, {"score", scoreOf(record)}}}});
  }
  // Must be read before "LastSignAt" is overwritten below, or a broken cycle would look like a
  // running one.
  long long days = currentSignDays(record, call.now);
  // A count of 0, 1, 2 or 3 becomes 1, 2, 3 or 1, earning 5, 5, 10 or 5: a full cycle brings 20.
  days = days >= 3 ? 1 : days + 1;
  const long long bonus = days == 3 ? 10 : 5;
  record["Score"] = params::integerOf(scoreOf(record)).value_or(0) + bonus;
  record["SignDays"] = days;
  record["LastSignAt"] = call.now;
  if (!record["Details"].is_array()) record["Details"] = json::array();
  // One above the highest number present, or 1 for an empty list: after 1, 2 and 7 comes 8.
  long long number = 1;
  for (const auto& detail : record["Details"])
    number = std::max(number, params::integer(detail, "ScoreDetailNo").value_or(0) + 1);
  record["Details"].push_back({{"ScoreDetailNo", number}, {"Score", bonus}, {"ScoreType", 3}, {"At", call.now}});
  return Reply::ok({{"code", 0},
                    {"message", ""},
                    {"Response", {{"issuccess", 1}, {"signdays", days}, {"score", record["Score"]}}}});
}

Reply totalScore(Call& call) {
  json* user = caller(call);
  if (!user) return refusedCaller(call);
  // The reply is the bare score, without the "code" and "Response" envelope of the sign-in
  // methods.
  return Reply::ok(scoreOf(me::scoreRecord(call.state, params::text(*user, "UserID"))));
}

// The changes before the page's time, newest first, at most Count (20 when not given).
Reply scoreDetail(Call& call) {
  json* user = caller(call);
  if (!user) return refusedCaller(call);
  auto before = pageTime(params::text(call.paraInfo, "Time"));
  if (!before) return Reply::failure(status::kBadField);
  // Out-of-range counts are clamped, not refused: 500 gives 100, and -1 gives 0, an empty page.
  const long long count = std::clamp<long long>(params::integer(call.paraInfo, "Count").value_or(20), 0, 100);
  json& record = me::scoreRecord(call.state, params::text(*user, "UserID"));
  std::vector<json> details;
  // Strictly before: a client that sends back the date of the last change it was shown does not
  // get that change again, as scoreTime rounds down to the whole second.
  if (record["Details"].is_array())
    for (const auto& detail : record["Details"])
      if (params::numberOf(detail.value("At", json())).value_or(0) < *before) details.push_back(detail);
  // Details are stored oldest first; changes with equal times keep their stored order.
  std::stable_sort(details.begin(), details.end(), [](const json& a, const json& b) {
    return params::numberOf(a.value("At", json())).value_or(0) > params::numberOf(b.value("At", json())).value_or(0);
  });
  json page = json::array();
  for (const auto& detail : details) {
    if (static_cast<long long>(page.size()) >= count) break;
    page.push_back({{"ScoreDetailNo", detail.value("ScoreDetailNo", json(0))},
                    {"Score", detail.value("Score", json(0))},
                    {"ScoreType", detail.value("ScoreType", json(0))},
                    {"ScoreChangeDateTime", me::scoreTime(params::numberOf(detail.value("At", json())).value_or(0))}});
  }
  return Reply::ok(std::move(page));
}

// An opinion sent to the marketplace without a login: kept in "feedbackposts".
Reply feedbackPost(Call& call) {
  const json info = call.paraInfo.value("info", json());
  const auto type = params::integer(call.paraInfo, "type");
  // The size is in bytes: at three bytes a Chinese character in UTF-8, 4000 bytes hold 1333 of
  // them. "device" and "vers" are not checked.
  if (!info.is_string() || info.get<std::string>().empty() || info.get<std::string>().size() > kMaxFeedbackInfo || !type)
    return Reply::failure(status::kBadField);
  auto& posts = call.state.collection("feedbackposts");
  if (!posts.is_array()) posts = json::array();
  posts.push_back({{"Type", *type},
                   {"Info", info},
                   {"Device", params::text(call.paraInfo, "device")},
                   {"Vers", params::text(call.paraInfo, "vers")},
                   {"At", call.now}});
  return Reply::ok({{"status", 1}, {"feedbackResult", "感谢您的反馈"}});
}

}  // namespace

void registerMeMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.scoresystem.score.checksign", "1.0", checkSign);
  marketplace.registerMethod("zamet.scoresystem.score.signin", "1.0", signInToday);
  marketplace.registerMethod("zamet.scoresystem.score.get", "1.0", totalScore);
  marketplace.registerMethod("zamet.scoresystem.score.detail", "1.0", scoreDetail);
  marketplace.registerMethod("Zamet.cbo.feedback.post", "1.0", feedbackPost);
}

}  // namespace vorn::sim
