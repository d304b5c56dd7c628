/*
 * Asks the marketplace for search suggestions and checks which names come back, in what order and
 * how many. Both tests send a Keyword and a Count to the same method and read the names through
 * one helper. The first varies the text under a fixed Count; the second keeps the text and varies
 * the Count.
 */
#include "MethodFixture.h"

namespace vorn::test {
namespace {

using nlohmann::json;

using SuggestionTest = MethodTest;

std::vector<std::string> suggestions(const json& reply) {
  std::vector<std::string> out;
  for (const auto& item : reply["BizResult"]["Items"]) out.push_back(item["dictname"]);
  return out;
}

TEST_F(SuggestionTest, EachKeystrokeGetsSuggestionsOfWhatIsTypedSoFar) {
  struct Case {
    json keyword;
    std::vector<std::string> first;  // the leading suggestions, in order
    std::size_t count;               // how many in all
  };
  const Case cases[] = {
      // What the text begins with comes first, the most searched first.
      {"九", {"九霄云梦录", "九霄云梦录装备", "九霄云梦录材料"}, 5},
      {"九霄云梦录帐", {"九霄云梦录帐号"}, 1},
      // Letters find Chinese names by their spelling or initials; Latin names by their letters.
      {"j", {"九霄云梦录", "极品装备"}, 6},
      {"jxy", {"九霄云梦录", "九霄云梦录装备"}, 5},
      {"longlin", {"龙鳞纪元"}, 5},
      {"DNR", {"DNR深渊契约"}, 4},
      {"dnr", {"DNR深渊契约"}, 4},
      {"q", {"Q萌牧场", "Q萌牧场游戏币", "Q萌牧场帐号", "青石剑歌"}, 7},
      {"3", {"3号星港"}, 3},
      // Then those that only contain it.
      {"点卡", {"点卡", "斗笠江湖点卡", "星穹织者点卡"}, 4},
      {" 元宝 ", {"元宝", "幻境方舟元宝", "青石剑歌元宝"}, 3},
      {"", {}, 0},
      {"zzzz", {}, 0},
      {"不存在", {}, 0},
      {nullptr, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword.dump());
    // Ten is above the largest count expected in the table, 7, so the limit cuts nothing here.
    auto reply = call("zamet.mobileservice.search.get", {{"Keyword", c.keyword}, {"Count", 10}});
    EXPECT_EQ(reply["Status"], 0);
    auto got = suggestions(reply);
    EXPECT_EQ(got.size(), c.count) << ::testing::PrintToString(got);
    EXPECT_EQ(reply["BizResult"]["count"], got.size());
    // Stops before the range below would run past the end of a reply that is too short.
    ASSERT_GE(got.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.first.size()), c.first)
        << ::testing::PrintToString(got);
    for (const auto& item : reply["BizResult"]["Items"]) {
      EXPECT_EQ(item.size(), 1u);
      EXPECT_FALSE(item["dictname"].get<std::string>().empty());
    }
  }
}

TEST_F(SuggestionTest, CountLimitsTheSuggestions) {
  auto all = suggestions(call("zamet.mobileservice.search.get", {{"Keyword", "游戏币"}, {"Count", 50}}));
  // More than 10 matches prove that the default of 10 really cuts, and fewer than 50 that this
  // list is complete.
  ASSERT_GT(all.size(), 10u);
  ASSERT_LT(all.size(), 50u);
  struct Case {
    json count;
    std::size_t items;
  };
  // Digits in a string count as a number. Zero, a negative, null and a word fall back to 10, and
  // 1000 is held to 50.
  const Case cases[] = {{3, 3}, {"4", 4}, {10, 10}, {0, 10}, {-1, 10}, {nullptr, 10}, {"many", 10}, {1000, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count.dump());
    auto reply = call("zamet.mobileservice.search.get", {{"Keyword", "游戏币"}, {"Count", c.count}});
    auto got = suggestions(reply);
    EXPECT_EQ(got.size(), std::min<std::size_t>(c.items, all.size()));
    EXPECT_EQ(got, std::vector<std::string>(all.begin(), all.begin() + got.size()));  // the same order, cut
  }
}

}  // namespace
}  // namespace vorn::test
