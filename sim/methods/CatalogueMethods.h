#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The catalogue: areas, servers and camps of a game, its business categories and their
// sub-categories, and the versioned list of all games, answered from the "games" collection
// (sim/data/games.json) and the settings of "catalogue" (sim/data/catalogue.json).
void registerCatalogueMethods(Marketplace& marketplace);

namespace catalogue {

// What zamet.mobileservice.gamesetting.get puts in its `Response` text.
enum class GameListDownload {
  kNormal,      // the JSON text of every game: {"GameId", "GameName", "basicType"}
  kEmpty,       // "[]"
  kUnreadable,  // a text that is not JSON
  kNotAList,    // JSON, but an object instead of a list
  kNoKinds,     // every game, none with kinds: "basicType" left out or empty, in turn
};

// Test hooks, for use inside Marketplace::withState.
long long gameListVersion(MarketplaceState& state);
void setGameListVersion(MarketplaceState& state, long long version);
// One more than the current version; returns the new version.
long long bumpGameListVersion(MarketplaceState& state);
void setGameListDownload(MarketplaceState& state, GameListDownload download);

// The game object of the "games" collection with this id (number or text), or nullptr.
nlohmann::json* findGame(MarketplaceState& state, const nlohmann::json& gameId);
// The settings object of the "catalogue" collection, made an object when it is not one.
nlohmann::json& settings(MarketplaceState& state);

}  // namespace catalogue
}  // namespace vorn::sim
