#include "sim/methods/CollectionMethods.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/Signature.h"
#include "sim/methods/CatalogueMethods.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxContent = 8192;

json& favouritesOf(MarketplaceState& state) {
  auto& favourites = state.collection("favourites");
  if (!favourites.is_array()) favourites = json::array();
  return favourites;
}

// Favourite ids are decimal texts, one more than the largest given so far.
std::string nextFavouriteId(const json& favourites) {
  long long largest = 0;
  for (const auto& saved : favourites) largest = std::max(largest, params::integer(saved, "Id").value_or(0));
  return std::to_string(largest + 1);
}

// Newest first; favourites saved in the same second by their ids, the later first.
bool newerFirst(const json* a, const json* b) {
  const auto timeA = (*a).value("CreatedTime", 0LL), timeB = (*b).value("CreatedTime", 0LL);
  if (timeA != timeB) return timeA > timeB;
  return params::integer(*a, "Id").value_or(0) > params::integer(*b, "Id").value_or(0);
}

// The user id sent must be the token's: nobody reads or changes another user's favourites.
bool isTokenUser(const json& user, const json& para, const char* key) {
  return params::text(para, key) == params::text(user, "UserID");
}

// Saves a favourite for the user of the token. The record's name is the MD5 of its content,
// so the same record is kept once per user and category.
Reply createFavourite(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  if (!isTokenUser(*user, para, "UID")) return Reply::ok(common::codeAnswer(1, "用户信息不一致"));

  auto category = params::integer(para, "CategoryId");
  if (!category || *category < 1 || *category > 8) return Reply::ok(common::codeAnswer(2, "收藏类型有误"));
  std::string content = params::text(para, "Content");
  std::string name = params::asciiLower(params::text(para, "Name"));
  auto record = json::parse(content, nullptr, false);
  if (content.size() > kMaxContent || record.is_discarded() || !record.is_object() ||
      name != signature::md5Hex(content))
    return Reply::ok(common::codeAnswer(2, "收藏内容有误"));

  auto& favourites = favouritesOf(call.state);
  std::string userId = params::text(*user, "UserID");
  for (const auto& saved : favourites) {
    if (params::text(saved, "UserID") == userId && params::integer(saved, "CategoryId") == category &&
        params::text(saved, "Name") == name)
      return Reply::ok(params::text(catalogue::settings(call.state), "KeptFavourite") == "unnamed"
                           ? common::codeAnswer(1, "")
                           : common::codeAnswer(3, "已在您的收藏夹中"));
  }
  favourites.push_back({{"Id", nextFavouriteId(favourites)},
                        {"UserID", userId},
                        {"CategoryId", *category},
                        {"Name", name},
                        {"Content", content},
                        {"CreatedTime", static_cast<long long>(call.now)}});
  return Reply::ok(common::codeAnswer(0, "收藏成功"));
}

// Deletes the user's favourites of the given ids. Ids of other users' favourites are not
// touched; when none of the ids is the user's, the call is refused.
Reply deleteFavourites(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  if (!isTokenUser(*user, para, "UId")) return Reply::failure(status::kBadField).with("FeedBackResult", "用户信息不一致");
  const auto ids = para.find("Ids");
  if (ids == para.end() || !ids->is_array() || ids->empty())
    return Reply::failure(status::kBadField).with("FeedBackResult", "请选择要删除的收藏");
  std::vector<std::string> wanted;
  for (const auto& id : *ids) wanted.push_back(params::textOf(id));

  auto& favourites = favouritesOf(call.state);
  const std::string userId = params::text(*user, "UserID");
  json kept = json::array();
  std::size_t removed = 0;
  for (auto& saved : favourites) {
    const bool match = params::text(saved, "UserID") == userId &&
                       std::find(wanted.begin(), wanted.end(), params::text(saved, "Id")) != wanted.end();
    if (match) ++removed;
    else kept.push_back(std::move(saved));
  }
  favourites = std::move(kept);
  if (removed == 0) return Reply::failure(status::kBadField).with("FeedBackResult", "收藏不存在或已删除");
  return Reply::ok(true);
}

// One page of the user's favourites of the asked categories, newest first. The cursor
// ("signtime") is the id of the last favourite of the page: search type 2 continues after it,
// search type 1 starts from the newest.
Reply listFavourites(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  if (!isTokenUser(*user, para, "UId")) return Reply::ok(common::codeAnswer(1, "用户信息不一致"));
  const long long pageSize = std::clamp(params::integer(para, "PS").value_or(10), 1LL, 50LL);
  const bool nextPage = params::integer(para, "SearchType").value_or(1) == 2;
  const std::string cursor = params::text(para, "Signtime");
  std::vector<long long> categories;
  if (auto asked = para.find("CategoryIds"); asked != para.end() && asked->is_array())
    for (const auto& category : *asked)
      if (auto number = params::integerOf(category)) categories.push_back(*number);

  const std::string userId = params::text(*user, "UserID");
  std::vector<const json*> mine;
  for (const auto& saved : favouritesOf(call.state)) {
    if (params::text(saved, "UserID") != userId) continue;
    const auto category = params::integer(saved, "CategoryId");
    if (!category || std::find(categories.begin(), categories.end(), *category) == categories.end()) continue;
    mine.push_back(&saved);
  }
  std::sort(mine.begin(), mine.end(), newerFirst);
  auto from = mine.begin();
  if (nextPage && !cursor.empty()) {
    from = std::find_if(mine.begin(), mine.end(), [&](const json* f) { return params::text(*f, "Id") == cursor; });
    if (from != mine.end()) ++from;
  }
  json list = json::array();
  std::string last;
  for (auto it = from; it != mine.end() && static_cast<long long>(list.size()) < pageSize; ++it) {
    const json& saved = **it;
    last = params::text(saved, "Id");
    list.push_back({{"Id", last},
                    {"UID", userId},
                    {"CategoryId", saved.value("CategoryId", 0)},
                    {"Content", saved.value("Content", "")}});
  }
  json reply = common::codeAnswer(0, "");
  reply["Response"] = {{"signtime", last.empty() ? cursor : last}, {"list", std::move(list)}};
  return Reply::ok(std::move(reply));
}

}  // namespace

namespace collection {

void setKeptAnswer(MarketplaceState& state, KeptAnswer answer) {
  catalogue::settings(state)["KeptFavourite"] = answer == KeptAnswer::kUnnamed ? "unnamed" : "named";
}

}  // namespace collection

void registerCollectionMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.collection.create", "1.0", createFavourite);
  marketplace.registerMethod("zamet.mobileservice.collection.delete", "1.0", deleteFavourites);
  marketplace.registerMethod("zamet.mobileservice.collection.infolist.get", "2.0", listFavourites);
}

}  // namespace vorn::sim
