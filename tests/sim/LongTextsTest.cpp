// --long-texts: the table that says which strings of the seed are free texts, the rule that
// lengthens them, and the marketplace that serves its seed and its own words lengthened.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MethodFixture.h"
#include "sim/LongTexts.h"
#include "sim/MarketplaceState.h"
#include "sim/SeedTimes.h"

namespace vorn::test {
namespace {

using nlohmann::json;
using sim::LongTexts;
namespace longtexts = sim::longtexts;

// Characters (code points) of a UTF-8 text.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class LongTextsTest : public MethodTest {
 protected:
  // Every collection of the marketplace's state.
  std::map<std::string, json> collections() {
    std::map<std::string, json> all;
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& name : state.collectionNames()) all[name] = state.collection(name);
    });
    return all;
  }
  // A new run of the marketplace with its texts lengthened, a token in hand; every run starts at
  // the seed's moment, so that what is dated from the start (an unpaid order's deadline) is alike.
  void restartWith(LongTexts size) {
    sim::Marketplace::Options options;
    options.longTexts = size;
    options.clockStart = sim::seed::kSeedMoment;
    options.manualClock = true;
    restartMarketplace(options);
    access = exchange();
  }
};

// New seed data cannot slip past the rule: each of its strings is named by the table, as a free
// text or as what it is; and no entry of the table names nothing.
TEST_F(LongTextsTest, EveryStringOfTheSeedIsNamedByTheTableAndEveryEntryNamesOne) {
  std::set<std::string> unnamed;
  std::set<const longtexts::SeedField*> used;
  for (auto& [name, collection] : collections()) {
    longtexts::forEachString(collection, [&, &name = name](const std::vector<longtexts::Step>& path, json&) {
      const auto* field = longtexts::seedFieldOf(name, path);
      if (field) used.insert(field);
      else unnamed.insert(name + ": " + longtexts::pathText(path));
    });
  }
  for (const auto& path : unnamed) ADD_FAILURE() << path << " is in no entry of sim/LongTextFields.cpp";
  for (const auto& field : longtexts::seedFields())
    EXPECT_TRUE(used.count(&field)) << field.collection << ": " << field.path << " names no string of the seed";
}

TEST_F(LongTextsTest, TheRuleKeepsEachLinesStartAndGivesTheSameTextTheSameLengthening) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;  // the lines, each of which must start the line it becomes
    std::string breaks;              // what parts them, kept
    bool chinese;
  };
  const Case cases[] = {
      {"星港码头", {"星港码头"}, "", true},
      {"DNR深渊契约", {"DNR深渊契约"}, "", true},
      {"aluna_ranger90", {"aluna_ranger90"}, "", false},
      {"Rg#90sail", {"Rg#90sail"}, "", false},
      {"1.修复已知问题\\n2.优化启动速度", {"1.修复已知问题", "2.优化启动速度"}, "\\n", true},
      {"寄售装备，自动发货。\n购买须知：\n1. 请核对区服",
       {"寄售装备，自动发货。", "购买须知：", "1. 请核对区服"},
       "\n",
       true},
  };
  for (const auto size : {LongTexts::Little, LongTexts::Very}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (size == LongTexts::Very ? " very" : " little"));
      const std::string made = longtexts::lengthened(c.text, size);
      EXPECT_EQ(longtexts::lengthened(c.text, size), made) << "the same text, the same result";
      EXPECT_EQ(longtexts::lengthened(made, size), made) << "a text the rule made stays as it is";
      std::vector<std::string> lines;
      std::size_t start = 0;
      while (true) {
        const auto at = c.breaks.empty() ? std::string::npos : made.find(c.breaks, start);
        lines.push_back(made.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + c.breaks.size();
      }
      ASSERT_EQ(lines.size(), c.lines.size()) << made;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(startsWith(lines[i], c.lines[i])) << lines[i];
        const std::string added = lines[i].substr(c.lines[i].size());
        const std::size_t count = characters(added);
        // Chinese continues Chinese: a line at 414 points holds about 24 characters of 15 or 16
        // points, or 50 Latin ones.
        EXPECT_EQ(added.size() == count * 3, c.chinese) << added;
        if (size == LongTexts::Little) {
          EXPECT_GE(count, c.chinese ? 20u : 40u) << added;
          EXPECT_LE(count, c.chinese ? 30u : 60u) << added;
        } else {
          EXPECT_GE(count, c.chinese ? 140u : 280u) << added;
        }
      }
    }
  }
  // Another text, another continuation; a Latin text with spaces goes on in words.
  EXPECT_NE(longtexts::lengthened("星港码头", LongTexts::Little).substr(12),
            longtexts::lengthened("白帆湾码头", LongTexts::Little).substr(15));
  const std::string words = longtexts::lengthened("Spring sale", LongTexts::Little);
  EXPECT_EQ(words.find('.'), std::string::npos) << words;
  EXPECT_EQ(words.rfind("Spring sale ", 0), 0u) << words;
}

TEST_F(LongTextsTest, TheRuleLeavesEmptyTextsAndNumbersAndKeepsJsonJson) {
  for (const char* text : {"", "13800000001", "28.50", "2026/01/15 10:00:00", "-1", "1,2"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(longtexts::lengthened(text, LongTexts::Very), text);
  }
  const std::string made =
      longtexts::lengthened(R"({"Key":"角色名","Value":"风之子","Rows":[{"Name":"x1"}],"N":3})", LongTexts::Little);
  const auto parsed = json::parse(made, nullptr, false);
  ASSERT_TRUE(parsed.is_object()) << made;
  EXPECT_EQ(parsed["N"], 3);
  EXPECT_EQ(parsed["Key"], longtexts::lengthened("角色名", LongTexts::Little));
  EXPECT_EQ(parsed["Value"], longtexts::lengthened("风之子", LongTexts::Little));
  EXPECT_EQ(parsed["Rows"][0]["Name"], longtexts::lengthened("x1", LongTexts::Little));
  EXPECT_EQ(longtexts::lengthened("星港码头", LongTexts::None), "星港码头");
}

// The marketplace made with long texts lengthens exactly the free strings of its seed: the rest
// of it (the other strings, numbers, the order of things) is as seeded.
TEST_F(LongTextsTest, AMarketplaceWithLongTextsLengthensTheFreeTextsOfItsSeedAndNothingElse) {
  restartWith(LongTexts::None);
  auto expected = collections();
  std::size_t free = 0;
  for (auto& [name, collection] : expected) {
    longtexts::forEachString(collection, [&, &name = name](const std::vector<longtexts::Step>& path, json& text) {
      const auto* field = longtexts::seedFieldOf(name, path);
      if (!field || field->kind != longtexts::TextKind::Free) return;
      const std::string lengthened = longtexts::lengthened(text.get<std::string>(), LongTexts::Very);
      free += lengthened != text.get<std::string>();
      text = lengthened;
    });
  }
  EXPECT_GT(free, 1000u);
  restartWith(LongTexts::Very);
  const auto served = collections();
  ASSERT_EQ(served.size(), expected.size());
  for (const auto& [name, collection] : expected) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(served.at(name) == collection) << json::diff(collection, served.at(name)).dump(1).substr(0, 2000);
  }
}

// A name the seed copies into several collections reads the same in each of them: the game list's
// areas and servers and each offer's, the point cards' games and the game list's.
TEST_F(LongTextsTest, ANameCopiedIntoSeveralCollectionsIsLengthenedAlikeInEach) {
  restartWith(LongTexts::Little);
  const auto served = collections();
  auto id = [](const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
  std::map<std::string, std::string> names;  // by the id of the game, area or server
  for (const auto& game : served.at("games")) {
    names["game " + id(game["GameId"])] = game["GameName"];
    for (const auto& area : game["Areas"]) {
      names["area " + id(area["Id"])] = area["Name"];
      for (const auto& server : area["Servers"]) names["server " + id(server["Id"])] = server["Name"];
    }
  }
  ASSERT_EQ(names.count("game 101"), 1u);
  EXPECT_TRUE(startsWith(names["game 101"], "阿露娜远航")) << names["game 101"];
  EXPECT_NE(names["game 101"], "阿露娜远航");
  std::size_t compared = 0;
  auto same = [&](const std::string& key, const json& copy) {
    if (!names.count(key) || !copy.is_string()) return;
    ++compared;
    EXPECT_EQ(copy.get<std::string>(), names[key]) << key;
  };
  for (const auto& offer : served.at("offers")) {
    same("game " + id(offer["GameRealId"]), offer["GameName"]);
    same("area " + id(offer["GameAreaRealId"]), offer["GameAreaName"]);
    same("server " + id(offer["GameServerRealId"]), offer["GameServerName"]);
  }
  for (const auto& game : served.at("pointcards")["Games"]) same("game " + id(game["Id"]), game["Name"]);
  EXPECT_GT(compared, 1000u);
}

// The handlers' own words (a refusal's reason, a description, a status) come lengthened in the
// reply, at any depth and beside the envelope; a token or a number under the same key does not.
TEST_F(LongTextsTest, TheHandlersOwnWordsAreLengthenedAsTheReplyIsWritten) {
  restartWith(LongTexts::Little);
  marketplace->registerMethod("zamet.test.words", "1.0", [](sim::Call&) {
    return sim::Reply::ok({{"ResultData", {{"ResultNo", -1}, {"ResultDescription", "验证码错误"}}},
                           {"Token", {{"ResultNo", 0}, {"ResultDescription", "3f2a9c0d5e"}}},
                           {"Signs", {{{"Id", "找回包赔"}, {"Value", "卖家无货时按约定金额赔付买家。"}}}},
                           {"Title", "不是处理者的话"},
                           {"message", ""}})
        .with("FeedBackResult", "商品不存在或已下架");
  });
  const json reply = call("zamet.test.words", json::object());
  const auto little = [](const char* text) { return longtexts::lengthened(text, LongTexts::Little); };
  EXPECT_EQ(reply["BizResult"]["ResultData"]["ResultDescription"], little("验证码错误"));
  EXPECT_EQ(reply["BizResult"]["Token"]["ResultDescription"], "3f2a9c0d5e");
  EXPECT_EQ(reply["BizResult"]["Signs"][0]["Value"], little("卖家无货时按约定金额赔付买家。"));
  EXPECT_EQ(reply["BizResult"]["Signs"][0]["Id"], "找回包赔");
  EXPECT_EQ(reply["BizResult"]["Title"], "不是处理者的话");
  EXPECT_EQ(reply["BizResult"]["message"], "");
  EXPECT_EQ(reply["FeedBackResult"], little("商品不存在或已下架"));

  // A handler of the marketplace's own: seller02's account is closed to sign-ins.
  std::string seller;
  marketplace->withState([&](sim::MarketplaceState& state) { seller = state.logIn("10002"); });
  const json refused = call("zamet.scoresystem.score.signin", {{"UID", "10002"}}, seller);
  EXPECT_EQ(refused["BizResult"]["message"], little("签到活动暂未开放")) << refused.dump();
}

}  // namespace
}  // namespace vorn::test
