#pragma once

#include <nlohmann/json.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The home page's methods: its layout (zamet.mobileservice.funcversion.get, no login needed)
// and the count of new questionnaires (zamet.mobileservice.investigation.count, the user's
// token). Seeded records:
//   homelayout: {"ModifiedTime", "BackColour", "BizResult": [modules]}, the layout served; a
//               PicUrl without "://" that starts with "images/" names a picture the marketplace
//               serves itself and is sent as an address on the marketplace.
//   questionnaires: the questions of the questionnaire, [{"Id", "CategoryId", "Name", ...}]
//                   (QuestionnaireMethods.h)
void registerHomeMethods(Marketplace& marketplace);

namespace home {

// Test hooks, for use inside Marketplace::withState.
// The layout served from now on (the envelope's "ModifiedTime", "BackColour" and "BizResult").
void setLayout(MarketplaceState& state, const nlohmann::json& layout);
void addQuestionnaire(MarketplaceState& state, long long id, long long categoryId);

}  // namespace home
}  // namespace vorn::sim
