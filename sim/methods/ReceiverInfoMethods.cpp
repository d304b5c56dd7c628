/*
 * Keeps each user's saved receiving roles as flat records in the "receiverinfos" collection and
 * answers the requests that list, create, update and delete them. Every handler first resolves the
 * logged-in user, then reads the parameters through receiverParameters and the records through
 * allRoles, and ownedBy decides what the user may see. Updating and deleting go through ownRole,
 * which returns a pointer into the stored array, so that pointer holds only until the array is
 * changed. Answers are wrapped by roleReply; only a missing login becomes a failed Reply.
 */
#include "sim/methods/ReceiverInfoMethods.h"

#include <map>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

using nlohmann::json;

namespace {

// Together with the three place keys in writeRole, these are the only request keys copied into a
// record.
const char* const kRoleFields[] = {"ReceivingRole", "RoleGrade",      "BuyerTel",
                                   "BuyerQQ",       "GameAccount",    "BattleNetId",
                                   "RoleId",        "RoleReputation", "BattleNickName"};

// Parameters that are not an object are read as an empty one. The fallback is static because a
// reference to it is returned.
const json& receiverParameters(const Call& call) {
  static const json kNone = json::object();
  return call.paraInfo.is_object() ? call.paraInfo : kNone;
}

// A collection that is not an array is replaced by an empty one, so callers can iterate and append
// without checking.
json& allRoles(MarketplaceState& state) {
  auto& list = state.collection("receiverinfos");
  if (!list.is_array()) list = json::array();
  return list;
}

// The owner's key is spelled "UserId" in a role but "UserID" in a user record.
bool ownedBy(const json& role, const json& user) {
  return role.is_object() && params::text(role, "UserId") == params::text(user, "UserID");
}

// The user's role of that id; nullptr for an unknown id or another user's role.
json* ownRole(Call& call, const json& user, const std::string& id) {
  // Without this, a record whose Id reads as empty text could match a request that names none.
  if (id.empty()) return nullptr;
  for (auto& role : allRoles(call.state))
    if (role.is_object() && params::text(role, "Id") == id) return ownedBy(role, user) ? &role : nullptr;
  return nullptr;
}

// One above the highest integer Id, and at least 1: ids 1, 2 and 5 give 6. If 5 is then deleted,
// the next id is 3.
long long nextId(const json& list) {
  long long next = 1;
  for (const auto& entry : list)
    if (entry.is_object()) next = std::max(next, params::integer(entry, "Id").value_or(0) + 1);
  return next;
}

// Keys the request sends replace the stored texts; keys it leaves out keep theirs.
void writeRole(json& role, const json& p) {
  // Presence decides, not content, so a key sent empty clears the stored text. Id and UserId are
  // not copied, so a request cannot renumber a role or hand it to another user.
  for (const char* key : {"GameId", "AreaId", "ServiceId"})
    if (p.contains(key)) role[key] = params::text(p, key);
  for (const char* key : kRoleFields)
    if (p.contains(key)) role[key] = params::text(p, key);
}

// Code 0 is success and 1 a refusal; both travel as a successful Reply.
Reply roleReply(int code, const std::string& message, json response) {
  return Reply::ok({{"code", code}, {"message", message}, {"Response", std::move(response)}});
}

Reply rolesOfUser(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  json groups = json::array();
  std::map<std::string, std::size_t> groupOfGame;
  for (const auto& role : allRoles(call.state)) {
    if (!ownedBy(role, *user)) continue;
    // The map holds each game's position in groups, and emplace leaves a known game's position
    // alone. Roles of games 7, 3, 7 give two groups, the first with two roles, in order of first
    // appearance.
    auto [it, added] = groupOfGame.emplace(params::text(role, "GameId"), groups.size());
    if (added) groups.push_back(json::array());
    groups[it->second].push_back(role);
  }
  return roleReply(0, "", std::move(groups));
}

Reply rolesOfPlace(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = receiverParameters(call);
  json list = json::array();
  for (const auto& role : allRoles(call.state)) {
    if (!ownedBy(role, *user)) continue;
    if (params::text(role, "GameId") != params::text(p, "GameId") || params::text(role, "AreaId") != params::text(p, "AreaId") ||
        params::text(role, "ServiceId") != params::text(p, "ServiceId"))
      continue;
    list.push_back(role);
  }
  return roleReply(0, "", std::move(list));
}

Reply createRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = receiverParameters(call);
  if (params::text(p, "GameId").empty()) return roleReply(1, "请选择游戏", json::object());
  json role = {{"Id", std::to_string(nextId(allRoles(call.state)))}, {"UserId", params::text(*user, "UserID")}};
  writeRole(role, p);
  // A copy is stored, so the local role can still be read for the answer.
  allRoles(call.state).push_back(role);
  return roleReply(0, "", {{"Id", role["Id"]}, {"UserId", role["UserId"]}});
}

Reply updateRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = receiverParameters(call);
  json* role = ownRole(call, *user, params::text(p, "Id"));
  // An unknown id and another user's role get the same answer.
  if (!role) return roleReply(1, "收货信息不存在", 0);
  writeRole(*role, p);
  return roleReply(0, "", 1);
}

Reply deleteRole(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& p = receiverParameters(call);
  json* role = ownRole(call, *user, params::text(p, "Id"));
  if (!role) return roleReply(1, "收货信息不存在", 0);
  auto& list = allRoles(call.state);
  // Erasing needs an iterator while ownRole gives a pointer, so the element is found again by its
  // address. The loop must stop after the erase, which invalidates the iterator.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it == role) {
      list.erase(it);
      break;
    }
  }
  return roleReply(0, "", 1);
}

}  // namespace

void registerReceiverInfoMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.user.get", "1.0", rolesOfUser);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.info.get", "1.0", rolesOfPlace);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.create", "1.0", createRole);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.update", "1.0", updateRole);
  marketplace.registerMethod("zamet.mobileservice.receiverinfo.delete", "1.0", deleteRole);
}

namespace roles {

json rolesOf(MarketplaceState& state, const std::string& userId) {
  json out = json::array();
  for (const auto& role : allRoles(state))
    if (role.is_object() && params::text(role, "UserId") == userId) out.push_back(role);
  return out;
}

}  // namespace roles
}  // namespace vorn::sim
