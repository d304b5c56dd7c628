/*
 * Checks how the guarantee, consignment and account detail requests turn their replies into an
 * offer's record, and what that record writes into a favourite or a footprint. The first two tell
 * by isExistDetail whether an offer came, while the account request leaves commodityModel null
 * when none did. The reason is then found in FeedBackResult or, for an account, in ErrorMessage.
 * Replies come from the marketplace's own handlers, from answer() with just the result, or from
 * answerEnvelope() with everything around it too.
 */
#include <memory>
#include <string>

#include "support/MarketTest.h"
#include "platform/core/Json.h"
#include "storefront/detail/NetAccountDetailModel.h"
#include "storefront/detail/NetAssureDetailModel.h"
#include "storefront/detail/NetWaresDetailModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

constexpr const char* kGuarantee = "zamet.trade.db.bizoffer.get";
constexpr const char* kConsignment = "Zamet.trade.bizoffer.detail.get";
constexpr const char* kAccount = "zamet.trade.id.gooddetail.get";

class DetailRequestsTest : public MarketTest {
 protected:
  // Answers the method with this whole envelope in place of its handler.
  void answerEnvelope(const std::string& method, const Json& envelope) {
    // Needed by the cases that set Status or FeedBackResult, which stand beside BizResult and not
    // within it.
    sim::Fault fault;
    fault.body = platform::jsonText(envelope);
    marketplace->setFault(method, fault);
  }

  // expectSuccess is about the call and not about the offer. A reply with IsSucceed 0 still counts
  // as one success, so the caller has to look at commodityModel before using it.
  std::shared_ptr<NetAccountDetailModel> loadAccount(const std::string& offerId, bool expectSuccess = true) {
    auto request = NetRestDoBaseModel::create<NetAccountDetailModel>();
    auto outcome = run(request, request->getAccountDeatilWithBizId(offerId));
    EXPECT_EQ(outcome->successes, expectSuccess ? 1 : 0);
    return request;
  }
};

TEST_F(DetailRequestsTest, GuaranteeOfferArrivesWithNamedSignsAndPictures) {
  auto request = NetRestDoBaseModel::create<NetAssureDetailModel>();
  auto outcome = run(request, request->getDBParaInfoWithBiz("YX26010024"));
  ASSERT_EQ(outcome->successes, 1);
  EXPECT_EQ(received(kGuarantee).at(0), Json({{"BizOfferId", "YX26010024"}}));
  EXPECT_EQ(marketplace->requestLog().back().version, "1.0");

  ASSERT_TRUE(request->isExistDetail);
  const auto& model = *request->commodityModel;
  EXPECT_EQ(model.BizOfferId, "YX26010024");
  EXPECT_EQ(model.BasicType, 0);
  EXPECT_EQ(model.NotBuyStatus, 0);
  EXPECT_EQ(model.TransQty, "15.00");
  EXPECT_EQ(model.PostUserId, "20017");  // a number in the reply, a text in the record
  EXPECT_FALSE(model.ServiceType);      // the screen sets it
  ASSERT_EQ(model.Signs.size(), 3u);
  EXPECT_EQ(model.Signs[0]->Key, "担保交易");
  EXPECT_EQ(model.Signs[1]->Key, "无货赔付");
  EXPECT_EQ(model.Signs[2]->Key, "超时赔付");
  EXPECT_TRUE(model.Signs[0]->Value.has_value());
  ASSERT_EQ(model.TCImagePaths.size(), 3u);
  // Only the end of the address is looked for, so the check does not depend on where the
  // marketplace is served. A missing address reads as an empty text and fails here instead of
  // throwing.
  EXPECT_NE(model.TCImagePaths[0]->OriginalUrl.value_or("").find("/images/offer-1.png"), std::string::npos);
  EXPECT_NE(model.TCImagePaths[0]->ThumbnailUrl.value_or("").find("offer-1-small.png"), std::string::npos);
}

TEST_F(DetailRequestsTest, ConsignmentRequestNamesItsModeAndReadsTheReplyAsGuaranteeDoes) {
  auto request = NetRestDoBaseModel::create<NetWaresDetailModel>();
  auto outcome = run(request, request->getWaresDetailParaInfo("YX26010017", 2));
  ASSERT_EQ(outcome->successes, 1);
  EXPECT_EQ(received(kConsignment).at(0), Json({{"BizOfferId", "YX26010017"}, {"ServiceType", 2}}));
  // The version belongs to the request: 4.0 here, 1.0 for the guarantee offer. The last log entry
  // is this call's, as nothing was sent after it.
  EXPECT_EQ(marketplace->requestLog().back().version, "4.0");
  ASSERT_TRUE(request->isExistDetail);
  const auto& signs = request->commodityModel->Signs;
  ASSERT_EQ(signs.size(), 5u);
  EXPECT_EQ(signs[0]->Key, "寄售交易");
  // Type 5 has no name: the sign keeps none, whatever the server called it.
  EXPECT_EQ(signs[1]->Id, 5);
  EXPECT_FALSE(signs[1]->Key.has_value());
}

TEST_F(DetailRequestsTest, ServerNamesOfSignsGiveWayToTheAppsOwn) {
  // Type 3 has a name in the app and type 5 has none. The server's 别名 must vanish from both,
  // replaced in the first and simply dropped in the second.
  answer(kConsignment, {{"BizOfferId", "X1"}, {"Signs", {{{"Id", 3}, {"Key", "别名"}}, {{"Id", 5}, {"Key", "别名"}}}}});
  auto request = NetRestDoBaseModel::create<NetWaresDetailModel>();
  ASSERT_EQ(run(request, request->getWaresDetailParaInfo("X1", 2))->successes, 1);
  EXPECT_EQ(request->commodityModel->Signs.at(0)->Key, "担保交易");
  EXPECT_FALSE(request->commodityModel->Signs.at(1)->Key.has_value());
}

TEST_F(DetailRequestsTest, OfferRepliesWithoutAnOfferGiveTheirReason) {
  struct Case {
    const char* name;
    Json envelope;
    bool success;
    const char* reason;
  };
  // Status decides whether the call succeeds: 0 with a null BizResult is a success without an
  // offer, while 3 fails although a result came along. The app's own reason stands in when the
  // server's is missing or empty.
  const Case cases[] = {
      {"null, no reason", {{"Status", 0}, {"BizResult", nullptr}}, true, "详情获取失败"},
      {"null, empty reason", {{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", ""}}, true, "详情获取失败"},
      {"null, server reason", {{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", "已下架"}}, true, "已下架"},
      {"failed status", {{"Status", 3}, {"BizResult", {{"Title", "t"}}}}, false, "详情获取失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerEnvelope(kGuarantee, c.envelope);
    auto request = NetRestDoBaseModel::create<NetAssureDetailModel>();
    auto outcome = run(request, request->getDBParaInfoWithBiz("YX26010024"));
    EXPECT_EQ(outcome->successes, c.success ? 1 : 0);
    EXPECT_FALSE(request->isExistDetail);
    EXPECT_EQ(request->FeedBackResult.stringValue(), c.reason);
    // The record exists but stays blank. Even the title "t" that came with status 3 must not get
    // into it.
    ASSERT_TRUE(request->commodityModel);
    EXPECT_FALSE(request->commodityModel->Title.has_value());
  }
  // The real handler refuses an offer of another trading mode the same way.
  marketplace->clearFaults();
  auto request = NetRestDoBaseModel::create<NetWaresDetailModel>();
  ASSERT_EQ(run(request, request->getWaresDetailParaInfo("YX26010024", 2))->successes, 1);
  EXPECT_FALSE(request->isExistDetail);
  EXPECT_EQ(request->FeedBackResult.stringValue(), "商品不存在或已下架");
}

TEST_F(DetailRequestsTest, RecordFieldsKeepTheirKinds) {
  // The kinds are mixed on purpose: nulls, a text where a list of pictures belongs, and the key
  // "Unknown". None of them may stop the other fields from being read, and the two lists simply
  // come out empty.
  answer(kGuarantee, {{"Price", 12.5},
                      {"TransQty", 15},
                      {"PostUserId", nullptr},
                      {"GameId", "101"},
                      {"AreaId", "A0102"},
                      {"ServerId", 1060101},
                      {"QualifyType", 8},
                      {"Signs", nullptr},
                      {"TCImagePaths", "none"},
                      {"Unknown", 1}});
  auto request = NetRestDoBaseModel::create<NetAssureDetailModel>();
  ASSERT_EQ(run(request, request->getDBParaInfoWithBiz("X"))->successes, 1);
  const auto& model = *request->commodityModel;
  // An account offer with the same price would read "12.50", because that request formats it.
  EXPECT_EQ(model.Price, "12.5");  // as the reply gives it
  EXPECT_EQ(model.TransQty, "15");
  EXPECT_FALSE(model.PostUserId.has_value());
  // Ids are texts: a number in the reply is its decimal text, a text is kept whole.
  EXPECT_EQ(model.GameId, "101");
  EXPECT_EQ(model.AreaId, "A0102");
  EXPECT_EQ(model.ServerId, "1060101");
  EXPECT_EQ(model.QualifyType, 8.0);
  EXPECT_TRUE(model.Signs.empty());
  EXPECT_TRUE(model.TCImagePaths.empty());
}

TEST_F(DetailRequestsTest, AccountOfferTakesItsScreenshotGroupsInOrder) {
  auto request = loadAccount("YX26010003");
  EXPECT_EQ(received(kAccount).at(0), Json({{"BizOfferId", "YX26010003"}}));
  ASSERT_TRUE(request->commodityModel);
  const auto& model = *request->commodityModel;
  ASSERT_EQ(model.TCImagePaths.size(), 5u);
  // The groups are laid end to end in one list and each picture carries its group's name: two of
  // the first, then three of the second. Index 2 is therefore the first picture of the second
  // group.
  const char* groups[] = {"角色", "角色", "背包", "背包", "背包"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(model.TCImagePaths[i]->TypeName, groups[i]) << i;
  EXPECT_EQ(model.TCImagePaths[2]->Name, "offer-3");
  EXPECT_EQ(model.QualifyType, 8.0);
  EXPECT_EQ(model.TradeCount, 3);
  EXPECT_EQ(model.TransQty, "1");
  EXPECT_EQ(model.AreaId, "10102");
  EXPECT_EQ(model.Title, "45级 法师 首充号");
  ASSERT_EQ(model.Propertys.size(), 3u);
  EXPECT_EQ(model.Propertys[0]->Name, "等级");
  EXPECT_EQ(model.Propertys[0]->Value, 90.0);
  // The account's signs: named by the reply's "Id", no type of their own.
  ASSERT_EQ(model.Signs.size(), 2u);
  EXPECT_EQ(model.Signs[0]->Key, "找回包赔");
  EXPECT_EQ(model.Signs[0]->Value, "帐号被找回时全额赔付");
  EXPECT_FALSE(model.Signs[0]->Id.has_value());
  // The account reply sets neither of these two. Unless they are filled in afterwards, a favourite
  // made from the record has no servertype and no productid.
  EXPECT_FALSE(model.ServiceType.has_value());
  EXPECT_FALSE(model.BizOfferId.has_value());
}

TEST_F(DetailRequestsTest, AccountMappingOfPricesGradesAndMissingValues) {
  // Missing values do not all end alike: a null grade or QualifyType becomes 0, while an absent
  // sale count or seller id leaves its field without a value.
  answer(kAccount, {{"IsSucceed", 1},
                    {"Price", 12.5},
                    {"SellerGrade", nullptr},
                    {"QualifyType", nullptr},
                    {"TCImagePaths", {{{"OriginalUrl", "a"}}, {{"OriginalUrl", "b"}}}},
                    {"TCScreenshotShowInfos", nullptr},
                    {"Property", nullptr},
                    {"Signs", Json::array()}});
  auto request = loadAccount("X");
  ASSERT_TRUE(request->commodityModel);
  const auto& model = *request->commodityModel;
  EXPECT_EQ(model.Price, "12.50");
  EXPECT_EQ(model.CreditValue, 0);
  EXPECT_EQ(model.QualifyType, 0.0);
  EXPECT_FALSE(model.TransQty.has_value());
  EXPECT_FALSE(model.PostUserId.has_value());
  ASSERT_EQ(model.TCImagePaths.size(), 2u);  // no groups: the plain pictures
  EXPECT_EQ(model.TCImagePaths[1]->OriginalUrl, "b");
  EXPECT_FALSE(model.TCImagePaths[1]->TypeName.has_value());
  EXPECT_TRUE(model.Propertys.empty());
  EXPECT_TRUE(model.Signs.empty());

  // The grade is an object whose Value becomes the credit, SaleNum becomes TransQty as a text, and
  // a reply without a price gives "0.00" rather than no price.
  answer(kAccount, {{"IsSucceed", 1}, {"SellerGrade", {{"Value", 13}}}, {"PostUserId", 10002}, {"SaleNum", 4}});
  request = loadAccount("X");
  EXPECT_EQ(request->commodityModel->Price, "0.00");
  EXPECT_EQ(request->commodityModel->CreditValue, 13);
  EXPECT_EQ(request->commodityModel->PostUserId, "10002");
  EXPECT_EQ(request->commodityModel->TransQty, "4");
}

// The account offer's price text is the one its goods-list row shows: two decimals of the price
// as a double.
TEST_F(DetailRequestsTest, AnAccountPriceIsShownAsItsGoodsListRowShowsIt) {
  struct Case {
    Json price;
    const char* shown;
  };
  // A text that reads as a number is treated like one, so "1.23456" gives 1.23, and any other text
  // gives 0.00 as null does. 1.235 goes up to 1.24 because the double nearest to it lies slightly
  // above, where the one for 1.005 lies below.
  const Case cases[] = {
      {12.5, "12.50"},
      {"19.99", "19.99"},
      {0.29, "0.29"},
      // Half a fen as the double holds it: 1.00499…, 2.67499…, and 0.125 exactly (to the even fen).
      {1.005, "1.00"},
      {2.675, "2.67"},
      {0.125, "0.12"},
      {1.235, "1.24"},
      {1234567.89, "1234567.89"},
      {"99999999.99", "99999999.99"},
      {"1.23456", "1.23"},
      {"1.00499", "1.00"},
      {"abc", "0.00"},
      // Beyond what an amount can be (10^14 yuan): no price.
      {"1e15", "0.00"},
      {nullptr, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price.dump());
    // IsSucceed has to be 1, since with 0 there would be no record to read the price from.
    answer(kAccount, {{"IsSucceed", 1}, {"Price", c.price}});
    auto request = loadAccount("X");
    ASSERT_TRUE(request->commodityModel);
    EXPECT_EQ(request->commodityModel->Price, c.shown);
  }
}

TEST_F(DetailRequestsTest, AccountReplyWithoutAnOfferGivesItsReason) {
  struct Case {
    const char* name;
    Json envelope;
    const char* reason;
  };
  // The result's own ErrorMessage comes first, which is why the second case does not give "x".
  // FeedBackResult comes next, and the app's text is used when neither is there.
  const Case cases[] = {
      {"nothing", {{"Status", 0}, {"BizResult", {{"IsSucceed", 0}}}}, "商品详情获取失败"},
      {"server error message",
       {{"Status", 0}, {"BizResult", {{"IsSucceed", 0}, {"ErrorMessage", "商品已售出"}}}, {"FeedBackResult", "x"}},
       "商品已售出"},
      {"feedback only", {{"Status", 0}, {"BizResult", {{"IsSucceed", 0}}}, {"FeedBackResult", "请稍后"}}, "请稍后"},
      {"null result", {{"Status", 0}, {"BizResult", nullptr}}, "商品详情获取失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerEnvelope(kAccount, c.envelope);
    auto request = loadAccount("X");
    EXPECT_FALSE(request->commodityModel);
    EXPECT_EQ(request->ErrorMessage.stringValue(), c.reason);
  }
  marketplace->clearFaults();
  auto request = loadAccount("YX26010024");  // not an account offer
  EXPECT_FALSE(request->commodityModel);
  EXPECT_EQ(request->ErrorMessage.stringValue(), "商品不存在");
}

TEST_F(DetailRequestsTest, FavouriteAndFootprintContentsOfAnOffer) {
  DataCommodityDetailModel model;
  model.BizOfferId = "YX1";
  model.Price = "12.50";
  model.ServiceType = 2;
  model.Title = "标题";
  model.GameName = "游戏";
  model.ServerName = "服";
  model.GameId = "101";
  model.AreaId = "10101";
  model.BasicType = 0;
  // The ids are texts in the record but numbers in the content. Game and server name are joined by
  // a slash, and no gs is written because only the server's name is set, not its id.
  EXPECT_EQ(model.getDetailCollectionParaInfo().json(),
            Json({{"productid", "YX1"}, {"proprice", "12.50"}, {"servertype", 2}, {"title", "标题"},
                  {"areaserver", "游戏/服"}, {"gm", 101}, {"ga", 10101}, {"protype", 0}}));
  // A footprint names the same facts by other keys and leaves the game and area ids out.
  EXPECT_EQ(model.getDetailZuJiParaInfo().json(),
            Json({{"Id", "YX1"}, {"ServiceType", 2}, {"BizofferBasicType", 0}, {"Name", "标题"}, {"Price", "12.50"},
                  {"GameName", "游戏"}, {"ServerName", "服"}}));

  auto sign = [](std::optional<long long> id) {
    auto s = std::make_shared<DataSignsModel>();
    s->Id = id;
    s->Key = "k";
    return s;
  };
  model.Signs = {sign(3), sign(8)};
  // Each type is followed by a semicolon, the last one included.
  EXPECT_EQ(model.getDetailCollectionParaInfo()["sigh"].stringValue(), "3;8;");
  model.Signs = {sign(std::nullopt)};  // an account offer's signs have no type
  EXPECT_TRUE(model.getDetailCollectionParaInfo()["sigh"].isNil());
  // A field without a value gives no key at all, not a null, so an untouched record gives an empty
  // object.
  EXPECT_TRUE(DataCommodityDetailModel().getDetailCollectionParaInfo().json().empty());
}

TEST_F(DetailRequestsTest, AFavouritesIdsStayAsTheyWereAndAreNeverCut) {
  struct Case {
    const char* id;
    Json written;
  };
  // Numbers end at 9223372036854775807, the largest signed 64-bit value. One more would overflow,
  // so it stays a text. "0101" stays one as well, since as a number it would lose its leading
  // zero. An empty id is written as "", unlike an id never set, which gives no key.
  const Case cases[] = {
      // A plain whole number goes in as the number it always did: the content's digest is the
      // favourite's name on the server.
      {"101", 101},
      {"9223372036854775807", 9223372036854775807LL},
      // Anything else goes in whole, as its text.
      {"0101", "0101"},
      {"G101", "G101"},
      {"9223372036854775808", "9223372036854775808"},
      {"12.5", "12.5"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    DataCommodityDetailModel model;
    model.GameId = c.id;
    model.AreaId = c.id;
    model.ServerId = c.id;
    const Json content = model.getDetailCollectionParaInfo().json();
    EXPECT_EQ(content, Json({{"gm", c.written}, {"ga", c.written}, {"gs", c.written}}));
  }

  // An account offer's ids, read from its reply, reach the content the same way.
  answer(kAccount, {{"IsSucceed", 1}, {"GameId", 101}, {"GameAreaId", "A0102"}, {"GameServerId", "10102001"}});
  auto request = loadAccount("X");
  ASSERT_TRUE(request->commodityModel);
  // The price was not in the reply, so the "0.00" is the account request's own. "10102001" arrived
  // as a text and still becomes a number, while "A0102" cannot.
  EXPECT_EQ(request->commodityModel->getDetailCollectionParaInfo().json(),
            Json({{"proprice", "0.00"}, {"gm", 101}, {"ga", "A0102"}, {"gs", 10102001}}));
}

}  // namespace
}  // namespace vorn::test
