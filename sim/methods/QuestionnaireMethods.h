#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The questionnaire's methods, over the collection "questionnaires" (sim/data/questionnaires.json),
// one single-choice question a record:
//   {"Id", "CategoryId", "Name", "Instruction", "Createtime",
//    "InvestigationItemInfos": [{"Id", "Instruction"}]}
// zamet.mobileservice.investigation.infolist.get gives the questions of a category that the
// token's user has not answered yet, newest (highest Id) first; zamet.mobileservice.investigation.create
// records one answer, kept in "questionnaireanswers" ({"UserID", "InvestigationId",
// "InvestigationItemId", "Options", "At"}). Both need the user's token. The count of new
// questions (zamet.mobileservice.investigation.count) is the home page's (HomeMethods.h).
void registerQuestionnaireMethods(Marketplace& marketplace);

namespace questionnaire {

// Test hook, inside Marketplace::withState: the answers a user gave, in order.
nlohmann::json answersOf(MarketplaceState& state, const std::string& userId);

}  // namespace questionnaire
}  // namespace vorn::sim
