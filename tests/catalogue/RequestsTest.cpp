/*
 * Runs the catalogue's list requests against the local marketplace and checks both ends: the
 * parameters that arrive there and the objects that a request reads out of the reply. A test
 * creates a request, sets its flags, builds the parameters with the request's own method and
 * passes both to run, whose outcome counts successes and failures. Flags go in before the run,
 * because they shape the list that is built from the reply. Area, server and camp requests fill
 * dataModel, while the category requests fill an optional list, so that no list and an empty one
 * can be told apart.
 */
#include "support/MarketTest.h"
#include "catalogue/requests/NetBizcategoryCateModel.h"
#include "catalogue/requests/NetBizcategorySubCateModel.h"
#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "catalogue/requests/NetChooseGameCampModel.h"
#include "catalogue/requests/NetChooseGameServerModel.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class CatalogueRequestsTest : public MarketTest {
 protected:
  // Flattens a list into (Id, Name) pairs so that whole lists compare in one expectation. A nil Id
  // comes out of description() as "(null)", which is how the expected lists below spell the added
  // all entry.
  static std::vector<std::pair<std::string, std::string>> entries(const DataGameAreaModel::List& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : list) out.emplace_back(entry->Id.description(), entry->Name.stringValue());
    return out;
  }
};

TEST_F(CatalogueRequestsTest, AreasOfAGameWithTheAllEntryFirst) {
  auto request = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
  request->isExistAllArea = true;
  auto outcome = run(request, request->getGameAreaParaInfo("106"));
  EXPECT_EQ(outcome->successes, 1);
  // Comparing the whole vector also proves that exactly one request was sent.
  ASSERT_EQ(received("zamet.lm.game.Area.get"), std::vector<Json>{Json({{"gm", "106"}})});
  EXPECT_TRUE(request->isExistArea);
  // Two is the least that shows anything: the added entry plus one real area. It must be an
  // ASSERT, since the lines below index into the list.
  ASSERT_GE(request->dataModel.size(), 2u);
  EXPECT_TRUE(request->dataModel[0]->Id.isNil());
  EXPECT_EQ(request->dataModel[0]->Name.stringValue(), "全区");
  for (std::size_t i = 1; i < request->dataModel.size(); ++i) EXPECT_FALSE(request->dataModel[i]->Id.isNil());

  // The same reply without the flag: the real areas only, in the server's order.
  auto plain = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
  // The game is given as a number here and as text above. The parameter keeps the type it was
  // given, so 106 arrives as a JSON number and not as "106".
  run(plain, plain->getGameAreaParaInfo(106));
  EXPECT_EQ(received("zamet.lm.game.Area.get").back(), Json({{"gm", 106}}));
  // Without its first entry the flagged list must equal the plain one, in content and in order.
  auto all = entries(request->dataModel);
  all.erase(all.begin());
  EXPECT_EQ(entries(plain->dataModel), all);
}

TEST_F(CatalogueRequestsTest, AreaAndServerRepliesRead) {
  // One scripted reply and what the request should hold after it. A nil feedBack means that no
  // text was set at all.
  struct Case {
    const char* name;
    Json reply;
    int status;
    bool exists;
    std::vector<std::pair<std::string, std::string>> entries;
    Value feedBack;
  };
  // Only the first area carries a GameId; the other two are read all the same.
  const Json three = Json::array({{{"Id", "1"}, {"Name", "一区"}, {"GameId", 106}},
                                  {{"Id", "2"}, {"Name", "二区"}},
                                  {{"Id", "3"}, {"Name", "三区"}}});
  // Elements that are no dictionaries are dropped, so [1, "x"] ends like an empty list, with the
  // failure text and without the all entry. A null reply differs from these: it leaves
  // FeedBackResult nil.
  const Case cases[] = {
      {"three", three, 0, true, {{"(null)", "全区"}, {"1", "一区"}, {"2", "二区"}, {"3", "三区"}}, Value()},
      {"empty", Json::array(), 0, false, {}, "区列表获取失败"},
      {"no list", Json::object(), 0, false, {}, "区列表获取失败"},
      {"entries that are no dictionaries", Json::array({1, "x"}), 0, false, {}, "区列表获取失败"},
      {"null", nullptr, 0, false, {}, Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer("zamet.lm.game.Area.get", c.reply, c.status);
    // A new request for each case, so that no list or text is carried over from the case before.
    auto request = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
    request->isExistAllArea = true;
    auto outcome = run(request, request->getGameAreaParaInfo("106"));
    EXPECT_EQ(outcome->successes, 1);  // an empty list is still a success for the caller to report
    EXPECT_EQ(request->isExistArea, c.exists);
    EXPECT_EQ(entries(request->dataModel), c.entries);
    EXPECT_EQ(request->FeedBackResult, c.feedBack);
  }

  // A server refusal: the failure callback, with the reply's FeedBackResult kept.
  sim::Fault refusal;
  // The fault's body is a complete reply, which lets FeedBackResult be set next to a null
  // BizResult.
  refusal.body = platform::jsonText({{"Status", 3}, {"BizResult", nullptr}, {"FeedBackResult", "服务器维护"}});
  marketplace->setFault("zamet.lm.game.Server.get", refusal);
  auto server = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  server->isExistAllServer = true;
  auto outcome = run(server, server->getGameServerParaInfo("10601"));
  EXPECT_EQ(outcome->failures, 1);
  EXPECT_FALSE(server->isExistServer);
  EXPECT_TRUE(server->dataModel.empty());
  EXPECT_EQ(server->FeedBackResult.stringValue(), "服务器维护");

  answer("zamet.lm.game.Server.get", Json::array());
  server = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  server->isExistAllServer = true;
  outcome = run(server, server->getGameServerParaInfo("10601"));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_FALSE(server->isExistServer);
  EXPECT_TRUE(server->dataModel.empty());  // no "全服" entry either
  // The marketplace sent an empty list with success, so this text is the request's own, unlike the
  // refusal's text above.
  EXPECT_EQ(server->FeedBackResult.stringValue(), "服列表获取失败");
}

TEST_F(CatalogueRequestsTest, ServersAndCampsLeaveSuspendedOnesOut) {
  // Area 10101 has three servers, one of them (珊瑚礁) suspended.
  auto servers = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  servers->isExistAllServer = true;
  EXPECT_EQ(run(servers, servers->getGameServerParaInfo("10101"))->successes, 1);
  // The caller gave only the area. The request adds isOnlyNotSuspent itself, as the text "true"
  // and not as a boolean.
  EXPECT_EQ(received("zamet.lm.game.Server.get").back(), Json({{"ga", "10101"}, {"isOnlyNotSuspent", "true"}}));
  EXPECT_TRUE(servers->isExistServer);
  auto names = entries(servers->dataModel);
  // Three servers less the suspended one, plus the all entry: 3 - 1 + 1 = 3.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], std::make_pair(std::string("(null)"), std::string("全服")));
  for (const auto& [id, name] : names) EXPECT_NE(name, "珊瑚礁");

  // Game 107 has four camps, one suspended; the camp request is quiet and names its method
  // when it starts.
  auto camps = NetRestDoBaseModel::create<NetChooseGameCampModel>();
  camps->isExistAllCamp = true;
  EXPECT_TRUE(camps->method.empty());
  // The callbacks hold copies of this shared pointer, so the counts stay valid for as long as the
  // request keeps the callbacks.
  auto outcome = std::make_shared<Outcome>();
  camps->getDataWithParaInfo(
      camps->getGameCampParaInfo("107"), [outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; });
  ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(camps->method, "zamet.lm.game.Race.get");
  EXPECT_EQ(received("zamet.lm.game.Race.get").back(), Json({{"gm", "107"}, {"isOnlyNotSuspent", "true"}}));
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Four camps less the suspended one leave three, and the all entry goes in front of them.
  EXPECT_EQ(entries(camps->dataModel), (Entries{{"(null)", "全部"}, {"1071", "龙裔"}, {"1072", "人族"}, {"1073", "精灵"}}));

  // A game without camps: an empty list and an empty text, and still a success.
  camps = NetRestDoBaseModel::create<NetChooseGameCampModel>();
  camps->isExistAllCamp = true;
  outcome = std::make_shared<Outcome>();
  camps->getDataWithParaInfo(
      camps->getGameCampParaInfo("101"), [outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; });
  ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
  EXPECT_EQ(outcome->successes, 1);
  // The flag is set here too, but the all entry is added only to a list that has camps.
  EXPECT_TRUE(camps->dataModel.empty());
  EXPECT_EQ(camps->FeedBackResult, Value(""));

  // A quiet start shows no overlay even with a view.
  camps = NetRestDoBaseModel::create<NetChooseGameCampModel>();
  camps->view = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  camps->getDataWithParaInfo(camps->getGameCampParaInfo("107"), [] {}, [] {});
  // Checked directly after the start, before the test waits for anything, so an overlay put up for
  // the request would still be there.
  EXPECT_TRUE(camps->view->subviews().empty());
  // The test's earlier requests for games 107 and 101 make two, so the third arrival is this one.
  // Waiting for it keeps the request from being still under way when the test ends.
  ASSERT_TRUE(runUntil([&] { return received("zamet.lm.game.Race.get").size() == 3; }));
}

TEST_F(CatalogueRequestsTest, CategoriesAndSubCategories) {
  auto categories = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
  auto outcome = run(categories, categories->getParaInfoWithGameID("106"));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(received("zamet.lm.new.bizcategorys.get").back(), Json({{"gm", "106"}}));
  ASSERT_TRUE(categories->cateArr.has_value());
  ASSERT_FALSE(categories->cateArr->empty());
  // A reference into the list that categories owns; it is used again for the second request, so
  // categories has to stay unchanged until then.
  const auto& first = categories->cateArr->front();
  EXPECT_TRUE(first->Id.isNumber());
  EXPECT_FALSE(first->Name.stringValue().empty());
  EXPECT_TRUE(first->BasicType.isNumber());

  auto subs = NetRestDoBaseModel::create<NetBizcategorySubCateModel>();
  // The Id goes from the first reply straight into the second request, where it must arrive with
  // the same JSON type and value.
  outcome = run(subs, subs->getParaInfoWithCate(first->Id));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(received("zamet.lm.new.bizcategorytype.get").back(), Json({{"BizCate", first->Id.json()}}));
  ASSERT_TRUE(subs->subCateArr.has_value());
  // The second request names only the category, yet what comes back belongs to game 106, for which
  // the category was fetched.
  for (const auto& sub : *subs->subCateArr) EXPECT_EQ(sub->GameId.intValue(), 106);
}

TEST_F(CatalogueRequestsTest, CategoryRepliesWithoutAListLeaveTheListNone) {
  struct Case {
    const char* name;
    Json reply;
    int status;
    bool success;
  };
  // The refused case carries a well-formed list together with status 7, which shows that the
  // status decides: the list is not read. The other two succeed but bring no array.
  const Case cases[] = {
      {"null", nullptr, 0, true},
      {"a dictionary", Json::object(), 0, true},
      {"refused", Json::array({{{"Id", 1}}}), 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer("zamet.lm.new.bizcategorys.get", c.reply, c.status);
    answer("zamet.lm.new.bizcategorytype.get", c.reply, c.status);
    auto categories = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
    EXPECT_EQ(run(categories, categories->getParaInfoWithGameID("106"))->successes, c.success ? 1 : 0);
    EXPECT_FALSE(categories->cateArr.has_value());
    auto subs = NetRestDoBaseModel::create<NetBizcategorySubCateModel>();
    // The category number does not matter here, as the reply is scripted above.
    EXPECT_EQ(run(subs, subs->getParaInfoWithCate(11))->successes, c.success ? 1 : 0);
    EXPECT_FALSE(subs->subCateArr.has_value());
  }
  // An empty list is a list: no categories.
  answer("zamet.lm.new.bizcategorys.get", Json::array({{{"Id", 1}, {"Name", "装备"}}, 5}));
  auto categories = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
  run(categories, categories->getParaInfoWithGameID("106"));
  ASSERT_TRUE(categories->cateArr.has_value());
  // The reply has two elements, but 5 is no dictionary and is dropped, which leaves one category.
  EXPECT_EQ(categories->cateArr->size(), 1u);
}

}  // namespace
}  // namespace vorn::test
