/*
 * Checks the local caches for the game list, the order pages and the footprints. Tests write
 * through the shared database manager and read back through helpers that collect what the
 * callbacks deliver; these run before the call returns, so nothing waits. Raw queries look at the
 * tables where the manager's own answers would not show leftover rows. The game list also depends
 * on two user defaults, the announced version and the stored one, and footprints take their times
 * from the fixture's clock.
 */
#include "StoreTest.h"
#include "foundation/StringMD5.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace {

using platform::Json;
using vorn::DBManger;
using vorn::OrderListDataModel;

class CachesTest : public vorn::test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db = DBManger::shareDBManager();
  }

  // The id is passed as JSON so that a test can send 12 or "12". Null kinds leave the basicType
  // key out altogether, which is a different case from an empty text.
  static Json game(Json id, const std::string& name, Json kinds) {
    Json entry{{"GameId", id}, {"GameName", name}};
    if (!kinds.is_null()) entry["basicType"] = kinds;
    return entry;
  }
  // Sets the version announced for the next list. Storing a list makes it the local version, so
  // this has to be called before cacheGameList.
  void newVersion(const std::string& version) {
    platform::UserDefaults::standard()->setString(version, "Game_ListNewVersions");
  }
  std::optional<std::string> localVersion() {
    return platform::UserDefaults::standard()->stringForKey("Game_ListLocalVersion");
  }
  // "id:name:kinds" of every cached game, in storage order.
  std::vector<std::string> games() {
    std::vector<std::string> list;
    // An empty cache still arrives through the first callback; the failure callback fails the
    // test.
    db->getAllGameListData(
        [&](auto records) {
          for (const auto& r : records) {
            list.push_back(r->Id.stringValue() + ":" + r->Name.stringValue() + ":" + r->BasicTypeSum.stringValue());
          }
        },
        [] { ADD_FAILURE(); });
    return list;
  }
  std::vector<std::string> kindsOf(const std::string& gameId) {
    std::vector<std::string> kinds;
    db->getGameBasicTypeWithGameId(
        gameId, [&](auto list) { kinds = list; }, [] { ADD_FAILURE(); });
    return kinds;
  }
  using Texts = std::vector<std::string>;

  // ServiceType and BasicType are given as numbers on purpose: their columns hold text, and a test
  // checks what comes back.
  static std::shared_ptr<OrderListDataModel> order(const std::string& id) {
    auto model = std::make_shared<OrderListDataModel>();
    model->setValuesForKeysWithDictionary(Json{{"Id", id},
                                               {"Name", "订单" + id},
                                               {"RawSum", "12.50"},
                                               {"Quantity", 3},
                                               {"ServiceType", 2},
                                               {"BasicType", 1},
                                               {"PayStatus", 1},
                                               {"CreatedDate", "2026-01-15 10:00:00"}});
    return model;
  }
  // Returns the ids in the order the cache delivers them, so comparing the result also checks the
  // order of the page.
  Texts orders(const std::optional<std::string>& user, long long group) {
    Texts ids;
    db->getOrderListWithUserName(
        user, group,
        [&](auto list) {
          for (const auto& o : list) ids.push_back(o->Id.stringValue());
        },
        [] { ADD_FAILURE(); });
    return ids;
  }

  platform::Value footprints() {
    platform::Value list;
    db->getZujiListWithSuccessCallBack([&](platform::Value v) { list = v; }, [] { ADD_FAILURE(); });
    return list;
  }
  static Texts contents(const platform::Value& list) {
    Texts texts;
    for (const auto& item : list.json()) texts.push_back(item["Content"].get<std::string>());
    return texts;
  }

  std::shared_ptr<DBManger> db;
};

// --- Game list

TEST_F(CachesTest, AGameListReplacesTheCacheAndBecomesCurrent) {
  newVersion("v1");
  db->cacheGameList(Json::array({game(12, "梦幻", "1,5"), game("7", "天下", "2"), game(9, "无类", nullptr),
                                 game(3, "空类", ""), game(4, "尾逗号", "1,")}));
  // Games 9, without kinds, and 3, with empty kinds, are left out. The rest keep the order of the
  // list, and an id sent as text is stored like one sent as a number.
  EXPECT_EQ(games(), (Texts{"12:梦幻:1,5", "7:天下:2", "4:尾逗号:1,"}));
  // One row for each kind of a stored game: two for "1,5", one for "2" and two for "1,", whose
  // trailing comma yields an empty kind.
  EXPECT_EQ(rawCount("app_basicType_gameList"), 5);
  EXPECT_EQ(kindsOf("12"), (Texts{"1", "5"}));
  EXPECT_EQ(kindsOf("4"), (Texts{"1", ""}));
  EXPECT_TRUE(kindsOf("9").empty());
  EXPECT_EQ(db->gameListCount(), 3);
  // The lookup accepts the id as text or as a number.
  EXPECT_EQ(db->getBasicTypeSumWithGameId("12"), "1,5");
  EXPECT_EQ(db->getBasicTypeSumWithGameId(12), "1,5");
  EXPECT_EQ(db->getBasicTypeSumWithGameId("9"), std::nullopt);
  EXPECT_EQ(localVersion(), "v1");

  newVersion("v2");
  db->cacheGameList(Json::array({game(7, "天下贰", "1")}));
  EXPECT_EQ(games(), (Texts{"7:天下贰:1"}));
  // The kinds of the replaced list go with it: one row is left of the five.
  EXPECT_EQ(rawCount("app_basicType_gameList"), 1);
  EXPECT_EQ(localVersion(), "v2");
}

TEST_F(CachesTest, TheSameGameTwiceKeepsTheSecondEntry) {
  db->cacheGameList(Json::array({game(12, "first", "1,2"), game(5, "other", "1"), game("12", "second", "5")}));
  // The second entry takes over the name and kinds of game 12 but keeps the place of the first,
  // ahead of game 5.
  EXPECT_EQ(games(), (Texts{"12:second:5", "5:other:1"}));
  // The kinds 1 and 2 of the first entry must not remain beside the 5.
  EXPECT_EQ(kindsOf("12"), (Texts{"5"}));
}

TEST_F(CachesTest, GamesOfAKindOfGoodsInTheServersOrder) {
  db->cacheGameList(Json::array({game(1, "a", "1,2"), game(2, "b", "2"), game(3, "c", "1")}));
  struct Case {
    platform::Value kind;
    Texts names;
  };
  // The kind may be a number or a text. Game a has kinds "1,2" and so appears under both, while
  // kind 14 matches no game and still answers with success and an empty list.
  const Case cases[] = {
      {platform::Value(1), {"a", "c"}}, {platform::Value("2"), {"a", "b"}}, {platform::Value(14), {}}};
  for (const auto& c : cases) {
    Texts names;
    db->getGameListWithBasicType(
        c.kind,
        [&](auto list) {
          for (const auto& r : list) names.push_back(r->Name.stringValue());
        },
        [] { ADD_FAILURE(); });
    EXPECT_EQ(names, c.names) << c.kind.description();
  }
}

TEST_F(CachesTest, AListWithoutGamesEmptiesTheCacheButWhatIsNoListKeepsIt) {
  struct Case {
    const char* name;
    platform::Value answer;
    bool stored;
  };
  // The first two answers are lists, though with no game worth keeping, and they empty the cache.
  // An object or nil is no list and leaves it alone.
  const Case cases[] = {
      {"empty list", platform::Value(Json::array()), true},
      {"games without kinds", platform::Value(Json::array({game(2, "b", nullptr), game(3, "c", "")})), true},
      {"object", platform::Value(Json::object()), false},
      {"nil", platform::Value(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts again from one game stored under v1, so a cache emptied by the round
    // before does not matter.
    newVersion("v1");
    db->cacheGameList(Json::array({game(1, "a", "1")}));
    newVersion("v2");
    db->cacheGameList(c.answer);
    EXPECT_EQ(games(), c.stored ? Texts{} : Texts{"1:a:1"});
    EXPECT_EQ(kindsOf("1"), c.stored ? Texts{} : Texts{"1"});
    // The stored list's version is current; a list not stored is fetched again later.
    EXPECT_EQ(localVersion(), c.stored ? "v2" : "v1");
  }
}

TEST_F(CachesTest, AGameListThatFailsHalfwayKeepsTheOldOneAndItsVersion) {
  newVersion("v1");
  db->cacheGameList(Json::array({game(1, "a", "1")}));
  // The trigger lets game 2 in and aborts on game 3, so the failure comes after the replacement
  // has begun.
  rawExecute(
      "CREATE TRIGGER refuse BEFORE INSERT ON app_gameList WHEN NEW.Id = '3' BEGIN SELECT RAISE(ABORT, 'no'); END");
  newVersion("v2");
  db->cacheGameList(Json::array({game(2, "b", "1"), game(3, "c", "1")}));
  // The old game is back and game 2 is gone, so removing the old list and inserting the new one
  // have to succeed or fail together.
  EXPECT_EQ(games(), (Texts{"1:a:1"}));
  EXPECT_EQ(rawCount("app_basicType_gameList"), 1);
  EXPECT_EQ(localVersion(), "v1");
}

// --- Order list

TEST_F(CachesTest, AnOrderPageIsCachedPerUserAndGroupInListOrder) {
  // The ids are out of order on purpose: a cache that sorted them would return 1, 2, 3.
  db->cacheOrderList({order("3"), order("1"), order("2")}, "alice", 0);
  db->cacheOrderList({order("9")}, "alice", 1);
  db->cacheOrderList({order("8")}, "bob", 0);
  EXPECT_EQ(orders("alice", 0), (Texts{"3", "1", "2"}));
  EXPECT_EQ(orders("alice", 1), (Texts{"9"}));
  EXPECT_EQ(orders("bob", 0), (Texts{"8"}));
  // Without a user name the answer is an empty list, not a failure.
  EXPECT_TRUE(orders(std::nullopt, 0).empty());

  // A new page replaces the cache; an empty page or no user name keeps it.
  db->cacheOrderList({order("5")}, "alice", 0);
  // Neither this empty page nor the one without a user name may remove order 5.
  db->cacheOrderList({}, "alice", 0);
  db->cacheOrderList({order("6")}, std::nullopt, 0);
  EXPECT_EQ(orders("alice", 0), (Texts{"5"}));

  // Clears one group of one user; alice's group 1 has to survive it.
  db->clearOrderListCacheWith("alice", 0);
  EXPECT_TRUE(orders("alice", 0).empty());
  EXPECT_EQ(orders("alice", 1), (Texts{"9"}));
  db->clearAllOrderListCache();
  EXPECT_EQ(rawCount("app_OrderList"), 0);
}

TEST_F(CachesTest, AnOrderComesBackWithTheColumnsTypes) {
  db->cacheOrderList({order("1")}, "alice", 0);
  std::shared_ptr<OrderListDataModel> stored;
  // The failure callback does nothing here, because the assertion below already stops the test if
  // no order arrived.
  db->getOrderListWithUserName(
      "alice", 0, [&](auto list) { stored = list.at(0); }, [] {});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Name.stringValue(), "订单1");
  // The amount stays text, so its trailing zero is kept.
  EXPECT_EQ(stored->RawSum.json(), "12.50");
  EXPECT_EQ(stored->Quantity.json(), 3);  // INTEGER
  EXPECT_EQ(stored->PayStatus.json(), 1);
  EXPECT_EQ(stored->ServiceType.json(), "2");  // Varchar: text although the record held a number
  EXPECT_EQ(stored->BasicType.json(), "1");
  // The record was never given a CardType, and the missing value comes back as nil, not as an
  // empty text or 0.
  EXPECT_TRUE(stored->CardType.isNil());
}

TEST_F(CachesTest, AnOrderPageThatFailsHalfwayKeepsThePreviousPage) {
  db->cacheOrderList({order("1")}, "alice", 0);
  // Order 2 is inserted before the trigger stops the bad one, so keeping the previous page means
  // undoing both the insert and the removal of order 1.
  rawExecute(
      "CREATE TRIGGER refuse BEFORE INSERT ON app_OrderList WHEN NEW.Id = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END");
  db->cacheOrderList({order("2"), order("bad")}, "alice", 0);
  EXPECT_EQ(orders("alice", 0), (Texts{"1"}));
}

// --- Footprints

TEST_F(CachesTest, TheSameFootprintIsStoredOnceWithItsFirstTime) {
  // The keys are written in the other order than below, yet both give the text {"a":"x","b":2} and
  // count as the same footprint.
  db->cacheZujiWith(Json{{"b", 2}, {"a", "x"}}, 1);
  clock().advance(60);
  db->cacheZujiWith(Json::parse(R"({"a":"x","b":2})"), 3);
  // Neither a text nor an array is a dictionary, so these two calls store nothing.
  db->cacheZujiWith(platform::Value("not a dictionary"), 1);
  db->cacheZujiWith(Json::array({1}), 1);
  auto list = footprints();
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list[0]["Content"].stringValue(), R"({"a":"x","b":2})");
  // The repeat came a minute later under category 3, but the first category and the first time
  // stay.
  EXPECT_EQ(list[0]["CategoryId"].json(), 1);
  auto stored = platform::PropertyList::dateOf(list[0]["CreatDate"]);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->seconds, at(0).seconds);
  // The tag is the MD5 of the stored text, so a change in how the text is written would give the
  // same footprint a new tag.
  EXPECT_EQ(rawRows("select uniTag from app_ZuJiCacheList")[0]["uniTag"], vorn::MD5Encryption(R"({"a":"x","b":2})"));
}

TEST_F(CachesTest, TheTwentyNewestFootprintsAreKeptNewestFirst) {
  Texts stored;
  // Stores 21 footprints a second apart, one more than the cache keeps. The expected list grows at
  // the front, which puts offer 20 first and offer 0 last.
  for (int i = 0; i < 21; ++i) {
    db->cacheZujiWith(Json{{"offer", i}}, 1);
    stored.insert(stored.begin(), Json{{"offer", i}}.dump());
    clock().advance(1);
  }
  stored.pop_back();  // the first one went
  EXPECT_EQ(rawCount("app_ZuJiCacheList"), 20);
  EXPECT_EQ(contents(footprints()), stored);

  // Within one second the order of storing decides.
  db->cacheZujiWith(Json{{"offer", "a"}}, 1);
  db->cacheZujiWith(Json{{"offer", "b"}}, 1);
  // Both carry the same time, so b comes first because it was stored after a.
  EXPECT_EQ(contents(footprints())[0], R"({"offer":"b"})");
  EXPECT_EQ(contents(footprints())[1], R"({"offer":"a"})");
}

// Every category asked for is read: the goods detail's history asks for the four offer
// categories, gold offers (2) among them.
TEST_F(CachesTest, FootprintsOfEveryCategoryAskedFor) {
  for (int category = 1; category <= 8; ++category) {
    db->cacheZujiWith(Json{{"c", category}}, category);
    // A second between the footprints makes their order depend on the time alone.
    clock().advance(1);
  }
  struct Case {
    std::vector<long long> asked;
    Texts found;
  };
  // The results are newest first whatever the order asked, so {2, 4, 6, 8} gives 8, 6, 4, 2. An
  // unused category and an empty request both find nothing.
  const Case kCases[] = {
      {{2, 4, 6, 8}, {R"({"c":8})", R"({"c":6})", R"({"c":4})", R"({"c":2})"}},
      {{1, 3, 4, 5}, {R"({"c":5})", R"({"c":4})", R"({"c":3})", R"({"c":1})"}},
      {{2}, {R"({"c":2})"}},
      {{9}, {}},
      {{}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.asked.size());
    platform::Value list;
    db->getZujiListWithCategoryId(c.asked, [&](platform::Value v) { list = v; });
    EXPECT_EQ(contents(list), c.found);
    if (!c.found.empty()) {
      // Unlike the full list, this query returns no CreatDate, while CategoryId is still an
      // integer.
      EXPECT_TRUE(list[0]["CreatDate"].isNil());
      EXPECT_TRUE(list[0]["CategoryId"].isInteger());
    }
  }
}

TEST_F(CachesTest, DeletingAFootprintByItsText) {
  db->cacheZujiWith(Json{{"a", 1}}, 1);
  db->cacheZujiWith(Json{{"a", 2}}, 1);
  // The first text was never stored, and deleting it still reports success once; the second
  // removes its own footprint and leaves {"a":2}.
  for (const char* text : {R"({"a":9})", R"({"a":1})"}) {
    int successes = 0;
    db->deleteZujiWithTagContent(
        text, [&] { ++successes; }, [] { ADD_FAILURE(); });
    EXPECT_EQ(successes, 1) << text;
  }
  EXPECT_EQ(contents(footprints()), (Texts{R"({"a":2})"}));
  db->clearAllZuji();
  EXPECT_EQ(footprints().count(), 0u);
}

}  // namespace
