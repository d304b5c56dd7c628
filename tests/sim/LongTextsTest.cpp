// --long-texts: the table that says which strings of the seed are free texts, the rule that
// lengthens them, and the marketplace that serves its seed and its own words lengthened.
#include <algorithm>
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

// What a field named a fixed vocabulary may hold: a handful of short words, so that keeping it
// unlengthened hides no free text. The seed's largest vocabulary, the offers' units, has 13
// words; its longest Chinese word 4 characters (全国通用); the longest Latin one is a key of the
// gold order form, 21 letters (PostSaleIndemnityRate).
constexpr std::size_t kMostVocabularyWords = 16;
constexpr std::size_t kLongestWordBeyondAscii = 6;
constexpr std::size_t kLongestAsciiWord = 24;

// One line for each word of a field named a vocabulary that is no short word, and one when the
// field holds too many different words.
std::vector<std::string> vocabularyFaults(const std::string& field, const std::set<std::string>& words) {
  std::vector<std::string> faults;
  for (const auto& word : words) {
    const bool ascii = std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::size_t longest = ascii ? kLongestAsciiWord : kLongestWordBeyondAscii;
    if (characters(word) > longest || word.find_first_of(" \t\r\n") != std::string::npos)
      faults.push_back(field + " is named a fixed vocabulary but holds \"" + word + "\"");
  }
  if (words.size() > kMostVocabularyWords)
    faults.push_back(field + " is named a fixed vocabulary but holds " + std::to_string(words.size()) +
                     " different words, such as \"" + *words.rbegin() + "\"");
  return faults;
}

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

// The check below: a field named a vocabulary that holds free text, long or varied, is caught and
// named with its text.
TEST_F(LongTextsTest, TheVocabularyCheckCatchesLongAndVariedTexts) {
  struct Case {
    std::set<std::string> words;
    std::vector<std::string> named;  // the words the faults name; none when the field holds a vocabulary
  };
  std::set<std::string> seventeen;
  for (int i = 0; i < 17; ++i) seventeen.insert(std::to_string(10 * i) + "元");
  const Case cases[] = {
      {{"", "个", "全国通用", "100Q币", "PostSaleIndemnityRate", "!v~"}, {}},
      {{"装备", "每日登录领好礼"}, {"每日登录领好礼"}},
      {{"Limited-time-offer-for-returning-players", "Type"}, {"Limited-time-offer-for-returning-players"}},
      {{"Spring sale", "Sale"}, {"Spring sale"}},
      {{"付款\n发货"}, {"付款\n发货"}},
      {seventeen, {"90元"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.words.begin());
    const auto faults = vocabularyFaults("offers: */UnitName", c.words);
    ASSERT_EQ(faults.size(), c.named.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
      EXPECT_TRUE(startsWith(faults[i], "offers: */UnitName ")) << faults[i];
      EXPECT_NE(faults[i].find("\"" + c.named[i] + "\""), std::string::npos) << faults[i];
    }
  }
}

// What is kept as it is because it is a fixed vocabulary holds only short fixed words: in the seed,
// and in what the handlers write (the gold order form's item names, which the app matches on).
TEST_F(LongTextsTest, EveryFieldNamedAFixedVocabularyHoldsAFewShortWords) {
  std::map<std::string, std::set<std::string>> words;
  for (auto& [name, collection] : collections()) {
    longtexts::forEachString(collection, [&, &name = name](const std::vector<longtexts::Step>& path, json& text) {
      const auto* field = longtexts::seedFieldOf(name, path);
      if (field && field->kind == longtexts::TextKind::Vocabulary)
        words[name + ": " + field->path].insert(text.get<std::string>());
    });
  }
  std::size_t fields = 0;
  for (const auto& entry : longtexts::seedFields()) fields += entry.kind == longtexts::TextKind::Vocabulary;
  EXPECT_EQ(words.size(), fields) << "each vocabulary of the table is read";

  for (const char* offer : {"YX26010004", "YX26010005"}) {
    const json items = call("Zamet.trade.order.gold.desc", {{"bizofferId", offer}}, "", "2.0")["BizResult"]["ObjectData"]["Items"];
    ASSERT_TRUE(items.is_array() && !items.empty()) << items.dump();
    for (const auto& item : items) words["Zamet.trade.order.gold.desc: Items/*/ItemName"].insert(item.value("ItemName", ""));
  }
  for (const auto& [field, held] : words)
    for (const auto& fault : vocabularyFaults(field, held)) ADD_FAILURE() << fault;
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

// The words the marketplace writes of its own for the app to show as they come (the gold order
// form's labels, the names of the recharge orders it makes) are lengthened by the same rule as the
// seed's; the item names the app matches on, the numbers and the empty labels stay.
TEST_F(LongTextsTest, TheMarketplacesOwnLabelsAndOrderNamesAreLengthenedAsTheSeedsTextsAre) {
  // The gold order form of an offer, and the name, kind and place of a recharge order of each kind.
  const auto served = [&] {
    json out;
    out["form"] = call("Zamet.trade.order.gold.desc", {{"bizofferId", "YX26010005"}}, "", "2.0")["BizResult"]["ObjectData"]["Items"];
    std::string buyer;
    marketplace->withState([&](sim::MarketplaceState& state) { buyer = state.logIn("10001"); });
    const json orders[] = {
        {{"AreaId", "11"}, {"BizOfferId", "HF2601CT50"}, {"AccountCard", "13300001111"}},
        {{"AreaId", "2"}, {"BizOfferId", "LL2601CT500"}, {"AccountCard", "13300001111"}},
        {{"bizofferId", "QB260130201"}, {"BuyNum", "1"}, {"AccountCard", "55555"}},
    };
    for (const auto& para : orders) {
      const json made = call("Zamet.trade.order.card.post", para, buyer);
      EXPECT_EQ(made["BizResult"]["Status"], 0) << made.dump();
      marketplace->withState([&](sim::MarketplaceState& state) {
        const json* order = state.orderById(made["BizResult"]["Key"].dump());
        if (!order) return;
        out["orders"].push_back({{"Name", order->value("Name", "")},
                                 {"GameName", order->value("GameName", "")},
                                 {"AreaName", order->value("AreaName", "")},
                                 {"BuyerGameRole", order->value("BuyerGameRole", "")}});
      });
    }
    return out;
  };
  restartWith(LongTexts::None);
  const json plain = served();
  restartWith(LongTexts::Little);
  const json lengthened = served();
  const auto little = [](const json& text) { return longtexts::lengthened(text.get<std::string>(), LongTexts::Little); };

  ASSERT_EQ(plain["form"].size(), lengthened["form"].size());
  std::size_t labels = 0;
  for (std::size_t i = 0; i < plain["form"].size(); ++i) {
    const json& was = plain["form"][i];
    const json& is = lengthened["form"][i];
    SCOPED_TRACE(was.dump());
    EXPECT_EQ(is["ItemName"], was["ItemName"]);
    EXPECT_EQ(is["ItemTitle"], little(was["ItemTitle"]));
    labels += is["ItemTitle"] != was["ItemTitle"];
    // The goods name and the game's place are the seed's texts; the other values are numbers and settings.
    if (was["ItemName"] != "BizOfferName" && was["ItemName"] != "GameInfo") {
      EXPECT_EQ(is["ItemValue"], was["ItemValue"]);
    }
  }
  EXPECT_GE(labels, 8u) << "the labels the form shows";

  ASSERT_EQ(plain["orders"].size(), 3u);
  ASSERT_EQ(lengthened["orders"].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const json& was = plain["orders"][i];
    const json& is = lengthened["orders"][i];
    SCOPED_TRACE(was.dump());
    for (const char* own : {"Name", "GameName"}) {
      EXPECT_NE(is[own], was[own]) << own;
      EXPECT_EQ(is[own], little(was[own])) << own;
    }
    EXPECT_EQ(is["AreaName"], was["AreaName"]) << "a province, one of a fixed set";
    EXPECT_EQ(is["BuyerGameRole"], was["BuyerGameRole"]);
  }
}

}  // namespace
}  // namespace vorn::test
