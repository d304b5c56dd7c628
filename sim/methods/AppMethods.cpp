/*
 * Answers the app's start-up questions from the "startupads" and "appversion" collections of the
 * simulated state. The handlers read their collection anew on each request and the hooks in the
 * app namespace write to the same ones, so a hook's change shows in the next reply. A missing
 * advertisement is still an ordinary reply, whereas a missing version record is a server error.
 */
#include "sim/methods/AppMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr int kNoAdvertisement = -14;

Reply startupAd(Call& call) {
  const json& ads = call.state.collection("startupads");
  // front() on an empty array is undefined, so emptiness is ruled out before the first element is
  // looked at.
  if (!ads.is_array() || ads.empty() || !ads.front().is_object()) {
    return Reply::ok({{"code", kNoAdvertisement}, {"message", "暂无启动广告"}, {"Response", nullptr}});
  }
  const json& ad = ads.front();
  const std::string picture = common::pictureAddress(params::text(ad, "PicUrl"), call.origin);
  return Reply::ok(
      {{"code", 0}, {"message", ""}, {"Response", {{"PicUrl", picture}, {"LinkUrl", params::text(ad, "LinkUrl")}}}});
}

Reply latestVersion(Call& call) {
  if (params::text(call.paraInfo, "Device").empty() || params::text(call.paraInfo, "CurrentVersion").empty()) {
    return Reply::failure(status::kBadField);
  }
  const json& record = call.state.collection("appversion");
  if (!record.is_object()) return Reply::failure(status::kServerError);
  json reply = {{"LatestVersion", record.value("LatestVersion", json(0))},
                {"UpdateUrl", record.value("UpdateUrl", json(""))},
                {"IsForce", record.value("IsForce", json(0))}};
  // The notes are optional: a version may come without any.
  if (record.contains("Info")) reply["Info"] = record["Info"];
  return Reply::ok(std::move(reply));
}

// Gives the hooks an object to write into. A record of another type is replaced, so even
// clearReleaseNotes on a missing one leaves an empty object, and latestVersion then answers with
// version 0 instead of failing.
json& versionRecord(MarketplaceState& state) {
  json& record = state.collection("appversion");
  if (!record.is_object()) record = json::object();
  return record;
}

}  // namespace

void registerAppMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.ad.getstartupadlist", "1.0", startupAd);
  marketplace.registerMethod("zamet.cbo.mobileVersion.get", "1.0", latestVersion);
}

namespace app {

void setStartupAd(MarketplaceState& state, const std::string& picUrl, const std::string& linkUrl) {
  state.collection("startupads") = json::array({{{"PicUrl", picUrl}, {"LinkUrl", linkUrl}}});
}

void clearStartupAds(MarketplaceState& state) { state.collection("startupads") = json::array(); }

void setLatestVersion(MarketplaceState& state, long long latestVersion) { versionRecord(state)["LatestVersion"] = latestVersion; }

void setReleaseNotes(MarketplaceState& state, const std::vector<std::string>& lines) {
  std::string info;
  // The lines "a" and "b" give four characters: a, backslash, n, b. No lines give an empty Info,
  // which is still sent, unlike after clearReleaseNotes.
  for (std::size_t i = 0; i < lines.size(); ++i) info += (i ? "\\n" : "") + lines[i];
  versionRecord(state)["Info"] = info;
}

void clearReleaseNotes(MarketplaceState& state) { versionRecord(state).erase("Info"); }

}  // namespace app
}  // namespace vorn::sim
