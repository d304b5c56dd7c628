/*
 * Answers two message polls and the reading and posting of a user's push subscriptions from the
 * simulator's state. Both polls turn the request's time texts into a window, let inWindow pick and
 * order the matching records, and copy chosen fields of each into the reply. The personal poll and
 * both subscription methods need a logged-in user and check that first; the broadcast poll asks
 * for none. Only the subscription post changes state.
 */
#include "sim/methods/MessageMethods.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"
#include "sim/methods/SessionMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

struct Window {
  double begin = 0;
  double end = 0;
  // The end is exclusive, so polls over [10, 20) and [20, 30) deliver a message sent at 20 once,
  // in the second.
  bool holds(double at) const { return begin <= at && at < end; }
};

// Equal begin and end pass and give a window that holds nothing, so such a poll answers with an
// empty list, not a failure.
std::optional<Window> windowOf(const json& para) {
  auto begin = times::windowTime(params::text(para, "BeginTime"));
  auto end = times::windowTime(params::text(para, "EndTime"));
  // A window that ends before it begins is refused, as the real server does.
  if (!begin || !end || *end < *begin) return std::nullopt;
  return Window{*begin, *end};
}

// A record without a numeric "SentAt" counts as -1, before any window that begins at 0 or later.
double sentAt(const json& record) { return params::numberOf(record.value("SentAt", json())).value_or(-1); }

// The records of a collection in the window, oldest first.
std::vector<const json*> inWindow(const json& collection, const Window& window) {
  // The pointers lead into the collection itself, so it must not be changed while the result is in
  // use.
  std::vector<const json*> found;
  if (!collection.is_array()) return found;
  for (const auto& record : collection)
    if (record.is_object() && window.holds(sentAt(record))) found.push_back(&record);
  // Stable, so records with the same time keep their order in the collection.
  std::stable_sort(found.begin(), found.end(), [](const json* a, const json* b) { return sentAt(*a) < sentAt(*b); });
  return found;
}

Reply personalMessages(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  auto window = windowOf(call.paraInfo);
  if (!window) return Reply::failure(status::kBadField);
  // Only the token's own messages, whoever the request names.
  const std::string userId = params::text(*user, "UserID");
  json list = json::array();
  // Another user's id gets an empty list, not an error; a bad window has already failed by then.
  if (params::text(call.paraInfo, "UserId") != userId) return Reply::ok(list);
  for (const json* record : inWindow(call.state.collection("messages"), *window)) {
    if (params::text(*record, "UserId") != userId) continue;
    // A copy, so the two keys added below reach the reply and not the stored record.
    json parameters = record->value("Parmeters", json::object());
    parameters["userId"] = userId;
    parameters["updateTime"] = times::messageTime(sentAt(*record));
    list.push_back({{"Id", record->value("Id", json())},
                    {"Title", record->value("Title", json())},
                    {"Content", record->value("Content", json())},
                    {"Parmeters", parameters}});
  }
  return Reply::ok(list);
}

Reply broadcasts(Call& call) {
  auto window = windowOf(call.paraInfo);
  if (!window) return Reply::failure(status::kBadField);
  json list = json::array();
  for (const json* record : inWindow(call.state.collection("broadcasts"), *window)) {
    list.push_back({{"Id", record->value("Id", json())},
                    {"Title", record->value("Title", json())},
                    {"Content", record->value("Content", json())},
                    {"Time", times::messageTime(sentAt(*record))},
                    {"Parmeters", record->value("Parmeters", json::object())}});
  }
  return Reply::ok(list);
}

// A user is subscribed to every push of the app until the user says otherwise.
json subscriptionsOf(const json& user) {
  // A stored list replaces the defaults as a whole; the two are not merged.
  if (user.contains("Subscriptions") && user["Subscriptions"].is_array()) return user["Subscriptions"];
  json list = json::array();
  for (const char* id : {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait",
                         "buyerVorn_OrderCancel", "buyerVorn_news"})
    list.push_back({{"id", id}, {"subscribed", true}});
  return list;
}

Reply readSubscriptions(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  if (params::text(call.paraInfo, "AppName") != "buyerVorn") return Reply::failure(status::kBadField);
  return Reply::ok(subscriptionsOf(*user));
}

Reply postSubscriptions(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  if (params::text(call.paraInfo, "AppName") != "buyerVorn") return Reply::failure(status::kBadField);
  // The field is a text that itself holds JSON. With exceptions off, a malformed text gives a
  // discarded value, which is no array and so fails below.
  const json posted = json::parse(params::text(call.paraInfo, "Subscription"), nullptr, false);
  if (!posted.is_array()) return Reply::failure(status::kBadField);
  // The changes go to a copy that is stored after the loop, so one bad record leaves the user's
  // subscriptions as they were. Posting only "buyerVorn_news" as false, for a user with none
  // stored, saves all five defaults with that one switched off.
  json list = subscriptionsOf(*user);
  for (const auto& record : posted) {
    if (!record.is_object() || !record.value("id", json()).is_string() || !record.value("subscribed", json()).is_boolean())
      return Reply::failure(status::kBadField);
    // This lookup cannot add a missing key, so entries kept in "Subscriptions" must carry an "id".
    auto known = std::find_if(list.begin(), list.end(), [&](const json& r) { return r["id"] == record["id"]; });
    if (known != list.end()) {
      (*known)["subscribed"] = record["subscribed"];
    } else {
      // An unknown id is added, and a later record with the same id finds it here, so the last one
      // posted wins.
      list.push_back({{"id", record["id"]}, {"subscribed", record["subscribed"]}});
    }
  }
  (*user)["Subscriptions"] = list;
  return Reply::ok(json::object());
}

}  // namespace

void registerMessageMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.passport.subscription.get", "1.0", readSubscriptions);
  marketplace.registerMethod("zamet.passport.subscription.post", "1.0", postSubscriptions);
  marketplace.registerMethod("zamet.appmessages.get", "1.0", personalMessages);
  marketplace.registerMethod("zamet.appmessages.broadcast.get", "1.0", broadcasts);
}

}  // namespace vorn::sim
