/*
 * Tests a set of static helpers: names for codes, states of orders, joined game descriptions,
 * phone number spacing, type-ahead narrowing and a stored history of chosen games. Small records
 * with property tables serve as the models the helpers read, two of them filled from JSON by key.
 * Most tests only compare return values. The history tests go through one entry of the user
 * defaults, which the helper writes and the fixture reads back, so there the order of the saves
 * decides the result.
 */
#include "foundation/OperationHelp.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::OperationHelp;

// The three fields the order state reads, filled from a reply by key as the order detail is.
class OrderRecord : public vorn::BaseDataModel {
 public:
  // Loose values rather than integers, because a reply may bring a number, a decimal text or null
  // and the state has to read them alike.
  Value OrderStatusValue;
  Value PayStatus;
  Value BasicType;

  // Keys missing from the reply leave their fields empty, which the state test relies on for its
  // rows without fields.
  static std::shared_ptr<OrderRecord> of(const Json& reply) {
    auto record = std::make_shared<OrderRecord>();
    record->setValuesForKeysWithDictionary(reply);
    return record;
  }

  // Built once, on the first call, and shared by all records of this type. Setting by key goes
  // through such a table, so a new field needs an entry here as well as a member.
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table = vorn::RecordProperties<OrderRecord>()
                                                     .inherit(BaseDataModel::staticPropertyTable())
                                                     .add("OrderStatusValue", &OrderRecord::OrderStatusValue)
                                                     .add("PayStatus", &OrderRecord::PayStatus)
                                                     .add("BasicType", &OrderRecord::BasicType);
    return table;
  }
};

// A searchable record with just a name, given at construction so that a list of them is quickly
// made. Its table leaves out the entries of the base.
class TermRecord : public vorn::BaseDataModel {
 public:
  std::string Name;
  explicit TermRecord(std::string name = "") : Name(std::move(name)) {}
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table = vorn::RecordProperties<TermRecord>().add("Name", &TermRecord::Name);
    return table;
  }
};

// A chosen game as it goes into the history. The table matters for saving as well as filling: the
// stored entry is expected to hold exactly these six keys, so a property added here changes the
// dictionary the history test compares.
class GameRecord : public vorn::BaseDataModel {
 public:
  Value gm;
  std::string gameName;
  Value areaArray;
  Value serverArray;
  Value campArray;
  Value basictype;

  static std::shared_ptr<GameRecord> of(const Json& dict) {
    auto record = std::make_shared<GameRecord>();
    record->setValuesForKeysWithDictionary(dict);
    return record;
  }
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table = vorn::RecordProperties<GameRecord>()
                                                     .add("gm", &GameRecord::gm)
                                                     .add("gameName", &GameRecord::gameName)
                                                     .add("areaArray", &GameRecord::areaArray)
                                                     .add("serverArray", &GameRecord::serverArray)
                                                     .add("campArray", &GameRecord::campArray)
                                                     .add("basictype", &GameRecord::basictype);
    return table;
  }
};

class OperationHelpTest : public vorn::test::AppTest {
 protected:
  // Reads the stored text afresh on each call. Nothing stored gives null and text that does not
  // parse gives a default Json, so a test asserts that it has an array before it indexes the
  // result.
  Json history() {
    auto text = platform::UserDefaults::standard()->stringForKey("CategoryHistory");
    if (!text) return nullptr;
    return platform::parseJson(*text).value_or(Json());
  }
  // Ids in stored order, which is newest first. They are turned into text, so a number 3 and a
  // text "3" look the same here.
  std::vector<std::string> historyIds() {
    std::vector<std::string> ids;
    for (const auto& entry : history()) ids.push_back(Value(entry["gm"]).stringValue());
    return ids;
  }
};

TEST_F(OperationHelpTest, KindsOfGoods) {
  // The position is the code, so the order matters. Code 13 has no name and is held by an empty
  // text to keep 14 in its place; codes below or above the table give an empty text too.
  const char* names[] = {"装备", "游戏币", "帐号",   "升级", "包裹", "点卡", "网店", "密保卡",
                         "激活码", "手机充值卡", "其他", "元宝", "互换", "",     "全部"};
  for (int code = 0; code <= 14; ++code) EXPECT_EQ(OperationHelp::goodsCategoryBizOfferBasicType(code), names[code]) << code;
  for (long long code : {13LL, 15LL, -1LL, 1000LL}) EXPECT_EQ(OperationHelp::goodsCategoryBizOfferBasicType(code), "") << code;
}

// An unknown sign gives no value at all, not an empty text as the goods names do. The named codes
// have gaps: 4 and 11 lie between them and have no name.
TEST_F(OperationHelpTest, ServiceSigns) {
  struct Case {
    long long code;
    std::optional<std::string> name;
  };
  const Case cases[] = {{2, "寄售交易"},  {3, "担保交易"},   {8, "无货赔付"},  {9, "超时赔付"},
                        {10, "交易安全险"}, {12, "卖家保险"},   {13, "找回包赔"}, {14, "推广服务"},
                        {4, std::nullopt}, {0, std::nullopt}, {11, std::nullopt}, {15, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(OperationHelp::getSignsNameWithType(c.code), c.name) << c.code;
}

TEST_F(OperationHelpTest, BuyabilityAndScoreReasons) {
  const char* buyable[] = {"可以购买", "游戏挂起", "游戏不稳定", "停止出售", "售罄", "出售中", "暂停出售",
                           "暂不支持（邮寄）购买方式"};
  for (unsigned code = 0; code <= 7; ++code) EXPECT_EQ(OperationHelp::getNotBuyStatus(code), buyable[code]) << code;
  EXPECT_EQ(OperationHelp::getNotBuyStatus(8), "");
  // The largest unsigned code would turn into -1 if it were narrowed to a signed index; it has to
  // end as an unknown code like 8.
  EXPECT_EQ(OperationHelp::getNotBuyStatus(~0ULL), "");

  // Reasons begin at 1. The empty first entry only keeps position and code equal; code 0 is
  // checked with the unknown ones below.
  const char* reasons[] = {"", "游戏交易", "充值交易", "签到", "抽奖", "游戏币", "装备", "帐号"};
  for (int code = 1; code <= 7; ++code) EXPECT_EQ(OperationHelp::returnReasonWithScoreType(code), reasons[code]) << code;
  for (long long code : {0LL, 8LL, -3LL}) EXPECT_EQ(OperationHelp::returnReasonWithScoreType(code), "") << code;
}

// The order status is looked at together with the payment and the kind of goods. Statuses 0, 1 and
// 3 give 1 once PayStatus is 2, while 5 and 6 give 2 whatever the payment says. Status 4 depends
// on the kind: 2 for kind 2, but for kind 5 it is 1 or 0 by the payment. A paid order with status
// 2 is still 3, and an unknown status such as 9 falls back to 0 even when paid.
TEST_F(OperationHelpTest, OrderDisplayState) {
  struct Case {
    Json reply;
    int state;
  };
  const Case cases[] = {
      {{{"OrderStatusValue", 0}, {"PayStatus", 0}, {"BasicType", 2}}, 0},   // waiting for payment
      {{{"OrderStatusValue", 0}, {"PayStatus", 2}, {"BasicType", 2}}, 1},   // paid
      {{{"OrderStatusValue", 3}, {"PayStatus", 2}, {"BasicType", 0}}, 1},
      {{{"OrderStatusValue", 1}, {"PayStatus", 2}, {"BasicType", 1}}, 1},
      {{{"OrderStatusValue", 1}, {"PayStatus", 1}, {"BasicType", 1}}, 0},   // a paid code without payment
      {{{"OrderStatusValue", 4}, {"PayStatus", 2}, {"BasicType", 2}}, 2},   // succeeded for most kinds
      {{{"OrderStatusValue", 4}, {"PayStatus", 2}, {"BasicType", 5}}, 1},   // paid for point cards
      {{{"OrderStatusValue", 4}, {"PayStatus", 1}, {"BasicType", 5}}, 0},   // ... and not succeeded
      {{{"OrderStatusValue", 5}, {"PayStatus", 0}, {"BasicType", 5}}, 2},
      {{{"OrderStatusValue", 6}, {"PayStatus", 7}, {"BasicType", 5}}, 2},
      {{{"OrderStatusValue", 6}, {"PayStatus", 7}, {"BasicType", 0}}, 2},
      {{{"OrderStatusValue", 2}, {"PayStatus", 2}, {"BasicType", 0}}, 3},   // cancelled
      {{{"OrderStatusValue", 9}, {"PayStatus", 2}, {"BasicType", 0}}, 0},
      // Decimal texts read as their numbers.
      {{{"OrderStatusValue", "5"}, {"PayStatus", "0"}, {"BasicType", "2"}}, 2},
      {{{"OrderStatusValue", "0"}, {"PayStatus", "2"}, {"BasicType", "2"}}, 1},
      {{{"OrderStatusValue", "4"}, {"PayStatus", "2"}, {"BasicType", "5"}}, 1},
      // Missing or null fields read as 0.
      {Json::object(), 0},
      {{{"OrderStatusValue", nullptr}, {"PayStatus", 2}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // The record is a temporary that lives until the end of this statement, long enough for the
    // reference passed to the call.
    EXPECT_EQ(OperationHelp::orderStateWithOrderDetailModel(*OrderRecord::of(c.reply)), c.state);
  }
}

// The groups are not ranges: 112 gives 2 and 114 gives 0 although 110, 113 and 115 around them
// give 1, so a code has to be matched by itself. A text "112" counts as its number. Unknown codes,
// other texts, null and an empty value give -1, which keeps them apart from the real state 0.
TEST_F(OperationHelpTest, PaidAccountSubState) {
  struct Case {
    Value code;
    int state;
  };
  const Case cases[] = {{102, 0}, {103, 0}, {114, 0}, {104, 1}, {105, 1}, {106, 1},   {107, 1},
                        {110, 1}, {113, 1}, {115, 1}, {116, 1}, {118, 1}, {139, 1},   {112, 2},
                        {"112", 2}, {"104", 1}, {101, -1}, {0, -1}, {"x", -1}, {Value(), -1}, {Value::null(), -1}};
  for (const auto& c : cases) EXPECT_EQ(OperationHelp::accountStatusOfPaidWithOrderFlowStatus(c.code), c.state) << c.code.description();
}

// An empty part is left out together with its separator, so none stands at either end or twice in
// a row: "A", no area and "S" give "A/S", and four empty parts give an empty text.
TEST_F(OperationHelpTest, GameDescription) {
  struct Case {
    const char* game;
    const char* area;
    const char* server;
    const char* type;
    const char* text;
  };
  const Case cases[] = {
      {"A", "", "S", "", "A/S"},         {"A", "B", "S", "帐号", "A/B/S/帐号"}, {"", "", "", "", ""},
      {"", "B", "", "", "B"},            {"", "", "S", "帐号", "S/帐号"},        {"A", "", "", "", "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OperationHelp::getGameInfo(c.game, c.area, c.server, c.type, "/"), c.text);
  }
  // The separator is the caller's and may be longer than one character.
  EXPECT_EQ(OperationHelp::getGameInfo("问道", "电信区", "一服", "", " | "), "问道 | 电信区 | 一服");
}

// Digits are grouped 3, 4, 4, and the space comes as soon as one of the first two groups is full,
// even with nothing behind it: "138" becomes "138 " and "1380013" becomes "138 0013 ". Eleven
// digits end without a space.
TEST_F(OperationHelpTest, PhoneNumberDisplayForm) {
  struct Case {
    const char* bare;
    const char* shown;
  };
  const Case cases[] = {
      {"13800138000", "138 0013 8000"}, {"1380013", "138 0013 "}, {"13800138", "138 0013 8"},
      {"138", "138 "},                  {"13", "13"},            {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bare);
    EXPECT_EQ(OperationHelp::addSpacePhoneNum(c.bare), c.shown);
  }
  // Undone exactly; short texts and bare numbers are left unharmed.
  const Case back[] = {
      {"13800138000", "138 0013 8000"}, {"13800138000", "13800138000"}, {"1380013", "138 0013"},
      {"13", "13"},                     {"", ""},                       {"138", "138 "},
      {"1380013", "138 0013 "},
  };
  // The same struct is used the other way round: the shown form goes in and the bare one is
  // expected. With or without the trailing space, "138 0013" comes back as 1380013.
  for (const auto& c : back) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(OperationHelp::getMobleNumber(c.shown), c.bare);
  }
}

// The result list is both input and output: an empty one is filled from the source, one with
// entries is only reduced. Matches keep the source's order and case counts, so "ab" does not find
// "Ab". An empty text finds nothing rather than everything.
TEST_F(OperationHelpTest, TypeAheadNarrowing) {
  std::vector<std::shared_ptr<TermRecord>> source;
  for (const char* name : {"ab", "ac", "b", "梦幻西游", "梦幻诛仙", "Ab"}) source.push_back(std::make_shared<TermRecord>(name));
  // A null entry must be passed over; the lambda below reads the name of each result without a
  // check.
  source.push_back(nullptr);

  const auto names = [](const std::vector<std::shared_ptr<TermRecord>>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t->Name);
    return out;
  };
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"ab", {"ab"}}, {"ba", {}}, {"a", {"ab", "ac"}}, {"", {}}, {"梦幻", {"梦幻西游", "梦幻诛仙"}}, {"梦幻诛", {"梦幻诛仙"}},
      {"abc", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each row, since what an earlier row found would otherwise be narrowed instead
    // of the source being searched.
    std::vector<std::shared_ptr<TermRecord>> result;
    OperationHelp::getSearchTextResultWithArr(result, c.text, source);
    EXPECT_EQ(names(result), c.found);
  }

  // A result that is not empty is narrowed, not refilled.
  std::vector<std::shared_ptr<TermRecord>> result{source[0], source[1]};
  OperationHelp::getSearchTextResultWithArr(result, "ac", source);
  EXPECT_EQ(names(result), std::vector<std::string>{"ac"});
  // The source has two matches for "a", but the list handed in holds only "b", so nothing may
  // remain. A refill would bring back "ab" and "ac".
  result = {source[2]};
  OperationHelp::getSearchTextResultWithArr(result, "a", source);
  EXPECT_TRUE(result.empty());
}

TEST_F(OperationHelpTest, ChosenGameHistory) {
  // The id is taken as Json so that a test can pass a text or a number. The filled list and the
  // key without a property are there to show that neither reaches the stored entry.
  const auto game = [](const Json& gm, const char* name) {
    return GameRecord::of({{"gm", gm}, {"gameName", name}, {"areaArray", Json::array({{{"Id", 1}}})}, {"ignored", 1}});
  };
  OperationHelp::saveCategoryHistoryWithGameModel(*game("1", "问道"));
  const Json first = history();
  ASSERT_TRUE(first.is_array());
  ASSERT_EQ(first.size(), 1u);
  // The dictionary form: every property, null when empty, the lists cleared.
  EXPECT_EQ(first[0], (Json{{"gm", "1"}, {"gameName", "问道"}, {"areaArray", nullptr}, {"serverArray", nullptr},
                            {"campArray", nullptr}, {"basictype", nullptr}}));

  // From here on each step starts from the list the one before left, and only ids are compared.
  OperationHelp::saveCategoryHistoryWithGameModel(*game("2", "梦幻西游"));
  OperationHelp::saveCategoryHistoryWithGameModel(*game("3", "诛仙"));
  EXPECT_EQ(historyIds(), (std::vector<std::string>{"3", "2", "1"}));
  // Choosing one already there moves it to the front without growing the list.
  OperationHelp::saveCategoryHistoryWithGameModel(*game("1", "问道"));
  EXPECT_EQ(historyIds(), (std::vector<std::string>{"1", "3", "2"}));
  // The game id compares as text: a number 3 is the game "3".
  OperationHelp::saveCategoryHistoryWithGameModel(*game(3, "诛仙"));
  EXPECT_EQ(historyIds(), (std::vector<std::string>{"3", "1", "2"}));
  // A fourth new game drops the oldest.
  OperationHelp::saveCategoryHistoryWithGameModel(*game("4", "天龙八部"));
  EXPECT_EQ(historyIds(), (std::vector<std::string>{"4", "3", "1"}));
}

// The stored texts are no JSON, an object instead of a list, an empty list, and a list whose
// entries are no games. After each of them the save still has to work and put the new game first.
TEST_F(OperationHelpTest, ChosenGameHistoryRecoversFromABadStoredValue) {
  auto defaults = platform::UserDefaults::standard();
  for (const char* stored : {"not json", "{\"gm\":\"1\"}", "[]", "[1, null, \"x\"]"}) {
    SCOPED_TRACE(stored);
    defaults->setString(stored, "CategoryHistory");
    OperationHelp::saveCategoryHistoryWithGameModel(*GameRecord::of({{"gm", "9"}}));
    const Json list = history();
    ASSERT_TRUE(list.is_array());
    // Only the bound is checked, not which of the odd entries stay.
    EXPECT_LE(list.size(), 3u);
    EXPECT_EQ(Value(list[0]["gm"]).stringValue(), "9");
  }
  // A list grown past three elsewhere is cut back.
  defaults->setString(R"([{"gm":"1"},{"gm":"2"},{"gm":"3"},{"gm":"4"},{"gm":"5"}])", "CategoryHistory");
  // The new game goes in front and the list is then cut to three, so 3, 4 and 5 fall off the end.
  OperationHelp::saveCategoryHistoryWithGameModel(*GameRecord::of({{"gm", "6"}}));
  EXPECT_EQ(historyIds(), (std::vector<std::string>{"6", "1", "2"}));
}

}  // namespace
