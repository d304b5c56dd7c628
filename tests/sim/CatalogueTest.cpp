/*
 * Checks the chain of choices the simulated catalogue offers, from a game to its areas, servers,
 * camps, categories and sub-categories, and the downloadable game list with its version. Ids found
 * in one reply are the parameters of the next request, and they are accepted as text or as
 * numbers. An unknown id mostly yields an empty array with Status 0, so the tests compare whole
 * name lists in reply order. One test reads the seed data directly to check that offers and
 * catalogue agree, and the last one uses state hooks to alter the version and the download.
 */
#include <set>

#include "MethodFixture.h"
#include "sim/methods/CatalogueMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Keeps the reply's order, so comparing the result also checks the sorting. An entry without a
// name becomes "?", which shows up in the failed comparison.
std::vector<std::string> names(const json& list) {
  std::vector<std::string> out;
  for (const auto& entry : list) out.push_back(entry.value("Name", "?"));
  return out;
}

// Every entry of an area, server or camp reply has a text id and a name, as the app reads them.
void expectEntries(const json& list) {
  // ASSERT leaves this helper only, so the calling test carries on with its own checks after a
  // failure here.
  ASSERT_TRUE(list.is_array()) << list;
  for (const auto& entry : list) {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    EXPECT_TRUE(entry["Id"].is_string() && !entry["Id"].get<std::string>().empty()) << entry;
    EXPECT_TRUE(entry["Name"].is_string() && !entry["Name"].get<std::string>().empty()) << entry;
  }
}

using CatalogueTest = MethodTest;

TEST_F(CatalogueTest, AreasOfAGameComeInOrderWithoutAnAllEntry) {
  struct Case {
    // Held as json so that one table can send text, a number and null.
    json gm;
    std::vector<std::string> areas;
  };
  const Case cases[] = {
      {"106", {"电信一区", "电信二区", "网通一区", "双线区"}},
      {106, {"电信一区", "电信二区", "网通一区", "双线区"}},  // an id sent as a number
      {"118", {"一号星域"}},
      {"120", {}},  // open for pre-registration: no areas yet
      {"999", {}},
      {"", {}},
      {nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gm.dump());
    auto reply = call("zamet.lm.game.Area.get", {{"gm", c.gm}});
    EXPECT_EQ(reply["Status"], 0);
    expectEntries(reply["BizResult"]);
    EXPECT_EQ(names(reply["BizResult"]), c.areas);
  }
  auto reply = call("zamet.lm.game.Area.get", {{"gm", "106"}});
  // Ids come back as text and extend their parent's: game 106 has area 10601, whose first server
  // is 1060101 in the next test.
  EXPECT_EQ(reply["BizResult"][0]["Id"], "10601");
  // No parameters at all, or not an object: no areas, not a failure.
  EXPECT_EQ(call("zamet.lm.game.Area.get", json::object())["BizResult"], json::array());
  EXPECT_EQ(call("zamet.lm.game.Area.get", json::array({1}))["BizResult"], json::array());
}

TEST_F(CatalogueTest, ServersOfAnAreaLeaveOutSuspendedOnesWhenAsked) {
  auto running = call("zamet.lm.game.Server.get", {{"ga", "10601"}, {"isOnlyNotSuspent", "true"}});
  EXPECT_EQ(running["Status"], 0);
  expectEntries(running["BizResult"]);
  EXPECT_EQ(names(running["BizResult"]), (std::vector<std::string>{"紫霄宫", "云梦泽", "落霞峰"}));

  auto all = call("zamet.lm.game.Server.get", {{"ga", "10601"}});
  EXPECT_EQ(names(all["BizResult"]), (std::vector<std::string>{"紫霄宫", "云梦泽", "落霞峰", "听雨轩"}));
  // The suspended server is the last of the four, so index 3 is the entry that the filtered list
  // above leaves out.
  EXPECT_EQ(all["BizResult"][3]["IsSuspent"], 1);
  EXPECT_EQ(all["BizResult"][0]["Id"], "1060101");

  EXPECT_EQ(call("zamet.lm.game.Server.get", {{"ga", 10601}, {"isOnlyNotSuspent", "true"}})["BizResult"],
            running["BizResult"]);
  // The three are an unknown area, an empty id and null; each gives an empty array rather than an
  // error status.
  for (const json& area : {json("99999"), json(""), json()}) {
    auto none = call("zamet.lm.game.Server.get", {{"ga", area}, {"isOnlyNotSuspent", "true"}});
    EXPECT_EQ(none["Status"], 0);
    EXPECT_EQ(none["BizResult"], json::array()) << area;
  }
}

TEST_F(CatalogueTest, CampsOfAGameAndGamesWithoutCamps) {
  auto camps = call("zamet.lm.game.Race.get", {{"gm", "107"}, {"isOnlyNotSuspent", "true"}});
  EXPECT_EQ(camps["Status"], 0);
  expectEntries(camps["BizResult"]);
  EXPECT_EQ(names(camps["BizResult"]), (std::vector<std::string>{"龙裔", "人族", "精灵"}));
  EXPECT_EQ(names(call("zamet.lm.game.Race.get", {{"gm", "107"}})["BizResult"]),
            (std::vector<std::string>{"龙裔", "人族", "精灵", "暗裔"}));
  // A game without camps and an unknown game such as 999 get the same empty array, so the reply
  // does not tell them apart.
  for (const char* game : {"101", "115", "999"}) {
    auto none = call("zamet.lm.game.Race.get", {{"gm", game}, {"isOnlyNotSuspent", "true"}});
    EXPECT_EQ(none["Status"], 0);
    EXPECT_EQ(none["BizResult"], json::array()) << game;
  }
}

TEST_F(CatalogueTest, BusinessCategoriesCarryTheirKindInReplyOrder) {
  auto reply = call("zamet.lm.new.bizcategorys.get", {{"gm", "105"}});
  EXPECT_EQ(reply["Status"], 0);
  const json& list = reply["BizResult"];
  ASSERT_TRUE(list.is_array());
  EXPECT_EQ(names(list), (std::vector<std::string>{"装备", "金币", "游戏币", "元宝", "帐号", "元宝"}));
  for (const auto& category : list) {
    // The Is... flags are checked as integers too: a JSON true or false would fail
    // is_number_integer().
    for (const char* key : {"BasicType", "BizOfferTypeId", "Id", "GameId", "IsDiffGameArea", "IsDiffGameRace",
                            "IsDiffGameServer", "IsSuspent", "IsDeleted"})
      EXPECT_TRUE(category[key].is_number_integer()) << key << " " << category;
    EXPECT_EQ(category["GameId"], 105);
    // Sub-categories are left out of this reply and have to be asked for by category id, as the
    // next test does.
    EXPECT_FALSE(category.contains("SubCategories"));
  }
  // Three categories of kind 1 (金币, 游戏币, 元宝), then 元宝 again as kind 11.
  EXPECT_EQ(list[1]["BasicType"], 1);
  EXPECT_EQ(list[3]["BasicType"], 1);
  // Entries 3 and 5 share the name 元宝 and differ in BasicType, so a name alone does not identify a
  // category.
  EXPECT_EQ(list[5]["BasicType"], 11);

  // A game whose equipment categories have other names, and one without a "游戏币".
  EXPECT_EQ(names(call("zamet.lm.new.bizcategorys.get", {{"gm", 110}})["BizResult"]),
            (std::vector<std::string>{"武器", "防具", "帐号"}));
  EXPECT_EQ(names(call("zamet.lm.new.bizcategorys.get", {{"gm", "109"}})["BizResult"]),
            (std::vector<std::string>{"装备", "金币", "元宝"}));
  EXPECT_EQ(call("zamet.lm.new.bizcategorys.get", {{"gm", "999"}})["BizResult"], json::array());
}

TEST_F(CatalogueTest, SubCategoriesOfACategory) {
  auto categories = call("zamet.lm.new.bizcategorys.get", {{"gm", "106"}})["BizResult"];
  // The ids below are picked by position, so the test stops here if the first category is not the
  // equipment one.
  ASSERT_EQ(categories[0]["Name"], "装备");
  // Keeping the id as json sends it back as the number it arrived as; the text form is tried
  // separately further down.
  json equipmentId = categories[0]["Id"];
  json materialId = categories[1]["Id"];

  auto reply = call("zamet.lm.new.bizcategorytype.get", {{"BizCate", equipmentId}});
  EXPECT_EQ(reply["Status"], 0);
  EXPECT_EQ(names(reply["BizResult"]), (std::vector<std::string>{"武器", "防具", "饰品", "法宝"}));
  for (const auto& sub : reply["BizResult"]) {
    for (const char* key : {"GameId", "Id", "IsDeleted", "IsSuspent"}) EXPECT_TRUE(sub[key].is_number_integer()) << key;
    EXPECT_EQ(sub["GameId"], 106);
  }
  // The id as text finds the same; a category without sub-categories and an unknown one give none.
  EXPECT_EQ(call("zamet.lm.new.bizcategorytype.get", {{"BizCate", std::to_string(equipmentId.get<int>())}})["BizResult"],
            reply["BizResult"]);
  EXPECT_EQ(call("zamet.lm.new.bizcategorytype.get", {{"BizCate", materialId}})["BizResult"], json::array());
  EXPECT_EQ(call("zamet.lm.new.bizcategorytype.get", {{"BizCate", "1"}})["BizResult"], json::array());
  // Without a category the question has no answer.
  for (const json& para : {json::object(), json{{"BizCate", ""}}, json{{"BizCate", nullptr}}})
    EXPECT_EQ(call("zamet.lm.new.bizcategorytype.get", para)["Status"], 60) << para;
}

// The seed is generated: every offer must point at a game, area, server, camp and category
// that the catalogue methods hand out, or filters would disagree with the choosers.
TEST_F(CatalogueTest, SeededOffersBelongToTheSeededCatalogue) {
  json games = seeded("games");
  ASSERT_GE(games.size(), 12u);
  std::set<std::string> areaIds, serverIds, campIds, categoryIds, subIds;
  std::map<std::string, std::string> categoryGame;
  int latin = 0, withoutCamps = 0;
  for (const auto& game : games) {
    std::string name = game["GameName"];
    // In UTF-8 a byte below 0x80 is an ASCII character, while 阿 starts with 0xE9. Without the cast
    // a signed char would hold 0xE9 as -23, and the name would wrongly count as Latin.
    if (!name.empty() && static_cast<unsigned char>(name[0]) < 0x80) ++latin;
    if (game["Camps"].empty()) ++withoutCamps;
    for (const auto& area : game["Areas"]) {
      // insert().second is false for a duplicate. The sets span all games, so an area, server,
      // camp or category id may occur once in the whole seed, not merely once per game.
      EXPECT_TRUE(areaIds.insert(area["Id"].get<std::string>()).second);
      for (const auto& server : area["Servers"]) EXPECT_TRUE(serverIds.insert(server["Id"].get<std::string>()).second);
    }
    for (const auto& camp : game["Camps"]) EXPECT_TRUE(campIds.insert(camp["Id"].get<std::string>()).second);
    for (const auto& category : game["Categories"]) {
      // The seed stores category ids as numbers but offers refer to them as text, so they are
      // converted before being stored.
      std::string id = std::to_string(category["Id"].get<int>());
      EXPECT_TRUE(categoryIds.insert(id).second);
      categoryGame[id] = std::to_string(game["GameId"].get<int>());
      for (const auto& sub : category["SubCategories"]) subIds.insert(std::to_string(sub["Id"].get<int>()));
    }
  }
  EXPECT_GE(latin, 3);
  EXPECT_GE(withoutCamps, 3);

  json offers = seeded("offers");
  ASSERT_GE(offers.size(), 300u);
  std::set<std::string> offerNos;
  std::set<int> modes;
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer["OfferNo"].get<std::string>());
    EXPECT_TRUE(offerNos.insert(offer["OfferNo"].get<std::string>()).second);
    EXPECT_TRUE(areaIds.count(offer["GameAreaRealId"]));
    EXPECT_TRUE(serverIds.count(offer["GameServerRealId"]));
    // Looking up an unknown category in the map yields an empty string, which equals no game id.
    // The one comparison thus catches both a missing category and one that belongs to another
    // game.
    EXPECT_EQ(categoryGame[offer["GameTypeRealId"]], std::to_string(offer["GameRealId"].get<int>()));
    // Camp and sub-category are optional in an offer, since a game may have no camps and a
    // category no sub-categories; they are checked only when present.
    if (offer.contains("GameRaceRealId")) {
      EXPECT_TRUE(campIds.count(offer["GameRaceRealId"]));
    }
    if (offer.contains("GameSubTypeRealId")) {
      EXPECT_TRUE(subIds.count(offer["GameSubTypeRealId"]));
    }
    EXPECT_TRUE(offer["UnitPrice"].is_number_integer());
    modes.insert(offer["TradingType"].get<int>());
  }
  // Comparing whole sets demands that each of the five trading types occurs in some offer and that
  // no other value does.
  EXPECT_EQ(modes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(CatalogueTest, GameListVersionAnswersCodeMessageAndResponse) {
  // The device holds no list, an older one (11) or the current one (12). All three get 12, so the
  // comparison is left to the caller.
  const json asked[] = {
      {{"DeviceType", "iphone"}, {"AppVersion", 231}},
      {{"DeviceType", "iphone"}, {"LocalDbVersion", 11}, {"AppVersion", 231}},
      {{"DeviceType", "iphone"}, {"LocalDbVersion", 12}, {"AppVersion", 231}},
  };
  for (const auto& para : asked) {
    SCOPED_TRACE(para.dump());
    auto reply = call("zamet.mobileservice.gamesettingversion.get", para);
    EXPECT_EQ(reply["Status"], 0);
    EXPECT_EQ(reply["BizResult"]["code"], 0);
    EXPECT_EQ(reply["BizResult"]["message"], "");
    EXPECT_EQ(reply["BizResult"]["Response"], 12);
  }
  // Without DeviceType the request still has Status 0; the refusal shows in a non-zero code with a
  // message.
  auto refused = call("zamet.mobileservice.gamesettingversion.get", {{"AppVersion", 231}});
  EXPECT_EQ(refused["Status"], 0);
  EXPECT_NE(refused["BizResult"]["code"], 0);
  EXPECT_FALSE(refused["BizResult"]["message"].get<std::string>().empty());
}

TEST_F(CatalogueTest, GameListDownloadIsTheJsonTextOfEveryGame) {
  auto reply = call("zamet.mobileservice.gamesetting.get", {{"DeviceType", "iphone"}, {"DbVersion", 12}});
  EXPECT_EQ(reply["Status"], 0);
  EXPECT_EQ(reply["BizResult"]["code"], 0);
  ASSERT_TRUE(reply["BizResult"]["Response"].is_string());
  // Response is a string that itself holds JSON, hence the second parse. With exceptions turned
  // off, unreadable text gives a discarded value, which then fails the is_array() check.
  auto games = json::parse(reply["BizResult"]["Response"].get<std::string>(), nullptr, false);
  ASSERT_TRUE(games.is_array());
  EXPECT_EQ(games.size(), seeded("games").size());
  std::set<int> ids;
  bool kindless = false;
  for (const auto& game : games) {
    // Exactly three fields are expected, so adding one to the download has to be matched here.
    EXPECT_EQ(game.size(), 3u) << game;
    EXPECT_TRUE(game["GameId"].is_number_integer());
    EXPECT_TRUE(game["GameName"].is_string());
    ASSERT_TRUE(game["basicType"].is_string());
    EXPECT_TRUE(ids.insert(game["GameId"].get<int>()).second);
    if (game["basicType"] == "") kindless = true;
  }
  EXPECT_TRUE(kindless);  // the app skips a game without kinds
  // basicType is one text of kinds joined by commas, not an array. The order of the keys does not
  // matter to this comparison.
  EXPECT_EQ(games[0], json({{"GameId", 101}, {"GameName", "阿露娜远航"}, {"basicType", "0,1,2"}}));

  // The version asked for does not matter: only the current list is kept.
  EXPECT_EQ(call("zamet.mobileservice.gamesetting.get", {{"DeviceType", "iphone"}, {"DbVersion", "3"}})["BizResult"],
            reply["BizResult"]);
  // DbVersion may hold any version, as shown just above, but leaving it out is refused.
  auto refused = call("zamet.mobileservice.gamesetting.get", {{"DeviceType", "iphone"}});
  EXPECT_NE(refused["BizResult"]["code"], 0);
  EXPECT_FALSE(refused["BizResult"]["message"].get<std::string>().empty());
}

TEST_F(CatalogueTest, GameListHooksMoveTheVersionAndSpoilTheDownload) {
  const json versionAsk = {{"DeviceType", "iphone"}, {"LocalDbVersion", 12}, {"AppVersion", 231}};
  const json listAsk = {{"DeviceType", "iphone"}, {"DbVersion", 13}};
  long long bumped = 0;
  marketplace->withState([&](sim::MarketplaceState& state) { bumped = sim::catalogue::bumpGameListVersion(state); });
  EXPECT_EQ(bumped, 13);
  EXPECT_EQ(call("zamet.mobileservice.gamesettingversion.get", versionAsk)["BizResult"]["Response"], 13);
  // The version can also be set downwards, here from 13 to 0, and the answer follows it.
  marketplace->withState([](sim::MarketplaceState& state) { sim::catalogue::setGameListVersion(state, 0); });
  EXPECT_EQ(call("zamet.mobileservice.gamesettingversion.get", versionAsk)["BizResult"]["Response"], 0);

  using sim::catalogue::GameListDownload;
  struct Case {
    GameListDownload download;
    const char* shape;  // "list", "empty", "unreadable", "object", "no kinds"
  };
  // The normal download comes last, which also shows that a spoiled one can be put right again.
  const Case cases[] = {{GameListDownload::kEmpty, "empty"},
                        {GameListDownload::kUnreadable, "unreadable"},
                        {GameListDownload::kNotAList, "object"},
                        {GameListDownload::kNoKinds, "no kinds"},
                        {GameListDownload::kNormal, "list"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    marketplace->withState([&](sim::MarketplaceState& state) { sim::catalogue::setGameListDownload(state, c.download); });
    auto reply = call("zamet.mobileservice.gamesetting.get", listAsk);
    EXPECT_EQ(reply["Status"], 0);
    // Each spoiled download still reports success in Status and code, so only the text of Response
    // gives it away.
    EXPECT_EQ(reply["BizResult"]["code"], 0);
    ASSERT_TRUE(reply["BizResult"]["Response"].is_string());
    auto parsed = json::parse(reply["BizResult"]["Response"].get<std::string>(), nullptr, false);
    // True only if no game has kinds and both ways of saying so occur. A field missing in one game
    // and "" in another give two forms and so true; a single game with "0,1,2" ends it with false.
    // The normal list therefore does not match, although it has a game without kinds.
    const auto withoutKinds = [](const json& list) {
      std::set<std::string> forms;  // how the games without kinds say so
      for (const auto& game : list) {
        if (!game.contains("basicType")) forms.insert("absent");
        else if (game["basicType"] == "") forms.insert("empty");
        else return false;
      }
      return forms.size() == 2;
    };
    // The order of the tests matters. An object is ruled out before withoutKinds() walks the value
    // as a list of games, and an empty list has to be caught first because it has no forms at all
    // and would pass for "list".
    std::string shape = parsed.is_discarded() ? "unreadable"
                        : parsed.is_object()  ? "object"
                        : parsed.empty()      ? "empty"
                        : withoutKinds(parsed) ? "no kinds"
                                              : "list";
    EXPECT_EQ(shape, c.shape);
  }
}

}  // namespace
}  // namespace vorn::test
