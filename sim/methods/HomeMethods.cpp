/*
 * Answers the home page's two calls from collections kept in the marketplace's state: the layout
 * to draw, and how many questionnaires are new to the client. Each handler checks its parameters
 * first, then reads its collection and builds the "code", "message", "Response" envelope.
 * registerHomeMethods ties the handlers to their method names. The hooks in home write the same
 * collections the handlers read, so a changed layout or added questionnaire shows in the next
 * answer.
 */
#include "sim/methods/HomeMethods.h"

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

// The pictures of the seed that the marketplace serves itself, as addresses on it.
json withServedPictures(json modules, const std::string& origin) {
  // The modules are a copy, so the state keeps its relative "images/" paths and each call can put
  // its own origin before them.
  if (!modules.is_array()) return json::array();
  for (auto& module : modules) {
    if (!module.is_object() || !module.contains("Element") || !module["Element"].is_array()) continue;
    for (auto& element : module["Element"]) {
      if (!element.is_object()) continue;
      const std::string picture = params::text(element, "PicUrl");
      // A prefix test: "images/a.png" becomes the origin followed by "/images/a.png", and any
      // other address goes out as it is.
      if (picture.rfind("images/", 0) == 0) element["PicUrl"] = origin + "/" + picture;
    }
  }
  return modules;
}

// The layout, unless the client holds the current one: the stamp it sends is that of the
// layout served ("Refresh" 0 then).
Reply homeLayout(Call& call) {
  // Both fields must be present, but their values do not choose the layout.
  if (params::text(call.paraInfo, "FuncVersion").empty() || params::text(call.paraInfo, "DeviceType").empty()) {
    return Reply::failure(status::kBadField);
  }
  const json& layout = call.state.collection("homelayout");
  if (!layout.is_object()) return Reply::failure(status::kServerError);
  const json stamp = layout.value("ModifiedTime", json());
  // Compared for equality, not order: an older and a newer stamp both get the full layout. Without
  // a "ModifiedTime" from the client the layout is always sent.
  if (call.paraInfo.contains("ModifiedTime") && call.paraInfo["ModifiedTime"] == stamp) {
    return Reply::ok({{"code", 0}, {"message", ""}, {"Response", {{"Refresh", 0}}}});
  }
  json response = {{"Refresh", 1},
                   {"ModifiedTime", stamp},
                   {"BackColour", layout.value("BackColour", json(""))},
                   {"BizResult", withServedPictures(layout.value("BizResult", json::array()), call.pictureOrigin)}};
  return Reply::ok({{"code", 0}, {"message", ""}, {"Response", std::move(response)}});
}

// The questionnaires of the category newer than the one the client names, for the token's user.
Reply questionnaireCount(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  if (params::text(para, "UId") != params::text(*user, "UserID")) {
    return Reply::ok({{"code", 1}, {"message", "用户信息不一致"}, {"Response", nullptr}});
  }
  const auto category = params::integer(para, "CategoryId");
  const auto known = params::integer(para, "investigationId");
  if (!category || !known || params::text(para, "SignTime").empty()) return Reply::failure(status::kBadField);
  long long count = 0;
  // Starts at the client's own id, which it gets back when nothing is newer. With 5 known and 3, 6
  // and 9 in the category, count is 2 and maxid 9.
  long long maxid = *known;
  const json& questionnaires = call.state.collection("questionnaires");
  for (const auto& entry : questionnaires.is_array() ? questionnaires : json::array()) {
    const auto id = params::integer(entry, "Id");
    if (!id || params::integer(entry, "CategoryId") != category || *id <= *known) continue;
    ++count;
    if (*id > maxid) maxid = *id;
  }
  return Reply::ok({{"code", 0}, {"message", ""}, {"Response", {{"count", count}, {"maxid", maxid}}}});
}

}  // namespace

void registerHomeMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.funcversion.get", "1.0", homeLayout);
  marketplace.registerMethod("zamet.mobileservice.investigation.count", "1.0", questionnaireCount);
}

namespace home {

// Replaces the whole layout. Give it a new "ModifiedTime", or clients holding the old stamp are
// still told "Refresh" 0.
void setLayout(MarketplaceState& state, const json& layout) { state.collection("homelayout") = layout; }

// The two answers get ids derived from the questionnaire's: 7 gives 701 and 702.
void addQuestionnaire(MarketplaceState& state, long long id, long long categoryId) {
  json& questionnaires = state.collection("questionnaires");
  if (!questionnaires.is_array()) questionnaires = json::array();
  const std::string number = std::to_string(id);
  questionnaires.push_back({{"Id", id},
                            {"CategoryId", categoryId},
                            {"Name", "问题" + number},
                            {"InvestigationItemInfos",
                             {{{"Id", id * 100 + 1}, {"Instruction", "是"}}, {{"Id", id * 100 + 2}, {"Instruction", "否"}}}}});
}

}  // namespace home
}  // namespace vorn::sim
