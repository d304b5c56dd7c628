/*
 * Runs the favourites requests (create, list, delete) against a simulated marketplace and checks
 * both the JSON bodies sent and the records decoded from the replies. A list request keeps its
 * reply, and loadDataWithDataArr then turns it into CollectionModel objects, whose category
 * decides whether detailModel or listModel is filled. The fixture logs in before each test and
 * keeps the token for the list and delete requests. The last two tests send no request: footprints
 * go through DBManger, and one CollectionListCell is reused for a game and for offers.
 */
#include <memory>
#include <string>
#include <vector>

#include "support/MarketTest.h"
#include "foundation/StringMD5.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"
#include "storefront/CollectionListCell.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/NetCollectionDeleteModel.h"
#include "storefront/NetCollectionGetListModel.h"
#include "storefront/records/CollectionModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;
using Records = std::vector<std::shared_ptr<CollectionModel>>;

// The method names double as keys: received() finds the sent bodies under them and answer() sets a
// canned reply for them, so they must match what the request models send.
constexpr const char* kListMethod = "zamet.mobileservice.collection.infolist.get";
constexpr const char* kCreateMethod = "zamet.mobileservice.collection.create";
constexpr const char* kDeleteMethod = "zamet.mobileservice.collection.delete";
// Category 2 is left out: it occurs here only as a footprint, where it marks an offer, and is no
// offer favourite.
const std::vector<long long> kFavouriteCategories = {1, 3, 4, 5, 6, 7, 8};

// An offer's favourite content, as the goods detail builds it.
Json offerContent(const std::string& id, const std::string& title) {
  // The keys are not the field names of DataSearchModel. Decoding maps them, for example productid
  // to Id, proprice to Price and protype to BizofferBasicType, so a key changed here empties a
  // field there.
  return {{"productid", id}, {"proprice", "12.50"}, {"servertype", 5},     {"title", title},
          {"areaserver", "九霄云梦录/电信一区/紫霞"}, {"gm", "106"}, {"ga", "10601"}, {"gs", "1060101"},
          {"sigh", "2;8;"},  {"protype", 1}};
}

// These keys match the fields of DataGameListModel, so the same object serves as favourite
// content, as a footprint and as direct input for the row test.
Json gameContent() {
  return {{"gm", "106"}, {"gameName", "九霄云梦录"}, {"ga", "10601"}, {"areaName", "电信一区"},
          {"gs", "1060101"}, {"serverName", "紫霞"}, {"ts", 2}, {"basictype", 1}};
}

// Holds one logged-in user, 10001, known to both sides: the marketplace issues the token and
// NetCenter caches it. Tests that need a second user write the id 10002 themselves.
class FavouriteRecordsTest : public MarketTest {
 protected:
  // The base set-up must come first because it provides the marketplace that issues the token. The
  // token is then cached in NetCenter, which create() relies on, as it passes neither token nor
  // user.
  void SetUp() override {
    MarketTest::SetUp();
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, "buyer01", "10001");
    runPending();
  }

  // Returns the request after either callback, so a refusal ends the wait just as a success does.
  // Callers tell the two apart by the code and message left on the request.
  std::shared_ptr<NetCollectionCreatInfoModel> create(const Json& record, std::optional<long long> category) {
    auto request = NetRestDoBaseModel::create<NetCollectionCreatInfoModel>();
    bool done = false;
    request->getDataWithParaInfo(Value(record), category, [&] { done = true; }, [&] { done = true; });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return request;
  }

  // Fetches one page. A first page is asked for with search type 1 and an empty cursor, the next
  // with type 2 and the signtime of the page before. Exactly one success is expected, and a
  // refusal code inside the reply still counts as one; a failing Status does not, so such a case
  // cannot use this helper.
  std::shared_ptr<NetCollectionGetListModel> list(long long searchType, const std::string& cursor, long long ps) {
    auto request = NetRestDoBaseModel::create<NetCollectionGetListModel>();
    request->pamaToken = token;
    auto outcome =
        run(request, NetCollectionGetListModel::getPamaInfoWithUId("10001", searchType, kFavouriteCategories, cursor, ps));
    EXPECT_EQ(outcome->successes, 1);
    return request;
  }

  std::string token;
};

// Three favourites and a page size of 2 give pages of two and one. The order of the create calls
// matters: 9002 was saved last, so it is records[0], then comes 9001, and the game falls on the
// second page.
TEST_F(FavouriteRecordsTest, FavouritesComeBackPageByPageDecodedByTheirCategory) {
  create(gameContent(), 1);
  create(offerContent("9001", "金币一万"), 8);
  create(offerContent("9002", "神兵"), 4);
  // Another user's favourite never shows.
  marketplace->withState([](sim::MarketplaceState& state) {
    // Written straight into the state, since create() can only save for the logged-in user. The
    // second page has room for two records but must bring one, so this row is shown to be filtered
    // and not merely cut off by the page size.
    state.collection("favourites").push_back(
        {{"Id", "77"}, {"UserID", "10002"}, {"CategoryId", 1}, {"Content", "{}"}, {"CreatedTime", 0}});
  });

  auto first = list(1, "", 2);
  Records records;
  first->loadDataWithDataArr(records);
  ASSERT_EQ(records.size(), 2u);
  // Newest first: the two offers.
  EXPECT_EQ(records[0]->CategoryId.intValue(), 4);
  // Category 4 is an offer, so only detailModel is set. The assertion guards the dereferences that
  // follow.
  ASSERT_TRUE(records[0]->detailModel);
  EXPECT_FALSE(records[0]->listModel);
  const auto& offer = *records[1]->detailModel;
  EXPECT_EQ(offer.Id.stringValue(), "9001");
  EXPECT_EQ(offer.Name.stringValue(), "金币一万");
  EXPECT_EQ(offer.Price.stringValue(), "12.50");
  EXPECT_EQ(offer.ServiceType.intValue(), 5);
  // The whole areaserver path lands in GameName; it is not split into game, area and server.
  EXPECT_EQ(offer.GameName.stringValue(), "九霄云梦录/电信一区/紫霞");
  EXPECT_EQ(offer.GameId.stringValue(), "106");
  EXPECT_EQ(offer.AreaId.stringValue(), "10601");
  EXPECT_EQ(offer.ServerId.stringValue(), "1060101");
  EXPECT_EQ(offer.BizofferBasicType.intValue(), 1);
  EXPECT_FALSE(records[0]->Id.stringValue().empty());
  EXPECT_EQ(records[0]->UID.stringValue(), "10001");

  // The next page continues after the cursor and appends.
  ASSERT_FALSE(first->signtime.stringValue().empty());
  auto second = list(2, first->signtime.stringValue(), 2);
  // The same vector is passed again: loading appends and does not clear, so two records become
  // three and the first page stays in place.
  second->loadDataWithDataArr(records);
  ASSERT_EQ(records.size(), 3u);
  ASSERT_TRUE(records[2]->listModel);
  EXPECT_FALSE(records[2]->detailModel);
  EXPECT_EQ(records[2]->listModel->gameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(records[2]->listModel->gs.stringValue(), "1060101");
  EXPECT_EQ(records[2]->listModel->basictype.intValue(), 1);

  const auto bodies = received(kListMethod);
  ASSERT_EQ(bodies.size(), 2u);
  // The whole body is compared, so an additional or missing parameter fails here. The first page
  // sends Signtime as an empty string instead of leaving it out.
  EXPECT_EQ(bodies[0], Json({{"UId", "10001"}, {"PS", 2}, {"SearchType", 1}, {"CategoryIds", kFavouriteCategories},
                             {"Signtime", ""}}));
  EXPECT_EQ(bodies[1]["SearchType"], 2);
  EXPECT_EQ(bodies[1]["Signtime"], first->signtime.stringValue());
}

// Bad Content costs a record its details but not its place in the list. Of the five entries only
// the plain string is dropped, because it is no object, which leaves four records.
TEST_F(FavouriteRecordsTest, ContentThatIsNoJsonObjectDecodesToAnEmptyModelAndIsStillListed) {
  answer(kListMethod, {{"code", 0},
                       {"message", ""},
                       {"Response",
                        {{"signtime", "5"},
                         {"list",
                          {{{"Id", "1"}, {"CategoryId", 8}, {"Content", "{not json"}},
                           {{"Id", "2"}, {"CategoryId", 3}, {"Content", 42}},
                           {{"Id", "3"}, {"CategoryId", "5"}, {"Content", "[1,2]"}},
                           "not a favourite",
                           {{"Id", "4"}}}}}}});
  auto request = list(1, "", 10);
  Records records;
  request->loadDataWithDataArr(records);
  ASSERT_EQ(records.size(), 4u);
  ASSERT_TRUE(records[0]->detailModel);
  // Category 8 still selects the offer model, though nothing could be read into it.
  EXPECT_TRUE(records[0]->detailModel->Id.isNilOrNull());
  // Entries 1 to 3 are a number as Content, an array as Content, and neither Content nor category.
  // They all get a listModel, which is therefore also the fallback for a missing category.
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(records[i]->listModel);
    EXPECT_TRUE(records[i]->listModel->gm.isNil());
  }
}

// A reply of an unexpected shape must yield an empty list and not a crash, at each level:
// BizResult, Response and list.
TEST_F(FavouriteRecordsTest, OddListRepliesYieldNoRecords) {
  const Json replies[] = {
      nullptr,                                                  // BizResult null
      {{"code", 1}, {"message", "用户信息不一致"}},              // a refusal
      {{"code", 0}, {"Response", "text"}},                      // Response no object
      {{"code", 0}, {"Response", {{"list", {{"k", 1}}}}}},      // list no array
      {{"code", 0}, {"Response", {{"signtime", nullptr}, {"list", nullptr}}}},
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    answer(kListMethod, reply);
    auto request = list(1, "", 10);
    Records records;
    request->loadDataWithDataArr(records);
    EXPECT_TRUE(records.empty());
  }
  // Another Status is a failure; the reply is read all the same and gives nothing.
  answer(kListMethod, {{"code", 0}, {"Response", {{"list", {{{"Id", "1"}, {"Content", "{}"}}}}}}}, 3);
  // Sent without list(), because that helper expects a success and Status 3 is a failure. Loading
  // afterwards must still add nothing, although the reply does hold a well-formed favourite.
  auto request = NetRestDoBaseModel::create<NetCollectionGetListModel>();
  EXPECT_EQ(run(request, Value(Json::object()))->failures, 1);
  Records records;
  request->loadDataWithDataArr(records);
  EXPECT_TRUE(records.empty());
}

TEST_F(FavouriteRecordsTest, CreateSendsTheRecordItsDigestAndTheUserAndReadsTheRefusal) {
  auto saved = create(gameContent(), 1);
  EXPECT_EQ(saved->code.intValue(), 0);
  // Name is the MD5 digest of exactly this text, so Content and digest have to come from the same
  // serialisation; another key order or spacing would change the digest.
  const std::string content = platform::jsonText(gameContent());
  auto bodies = received(kCreateMethod);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], Json({{"CategoryId", 1}, {"Content", content}, {"UID", "10001"}, {"Name", MD5Encryption(content)}}));

  // The same record again: refused with the marketplace's reason.
  auto again = create(gameContent(), 1);
  EXPECT_NE(again->code.intValue(), 0);
  EXPECT_EQ(again->message.stringValue(), "已在您的收藏夹中");

  // Without a category none is sent.
  create(gameContent(), std::nullopt);
  // The earlier vector is a snapshot, so it is read again. It now holds three bodies, as the
  // refused duplicate was sent too, and index 2 is the one without a category.
  bodies = received(kCreateMethod);
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_FALSE(bodies[2].contains("CategoryId"));

  // A refusal without a message: the record was a favourite already.
  answer(kCreateMethod, {{"code", 3}, {"message", ""}, {"Response", "x"}, {"isSuccess", false}});
  auto refused = create(gameContent(), 1);
  EXPECT_EQ(refused->code.intValue(), 3);
  // The empty message is passed on as it came; the request puts no text of its own in its place.
  EXPECT_EQ(refused->message.stringValue(), "");
  EXPECT_EQ(refused->Response.stringValue(), "x");
}

// Newest first again: records[0] is offer 9001, which gets deleted, and records[1] is the game,
// which must survive each later attempt.
TEST_F(FavouriteRecordsTest, DeleteRemovesOnlyTheUsersFavourite) {
  create(gameContent(), 1);
  create(offerContent("9001", "金币一万"), 8);
  Records records;
  list(1, "", 10)->loadDataWithDataArr(records);
  ASSERT_EQ(records.size(), 2u);

  auto request = NetRestDoBaseModel::create<NetCollectionDeleteModel>();
  request->pamaToken = token;
  const auto params = NetCollectionDeleteModel::getPamaInfoWithIdsArr({records[0]->Id}, "10001");
  // Ids is an array even for a single id, and the id keeps the JSON type it had in the list reply.
  EXPECT_EQ(params.json(), Json({{"Ids", {records[0]->Id.json()}}, {"UId", "10001"}}));
  EXPECT_EQ(run(request, params)->successes, 1);
  Records after;
  list(1, "", 10)->loadDataWithDataArr(after);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]->Id, records[1]->Id);

  // Gone already, or another user's id: refused, nothing changes.
  auto again = NetRestDoBaseModel::create<NetCollectionDeleteModel>();
  again->pamaToken = token;
  EXPECT_EQ(run(again, params)->failures, 1);
  auto foreign = NetRestDoBaseModel::create<NetCollectionDeleteModel>();
  foreign->pamaToken = token;
  // The id exists but belongs to 10001, while the body names 10002. The refusal shows that the id
  // alone is not enough to delete.
  EXPECT_EQ(run(foreign, NetCollectionDeleteModel::getPamaInfoWithIdsArr({records[1]->Id}, "10002"))->failures, 1);
  Records still;
  list(1, "", 10)->loadDataWithDataArr(still);
  EXPECT_EQ(still.size(), 1u);
}

TEST_F(FavouriteRecordsTest, FootprintRecordsReadBackWithTheirDateAndDecodeByCategory) {
  auto db = DBManger::shareDBManager();
  db->cacheZujiWith(Value(gameContent()), 1);
  db->cacheZujiWith(Value(Json{{"Id", "9001"}, {"Name", "金币一万"}, {"BizofferBasicType", 1}}), 2);
  Value stored;
  // The list is used right after this call without running pending work, so the callback has to be
  // called before the call returns.
  db->getZujiListWithSuccessCallBack([&](Value list) { stored = std::move(list); }, [] {});
  ASSERT_EQ(stored.count(), 2u);
  // The loop does not assume an order of the stored rows; it compares each one with its own
  // category.
  for (std::size_t i = 0; i < 2; ++i) {
    CollectionModel record;
    record.setValuesForKeysWithDictionary(stored[i]);
    ASSERT_TRUE(record.CreatDate);
    // Stored to the second.
    EXPECT_NEAR(record.CreatDate->seconds, platform::Date::now().seconds, 1.0);
    const bool gameLevel = CollectionModel::isGameLevelFootprint(record.CategoryId);
    EXPECT_EQ(gameLevel, record.CategoryId.intValue() == 1);
    EXPECT_TRUE(record.contentObject().isObject());
  }
  // The categories of the two readers.
  struct Case {
    Value category;
    bool gameLevelFootprint;
    bool offerFavourite;
  };
  // Footprints and favourites read categories differently: 1, 3, 5 and 7 are game level, and 4, 6
  // and 8 are offer favourites. 2 is neither, the text "5" counts like the number 5, and a missing
  // category is neither.
  const Case cases[] = {{1, true, false}, {2, false, false}, {3, true, false}, {4, false, true}, {"5", true, false},
                        {6, false, true}, {7, true, false}, {8, false, true},  {Value(), false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category.description());
    EXPECT_EQ(CollectionModel::isGameLevelFootprint(c.category), c.gameLevelFootprint);
    EXPECT_EQ(CollectionModel::isOfferFavourite(c.category), c.offerFavourite);
  }
}

// One cell takes three models in turn, so whatever a model sets or hides must be undone by the
// next. The price label shows this: hidden for the game, visible again for the offer.
TEST_F(FavouriteRecordsTest, RecordRowShowsAGameOrAnOffer) {
  auto cell = std::make_shared<CollectionListCell>();
  auto game = std::make_shared<DataGameListModel>();
  game->setValuesForKeysWithDictionary(gameContent());
  // The content has no camp, so it is set by hand to show that it joins area and server as the
  // third part.
  game->campName = "天道";
  cell->setListModel(game);
  EXPECT_EQ(cell->titleLabel.lock()->text(), "九霄云梦录");
  EXPECT_EQ(cell->gameInfoLabel.lock()->text(), "电信一区/紫霞/天道");
  EXPECT_TRUE(cell->priceLabel.lock()->isHidden());
  EXPECT_EQ(cell->basicTypeIcon.lock()->image()->name(), "BasicType_Money");

  // The same cell reused for an offer footprint, then for an offer favourite.
  auto offer = std::make_shared<DataSearchModel>();
  offer->setValuesForKeysWithDictionary(
      Json{{"Name", "神兵"}, {"Price", 12.5}, {"GameName", "九霄云梦录"}, {"ServerName", "紫霞"}, {"BizofferBasicType", 0}});
  cell->setDetailModel(offer);
  EXPECT_EQ(cell->titleLabel.lock()->text(), "神兵");
  // The offer has no AreaName, and the missing part is skipped without leaving a double slash.
  EXPECT_EQ(cell->gameInfoLabel.lock()->text(), "九霄云梦录/紫霞");
  EXPECT_FALSE(cell->priceLabel.lock()->isHidden());
  // This cell shows the price as it arrived: the number 12.5 stays "12.5" and the text "12.50"
  // below keeps its zero.
  EXPECT_EQ(cell->priceLabel.lock()->text(), "￥12.5");
  EXPECT_EQ(cell->basicTypeIcon.lock()->image()->name(), "BasicType_Equipment");
  DataSearchModel favourite;
  NetCollectionGetListModel::configSearchModel(favourite, Value(offerContent("9001", "金币一万")));
  cell->setDetailModel(std::make_shared<DataSearchModel>(favourite));
  EXPECT_EQ(cell->gameInfoLabel.lock()->text(), "九霄云梦录/电信一区/紫霞");
  EXPECT_EQ(cell->priceLabel.lock()->text(), "￥12.50");

  struct Case {
    Value kind;
    const char* icon;
  };
  // Kinds 0, 1 and 2 have icons of their own, also when given as text. Others, such as 5, 14 or a
  // missing kind, fall back to the last icon.
  const Case icons[] = {{0, "BasicType_Equipment"}, {1, "BasicType_Money"}, {"2", "BasicType_Account"},
                        {5, "BasicType_Other"},     {14, "BasicType_Other"}, {Value(), "BasicType_Other"}};
  for (const auto& c : icons) EXPECT_STREQ(CollectionListCell::iconNameOfBasicType(c.kind), c.icon) << c.kind.description();
}

}  // namespace
}  // namespace vorn::test
