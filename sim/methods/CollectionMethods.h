#pragma once

namespace vorn::sim {

class Marketplace;

// Favourites: a logged-in user keeps a game (or an offer) as a favourite, pages through them
// and deletes them. Kept in the "favourites" collection: {"Id", "UserID", "CategoryId", "Name",
// "Content", "CreatedTime"}.
void registerCollectionMethods(Marketplace& marketplace);

}  // namespace vorn::sim
