/*
 * Serves the game catalogue by flattening the nested "games" collection (games hold areas with
 * servers, camps, and categories with sub-categories) into the flat lists the app asks for. Areas,
 * camps and categories are looked up from a game id, while servers and sub-categories are found by
 * searching all games for the parent's id. The game list version and the kind of download to send
 * live apart in the "catalogue" settings. Building the list neither reads nor changes the version,
 * so a test that edits the games has to bump it itself.
 */
#include "sim/methods/CatalogueMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace catalogue {

// Hands out the stored object itself, so writes through the reference last. Anything but an object
// is replaced by an empty one, which makes indexing by key possible.
nlohmann::json& settings(MarketplaceState& state) {
  auto& object = state.collection("catalogue");
  if (!object.is_object()) object = nlohmann::json::object();
  return object;
}

// A version that is missing or does not read as an integer counts as 0, so the first bump gives 1.
long long gameListVersion(MarketplaceState& state) {
  return params::integer(settings(state), "GameListVersion").value_or(0);
}

void setGameListVersion(MarketplaceState& state, long long version) { settings(state)["GameListVersion"] = version; }

long long bumpGameListVersion(MarketplaceState& state) {
  long long version = gameListVersion(state) + 1;
  setGameListVersion(state, version);
  return version;
}

void setGameListDownload(MarketplaceState& state, GameListDownload download) {
  // Indexed by the enumerator's value: the names must stay in the order of GameListDownload, and a
  // new enumerator needs one here or the index runs past the end. gameList compares these same
  // strings; "normal" matches none of its branches and so gets the real list, as does a setting
  // never made.
  const char* names[] = {"normal", "empty", "unreadable", "notalist", "nokinds"};
  settings(state)["GameListDownload"] = names[static_cast<int>(download)];
}

// Ids are compared as text, and the first game that matches wins. The pointer leads into the
// stored collection, so it must not be kept once games are added or removed.
nlohmann::json* findGame(MarketplaceState& state, const nlohmann::json& gameId) {
  std::string id = params::textOf(gameId);
  auto& games = state.collection("games");
  if (id.empty() || !games.is_array()) return nullptr;
  for (auto& game : games)
    if (game.is_object() && params::text(game, "GameId") == id) return &game;
  return nullptr;
}

}  // namespace catalogue

namespace {

using nlohmann::json;

// Lets callers loop without checking: a missing key or a value of the wrong type reads as an empty
// list. The empty list is static because a reference is returned; otherwise the reference leads
// into the object passed in, which must outlive the loop.
const json& arrayAt(const json& object, const char* key) {
  static const json kEmpty = json::array();
  if (!object.is_object()) return kEmpty;
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : kEmpty;
}

// An entry without the flag counts as running; any value other than 0 means suspended.
bool suspended(const json& entry) { return params::integer(entry, "IsSuspent").value_or(0) != 0; }
bool deleted(const json& entry) { return params::integer(entry, "IsDeleted").value_or(0) != 0; }

// An unknown game, area or category is not an error: the lists are simply empty, and the app
// says so itself ("区列表获取失败", "服列表获取失败").
Reply areas(Call& call) {
  json result = json::array();
  if (json* game = catalogue::findGame(call.state, common::parameters(call).value("gm", json()))) {
    // The area's own fields go out as text, but GameId is sent just as the game stores it.
    for (const auto& area : arrayAt(*game, "Areas"))
      result.push_back({{"Id", params::text(area, "Id")}, {"Name", params::text(area, "Name")}, {"GameId", (*game)["GameId"]}});
  }
  return Reply::ok(std::move(result));
}

Reply servers(Call& call) {
  const json& para = common::parameters(call);
  std::string areaId = params::text(para, "ga");
  bool runningOnly = params::isTrue(para, "isOnlyNotSuspent");
  json result = json::array();
  auto& games = call.state.collection("games");
  // An empty id is stopped here, since it would equal the id of any area whose "Id" reads as
  // empty.
  if (!areaId.empty() && games.is_array()) {
    for (const auto& game : games) {
      // The request names no game, so the search does not stop at the first match: if two games
      // have an area with this id, the servers of both are listed.
      for (const auto& area : arrayAt(game, "Areas")) {
        if (params::text(area, "Id") != areaId) continue;
        for (const auto& server : arrayAt(area, "Servers")) {
          if (runningOnly && suspended(server)) continue;
          result.push_back({{"Id", params::text(server, "Id")},
                            {"Name", params::text(server, "Name")},
                            {"GameAreaId", areaId},
                            {"IsSuspent", server.value("IsSuspent", json(0))}});
        }
      }
    }
  }
  return Reply::ok(std::move(result));
}

Reply camps(Call& call) {
  const json& para = common::parameters(call);
  bool runningOnly = params::isTrue(para, "isOnlyNotSuspent");
  json result = json::array();
  if (json* game = catalogue::findGame(call.state, para.value("gm", json()))) {
    for (const auto& camp : arrayAt(*game, "Camps")) {
      // Without the filter, suspended camps are listed too and the app can tell them by IsSuspent.
      if (runningOnly && suspended(camp)) continue;
      result.push_back({{"Id", params::text(camp, "Id")},
                        {"Name", params::text(camp, "Name")},
                        {"GameId", (*game)["GameId"]},
                        {"IsSuspent", camp.value("IsSuspent", json(0))}});
    }
  }
  return Reply::ok(std::move(result));
}

Reply categories(Call& call) {
  json result = json::array();
  if (json* game = catalogue::findGame(call.state, common::parameters(call).value("gm", json()))) {
    for (const auto& category : arrayAt(*game, "Categories")) {
      if (deleted(category)) continue;
      // Works on a copy, so that dropping the nested list does not remove it from the stored game.
      // The category's other keys pass through unchanged.
      json entry = category;
      entry.erase("SubCategories");
      result.push_back(std::move(entry));
    }
  }
  return Reply::ok(std::move(result));
}

Reply subCategories(Call& call) {
  std::string categoryId = params::text(common::parameters(call), "BizCate");
  // The sub-categories of no category is not a question this method answers.
  if (categoryId.empty()) return Reply::failure(status::kBadField);
  json result = json::array();
  auto& games = call.state.collection("games");
  if (games.is_array()) {
    for (const auto& game : games) {
      for (const auto& category : arrayAt(game, "Categories")) {
        // A deleted category hides its sub-categories even when they are not marked deleted
        // themselves.
        if (params::text(category, "Id") != categoryId || deleted(category)) continue;
        for (const auto& sub : arrayAt(category, "SubCategories"))
          if (!deleted(sub)) result.push_back(sub);
      }
    }
  }
  return Reply::ok(std::move(result));
}

// The refusal travels inside a successful reply: the caller has to look at "code", 1 here against
// 0 for success.
json codeRefusal(const char* message) { return {{"code", 1}, {"message", message}, {"Response", nullptr}}; }

Reply gameListVersion(Call& call) {
  if (params::text(common::parameters(call), "DeviceType").empty()) return Reply::ok(codeRefusal("参数错误：缺少设备类型"));
  // The qualified name matters: it reaches the function that reads the state, not this handler of
  // the same name.
  return Reply::ok({{"code", 0}, {"message", ""}, {"Response", catalogue::gameListVersion(call.state)}});
}

// Only the current list is kept: any DbVersion gets it.
Reply gameList(Call& call) {
  const json& para = common::parameters(call);
  if (params::text(para, "DeviceType").empty() || params::text(para, "DbVersion").empty())
    return Reply::ok(codeRefusal("参数错误：缺少设备类型或版本"));

  std::string mode = params::text(catalogue::settings(call.state), "GameListDownload");
  // Response is a string that holds JSON text, not nested JSON. That is why a broken list can be
  // sent inside a reply that itself parses.
  std::string response;
  if (mode == "empty") {
    response = "[]";
  } else if (mode == "unreadable") {
    response = "<html>游戏列表维护中</html>";
  } else if (mode == "notalist") {
    response = R"({"GameId":101})";
  } else {
    // Without kinds a game has no "basicType", or an empty one: the server sends both.
    const bool noKinds = mode == "nokinds";
    json list = json::array();
    auto& games = call.state.collection("games");
    if (games.is_array()) {
      for (const auto& game : games) {
        if (!game.is_object()) continue;
        json entry = {{"GameId", game.value("GameId", json())}, {"GameName", params::text(game, "GameName")}};
        // Without kinds, the number of entries already listed decides the form: the first and
        // third have no basicType, the second and fourth an empty one. Skipped games do not count,
        // so the forms keep alternating.
        if (!noKinds) entry["basicType"] = params::text(game, "basicType");
        else if (list.size() % 2 == 1) entry["basicType"] = "";
        list.push_back(std::move(entry));
      }
    }
    // Compact output. Invalid UTF-8 in a name becomes the replacement character; by default dump
    // would throw.
    response = list.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return Reply::ok({{"code", 0}, {"message", ""}, {"Response", response}});
}

}  // namespace

void registerCatalogueMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.lm.game.Area.get", "1.0", areas);
  marketplace.registerMethod("zamet.lm.game.Server.get", "1.0", servers);
  marketplace.registerMethod("zamet.lm.game.Race.get", "1.0", camps);
  marketplace.registerMethod("zamet.lm.new.bizcategorys.get", "1.0", categories);
  marketplace.registerMethod("zamet.lm.new.bizcategorytype.get", "1.0", subCategories);
  marketplace.registerMethod("zamet.mobileservice.gamesettingversion.get", "1.0", gameListVersion);
  marketplace.registerMethod("zamet.mobileservice.gamesetting.get", "1.0", gameList);
}

}  // namespace vorn::sim
