#include "sim/methods/LoginCaptcha.h"

#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim::captcha {

using nlohmann::json;

namespace {

constexpr const char* kMissesOfNames = "failedlogins";
constexpr const char* kClients = "captchaclients";
constexpr const char* kCaptchas = "captchas";
constexpr const char* kAlways = "captchademanded";
constexpr const char* kPicturePrefix = "captcha-";
constexpr const char* kPictureSuffix = ".png";

bool always(MarketplaceState& state) { return params::isTrue(state.collection(kAlways), "on"); }

// The misses of one device that still count at `now` (a record kept by an older marketplace, a
// bare number, counts none).
long long standingMisses(const json& record, double now) {
  if (!record.is_object()) return 0;
  const double lastAt = params::numberOf(record.value("LastAt", json())).value_or(0);
  if (now - lastAt >= kMissesLapse) return 0;
  return params::integer(record, "Misses").value_or(0);
}

bool digitsOnly(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A captcha's number as it is made: the stamp's digits, '-', the count's.
bool numberShape(const std::string& text) {
  const auto dash = text.find('-');
  return dash != std::string::npos && digitsOnly(text.substr(0, dash)) && digitsOnly(text.substr(dash + 1));
}

}  // namespace

bool needed(MarketplaceState& state, const std::string& userName, const std::string& facilityId, double now) {
  if (always(state)) return true;
  const json& names = common::objectCollection(state, kMissesOfNames);
  auto devices = names.find(userName);
  if (userName.empty() || devices == names.end() || !devices->is_object()) return false;
  long long misses = 0;
  for (const auto& [device, record] : devices->items())
    if (facilityId.empty() || device == facilityId) misses += standingMisses(record, now);
  return misses >= kMissesBeforeCaptcha;
}

void countMiss(MarketplaceState& state, const std::string& userName, const std::string& facilityId, double now) {
  json& devices = common::objectCollection(state, kMissesOfNames)[userName];
  if (!devices.is_object()) devices = json::object();
  json& record = devices[facilityId];
  // Kept to the part of a second, so that a miss lapses no earlier than its time.
  record = {{"Misses", standingMisses(record, now) + 1}, {"LastAt", now}};
}

void lift(MarketplaceState& state, const std::string& userName) { common::objectCollection(state, kMissesOfNames).erase(userName); }

void noteClient(MarketplaceState& state, const std::string& client, const std::string& userName,
                const std::string& facilityId, double now) {
  if (client.empty()) return;
  json& clients = common::objectCollection(state, kClients);
  if (needed(state, userName, facilityId, now)) {
    clients[client] = {{"UserName", userName}, {"FacilityId", facilityId}};
  } else {
    clients.erase(client);
  }
}

bool demandedFrom(MarketplaceState& state, const std::string& client, double now) {
  if (always(state)) return true;
  const json& clients = common::objectCollection(state, kClients);
  auto it = clients.find(client);
  if (client.empty() || it == clients.end()) return false;
  return needed(state, params::text(*it, "UserName"), params::text(*it, "FacilityId"), now);
}

namespace {

// The captchas whose tokens may stand, by number: the login token of each.
json& standing(MarketplaceState& state) {
  json& captchas = common::objectCollection(state, kCaptchas);
  if (!captchas["Standing"].is_object()) captchas["Standing"] = json::object();
  return captchas["Standing"];
}

// The record of the login token whose captcha has that number while the token stands: neither used
// up nor lapsed at `now`, and showing that captcha still.
const json* standingToken(MarketplaceState& state, const std::string& number, const json& token, double now) {
  if (!token.is_string()) return nullptr;
  const json& tokens = common::objectCollection(state, account::kLoginTokens);
  auto it = tokens.find(token.get<std::string>());
  if (it == tokens.end() || !it->is_object() || params::text(*it, "CaptchaNo") != number) return nullptr;
  const double issuedAt = params::numberOf(it->value("IssuedAt", json())).value_or(0);
  return now - issuedAt > account::kLoginTokenLifetime ? nullptr : &*it;
}

}  // namespace

void stamp(MarketplaceState& state, double moment) {
  common::objectCollection(state, kCaptchas)["Stamp"] = std::llround(moment + times::offsetAt(moment));
}

Issued issue(MarketplaceState& state, const std::string& loginToken, double now) {
  json& captchas = common::objectCollection(state, kCaptchas);
  // A state an earlier marketplace made has none yet: it is made now, once.
  if (!params::integer(captchas, "Stamp")) stamp(state, now);
  // Those of tokens used up or lapsed (refreshed, given up) go, so that the state holds only
  // captchas a login could still use.
  json& shown = standing(state);
  for (auto it = shown.begin(); it != shown.end();)
    it = standingToken(state, it.key(), *it, now) ? std::next(it) : shown.erase(it);
  // Numbered in turn, so that a run of the same road shows the same addresses; the count is kept
  // with the state, so that a later run on the same home never shows an earlier picture's address.
  const long long count = params::integer(captchas, "Count").value_or(0) + 1;
  captchas["Count"] = count;
  Issued issued{std::to_string(*params::integer(captchas, "Stamp")) + "-" + std::to_string(count),
                common::randomDigits(4)};
  shown[issued.number] = loginToken;
  return issued;
}

void retire(MarketplaceState& state, const std::string& number) { standing(state).erase(number); }

std::optional<std::string> digitsOf(MarketplaceState& state, const std::string& number, double now) {
  const json& shown = standing(state);
  auto it = shown.find(number);
  if (number.empty() || it == shown.end()) return std::nullopt;
  const json* token = standingToken(state, number, *it, now);
  if (!token) return std::nullopt;
  return params::text(*token, "Captcha");
}

std::optional<std::string> numberOfPicture(const std::string& fileName) {
  const std::string prefix = kPicturePrefix, suffix = kPictureSuffix;
  if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 || !fileName.ends_with(suffix))
    return std::nullopt;
  std::string number = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
  if (!numberShape(number)) return std::nullopt;
  return number;
}

void demandAlways(MarketplaceState& state, bool demand) { state.collection(kAlways) = {{"on", demand}}; }

}  // namespace vorn::sim::captcha
