#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The buyers' saved receiving roles (zamet.mobileservice.receiverinfo.*, "1.0"): all of a user's
// roles grouped by game, those of one game, area and server, and creating, updating and deleting
// one. Every method needs the user's token and sees and changes only that user's roles. Seeded
// records, collection "receiverinfos": {"Id", "UserId", "GameId", "AreaId", "ServiceId" and the
// role fields "ReceivingRole", "RoleGrade", "BuyerTel", "BuyerQQ", "GameAccount", "BattleNetId",
// "RoleId", "RoleReputation", "BattleNickName"}, all texts; new roles take the next free id.
void registerReceiverInfoMethods(Marketplace& marketplace);

namespace roles {

// Test hook, for use inside Marketplace::withState: the user's roles, in store order.
nlohmann::json rolesOf(MarketplaceState& state, const std::string& userId);

}  // namespace roles
}  // namespace vorn::sim
