/*
 * Serves news pushes by id and the news channel list, and lets other code read or set the channel
 * version. Both methods wrap their result in an inner code, message and "Response", so a bad
 * parameter still travels in a successful reply. The channel list and the version functions share
 * the "news" collection through channels, which sets it up when needed.
 */
#include "sim/methods/NewsMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

json answer(int code, const char* message, json response) {
  return {{"code", code}, {"message", message}, {"Response", std::move(response)}};
}

// Returns the live collection, so a version written through it persists.
json& channels(MarketplaceState& state) {
  auto& settings = state.collection("news");
  if (!settings.is_object()) settings = json{{"version", 0}, {"channel", json::array()}};
  return settings;
}

Reply newsPushes(Call& call) {
  const json ids = call.paraInfo.value("Ids", json());
  if (!ids.is_array()) return Reply::ok(answer(1, "参数错误", nullptr));
  json found = json::array();
  const auto& pushes = call.state.collection("newspushes");
  // Results follow the order of the request; unknown ids are skipped and a repeated id is answered
  // again.
  for (const auto& id : ids) {
    const std::string wanted = params::textOf(id);
    if (wanted.empty() || !pushes.is_array()) continue;
    for (const auto& push : pushes) {
      if (params::text(push, "pushid") != wanted) continue;
      // A copy, so the picture addresses set for this call's origin do not reach the stored push.
      json list = push.value("list", json::array());
      if (list.is_array())
        for (auto& entry : list) common::servePictureAt(entry, "picurl", call.origin);
      found.push_back({{"pushid", push.value("pushid", json())},
                       {"pushtime", times::messageTime(params::numberOf(push.value("PushedAt", json())).value_or(0))},
                       {"list", std::move(list)}});
      break;
    }
  }
  return Reply::ok(answer(0, "", found));
}

Reply channelList(Call& call) {
  const json& settings = channels(call.state);
  const long long version = params::integer(settings, "version").value_or(0);
  const auto asked = params::integer(call.paraInfo, "Version");
  // Only an equal version gets an empty list. Any other, even a higher one, gets the full list.
  json list = asked && *asked == version ? json::array() : settings.value("channel", json::array());
  return Reply::ok(answer(0, "", {{"version", version}, {"channel", list}}));
}

}  // namespace

void registerNewsMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.news.getpush", "1.0", newsPushes);
  marketplace.registerMethod("zamet.mobileservice.news.getchannel", "1.0", channelList);
}

namespace news {

long long channelVersion(MarketplaceState& state) { return params::integer(channels(state), "version").value_or(0); }

// Leaves the channels themselves alone; a caller that still sends the old version receives the
// whole list again.
void setChannelVersion(MarketplaceState& state, long long version) { channels(state)["version"] = version; }

}  // namespace news
}  // namespace vorn::sim
