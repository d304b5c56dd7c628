#pragma once

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// Favourites: a logged-in user keeps a game (or an offer) as a favourite, pages through them
// and deletes them. Kept in the "favourites" collection: {"Id", "UserID", "CategoryId", "Name",
// "Content", "CreatedTime"}.
void registerCollectionMethods(Marketplace& marketplace);

namespace collection {

// How a favourite the user keeps already is refused.
enum class KeptAnswer {
  kNamed,    // code 3, "已在您的收藏夹中" (the default)
  kUnnamed,  // code 1 and an empty message
};

// Test hook, for use inside Marketplace::withState.
void setKeptAnswer(MarketplaceState& state, KeptAnswer answer);

}  // namespace collection

}  // namespace vorn::sim
