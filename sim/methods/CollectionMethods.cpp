#include "sim/methods/CollectionMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/Signature.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxContent = 8192;

json answer(int code, const char* message) { return {{"code", code}, {"message", message}}; }

// Saves a favourite for the user of the token. The record's name is the MD5 of its content,
// so the same record is kept once per user and category.
Reply createFavourite(Call& call) {
  json* user = call.user();
  if (!user) return Reply::failure(status::kLoginInvalid);
  const json& para = call.paraInfo;
  // The user id sent must be the token's: nobody saves into another user's favourites.
  if (params::text(para, "UID") != params::text(*user, "UserID")) return Reply::ok(answer(1, "用户信息不一致"));

  auto category = params::integer(para, "CategoryId");
  if (!category || *category < 1 || *category > 8) return Reply::ok(answer(2, "收藏类型有误"));
  std::string content = params::text(para, "Content");
  std::string name = params::asciiLower(params::text(para, "Name"));
  auto record = json::parse(content, nullptr, false);
  if (content.size() > kMaxContent || record.is_discarded() || !record.is_object() ||
      name != signature::md5Hex(content))
    return Reply::ok(answer(2, "收藏内容有误"));

  auto& favourites = call.state.collection("favourites");
  if (!favourites.is_array()) favourites = json::array();
  std::string userId = params::text(*user, "UserID");
  for (const auto& saved : favourites) {
    if (params::text(saved, "UserID") == userId && params::integer(saved, "CategoryId") == category &&
        params::text(saved, "Name") == name)
      return Reply::ok(answer(3, "已在您的收藏夹中"));
  }
  favourites.push_back({{"UserID", userId},
                        {"CategoryId", *category},
                        {"Name", name},
                        {"Content", content},
                        {"CreatedTime", static_cast<long long>(call.now)}});
  return Reply::ok(answer(0, "收藏成功"));
}

}  // namespace

void registerCollectionMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.collection.create", "1.0", createFavourite);
}

}  // namespace vorn::sim
