/*
 * Checks how a search reply becomes records and list rows. Hand-written JSON goes through
 * resultModelWithReply, which gives a facet model and a list of rows, or nothing at all. Single
 * offers also go straight through setValueWithSearchResultDictionary and cellConfigWithModel, so
 * that both ways can be compared. A row's height follows from the measured height of its title and
 * so from the width of the main screen; tests that need a certain width set it before they build
 * rows and reset it afterwards.
 */
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"
#include "platform/ui/Screen.h"
#include "search/SearchResultModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::DataSearchModel;
using vorn::SearchResultModel;

class SearchReplyTest : public vorn::test::AppTest {
 protected:
  // Status defaults to 0, the value with which a well-formed BizResult gives a result; with 3, or
  // without the key, the parser gives none.
  static Json reply(Json bizResult, Json status = 0) { return {{"Status", status}, {"BizResult", bizResult}}; }

  // Picture offer in trading mode 2. Each call builds a new object, so a test can overwrite or
  // erase keys without touching the next one.
  static Json offer() {
    return {{"OfferNo", "SO2016"},       {"Title", "九霄云梦录 极品战甲"}, {"HasImageIcon", 1},
            {"UnitPrice", 20000},        {"GameMoneyAmount", 1000},       {"UnitName", "金"},
            {"GameName", "九霄云梦录"},  {"GameAreaName", "一区"},        {"GameServerName", "紫霞"},
            {"GameRaceName", "天道"},    {"TradingType", 2},              {"GameRealId", 106},
            {"GameAreaRealId", "10601"}, {"GameServerRealId", "1060101"}, {"GameRaceRealId", "7"},
            {"SellerName", "not read"}};
  }
};

TEST_F(SearchReplyTest, OfferIsReadOntoTheRecord) {
  DataSearchModel model;
  model.setValueWithSearchResultDictionary(offer());
  EXPECT_EQ(model.Id.stringValue(), "SO2016");
  EXPECT_EQ(model.Name.stringValue(), "九霄云梦录 极品战甲");
  EXPECT_EQ(model.ImgIco.intValue(), 1);
  // Prices come in ten-thousandths of a yuan: 20000 / 10000 = 2.00. The exchange line then divides
  // the game money by that price, 1000 / 2.00 = 500.00, and puts the unit name after it.
  EXPECT_EQ(model.Price.stringValue(), "2.00");
  EXPECT_EQ(model.PriceDescribe.stringValue(), "1元=500.00金");
  EXPECT_EQ(model.GameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(model.AreaName.stringValue(), "一区");
  EXPECT_EQ(model.ServerName.stringValue(), "紫霞");
  EXPECT_EQ(model.RaceName.stringValue(), "天道");
  EXPECT_EQ(model.ServiceType.intValue(), 2);
  EXPECT_TRUE(model.GameId.isNumber());  // as the server sent it
  EXPECT_EQ(model.GameId.intValue(), 106);
  EXPECT_EQ(model.AreaId.stringValue(), "10601");
  EXPECT_EQ(model.ServerId.stringValue(), "1060101");
  EXPECT_EQ(model.RaceId.stringValue(), "7");
  // The offer does carry a UnitName, but it shows up in the PriceDescribe text; the record's own
  // field stays none.
  EXPECT_TRUE(model.UnitName.isNil());

  // Missing and null keys leave the fields none; missing prices read "0.00".
  DataSearchModel bare;
  bare.setValueWithSearchResultDictionary(Json{{"Title", nullptr}, {"OfferNo", "X1"}});
  EXPECT_TRUE(bare.Name.isNil());
  EXPECT_TRUE(bare.GameName.isNil());
  EXPECT_EQ(bare.Price.stringValue(), "0.00");
  EXPECT_TRUE(bare.PriceDescribe.isNil());
  // Not a dictionary: nothing happens.
  bare.setValueWithSearchResultDictionary(Json::array({1, 2}));
  // Still the Id from the call before: input of the wrong kind neither clears nor overwrites a
  // record that is already filled.
  EXPECT_EQ(bare.Id.stringValue(), "X1");
}

TEST_F(SearchReplyTest, PricesFromTheServersUnit) {
  // A null price means that the exact text is left open and must merely not be empty. A describe
  // of nullopt means no exchange line, which is not the same as an empty one.
  struct Case {
    Json offer;
    const char* price;
    std::optional<std::string> describe;
  };
  const Case cases[] = {
      {{{"UnitPrice", 0}, {"UnitOrginalPrice", 123456}}, "12.35", std::nullopt},
      // Half a fen, as two decimals of its binary fraction print it.
      {{{"UnitPrice", 10050}}, "1.00", std::nullopt},
      {{{"UnitPrice", 20000}, {"UnitOrginalPrice", 99999}}, "2.00", std::nullopt},
      {{{"UnitPrice", 20000}, {"GameMoneyAmount", 1000}, {"UnitName", "金"}}, "2.00", "1元=500.00金"},
      // The unit price cannot be used: ItemPrice stands in.
      {{{"UnitPrice", 0}, {"GameMoneyAmount", 1000}, {"ItemPrice", 30000}, {"UnitName", "万金"}}, "0.00", "1元=3.00万金"},
      {{{"UnitPrice", 0}, {"GameMoneyAmount", 1000}, {"ItemPrice", 0}}, "0.00", std::nullopt},
      // Without GameMoneyAmount no line at all, even with ItemPrice.
      {{{"UnitPrice", 20000}, {"ItemPrice", 30000}}, "2.00", std::nullopt},
      {{{"GameMoneyAmount", 1000}, {"ItemPrice", 30000}}, "0.00", std::nullopt},
      // Numbers sent as texts read the same; no unit name leaves the unit out.
      {{{"UnitPrice", "20000"}, {"GameMoneyAmount", "1000"}}, "2.00", "1元=500.00"},
      {Json::object(), "0.00", std::nullopt},
      {{{"UnitPrice", "abc"}, {"UnitOrginalPrice", nullptr}}, "0.00", std::nullopt},
      {{{"UnitPrice", 1e300}}, nullptr, std::nullopt},
      // A price beyond what an amount can be is no price: the original stands in, else none.
      {{{"UnitPrice", 9223372036854775799LL}, {"UnitOrginalPrice", 123456}}, "12.35", std::nullopt},
      {{{"UnitPrice", 0}, {"UnitOrginalPrice", 9223372036854775807LL}}, "0.00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer.dump());
    DataSearchModel model;
    // 1e300 takes the other branch: whatever is printed for it, the call has to return some text.
    if (c.price) EXPECT_EQ(model.PriceWithDict(c.offer), c.price);
    else EXPECT_FALSE(model.PriceWithDict(c.offer).empty());
    EXPECT_EQ(model.PriceDescribeWithDict(c.offer), c.describe);
  }
}

TEST_F(SearchReplyTest, FacetTermsSplitIntoIdAndName) {
  // Six entries: three texts with no, one or two bars, one entry without a term, one whose term is
  // a number, and one that is not an object.
  Json facet = {{"total", 64},
                {"missing", 0},
                {"other", 3},
                {"extra", "ignored"},
                {"terms", Json::array({{{"term", "106|九霄云梦录"}, {"count", 61}},
                                       {{"term", "DNR"}, {"count", 2}},
                                       {{"term", "107|a|风云"}, {"count", 1}},
                                       {{"count", 5}},
                                       {{"term", 108}, {"count", 1}},
                                       "not an object"})}};
  auto result = SearchResultModel::resultModelWithReply(reply({{"facet", facet}}));
  ASSERT_NE(result, nullptr);
  // The reply has no list key, so the optional itself is empty. A list that came with no rows
  // would be present and empty instead.
  EXPECT_FALSE(result->list.has_value());
  ASSERT_NE(result->facetModel, nullptr);
  EXPECT_EQ(result->facetModel->total.intValue(), 64);
  EXPECT_EQ(result->facetModel->missing.intValue(), 0);
  EXPECT_EQ(result->facetModel->other.intValue(), 3);
  const auto& terms = result->facetModel->terms;
  // Only the entry that is no object is dropped. Entries with a missing or numeric term stay, so
  // the indexes below match the order in the reply.
  ASSERT_EQ(terms.size(), 5u);
  EXPECT_EQ(terms[0]->Id.stringValue(), "106");
  EXPECT_EQ(terms[0]->Name.stringValue(), "九霄云梦录");
  EXPECT_EQ(terms[0]->count.intValue(), 61);
  EXPECT_EQ(terms[0]->term.stringValue(), "106|九霄云梦录");
  // Without a bar the whole text serves as both Id and Name.
  EXPECT_EQ(terms[1]->Id.stringValue(), "DNR");
  EXPECT_EQ(terms[1]->Name.stringValue(), "DNR");
  // Id is the part before the first bar and Name the part after the last, so the middle "a" of
  // "107|a|风云" appears in neither.
  EXPECT_EQ(terms[2]->Id.stringValue(), "107");
  EXPECT_EQ(terms[2]->Name.stringValue(), "风云");
  // A term without text gives neither.
  EXPECT_TRUE(terms[3]->Id.isNil());
  EXPECT_TRUE(terms[3]->Name.isNil());
  EXPECT_EQ(terms[3]->count.intValue(), 5);
  // The term 108 is a number, not a text, and is not converted, so it gives no Id.
  EXPECT_TRUE(terms[4]->Id.isNil());
}

TEST_F(SearchReplyTest, ReplyThatIsNoResultGivesNone) {
  // The first case holds a usable list, so its status 3 alone is what refuses it. The others have
  // the wrong kind of BizResult, no Status, or no object at the top at all.
  const Json cases[] = {
      reply({{"list", Json::array()}}, 3),
      reply(nullptr),
      reply(Json::array({offer()})),
      reply("text"),
      Json{{"BizResult", {{"list", Json::array()}}}},  // no Status
      Json::array(),
      Json("not json at all"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump());
    EXPECT_EQ(SearchResultModel::resultModelWithReply(c), nullptr);
  }
  // A nil Value, as opposed to a JSON null or a wrong type, also has to end in null.
  EXPECT_EQ(SearchResultModel::resultModelWithReply(Value()), nullptr);
}

TEST_F(SearchReplyTest, WrongPartsAreSkippedOnTheirOwn) {
  // A facet of the wrong type costs only the facet: the result still exists and its list is still
  // read.
  auto result = SearchResultModel::resultModelWithReply(reply({{"facet", Json::array()}, {"list", Json::array()}}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->facetModel, nullptr);
  ASSERT_TRUE(result->list.has_value());
  EXPECT_TRUE(result->list->empty());  // an empty page: the list shows its empty message

  // Terms of the wrong type leave an empty vector inside a facet model that is kept. In the list,
  // 7 and null are passed over, which leaves the two offers.
  result = SearchResultModel::resultModelWithReply(
      reply({{"facet", {{"total", 1}, {"terms", "no list"}}}, {"list", Json::array({offer(), 7, nullptr, offer()})}}));
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result->facetModel, nullptr);
  EXPECT_TRUE(result->facetModel->terms.empty());
  ASSERT_TRUE(result->list.has_value());
  EXPECT_EQ(result->list->size(), 2u);

  // An object under "list" is no list, so the optional stays empty rather than holding zero rows.
  result = SearchResultModel::resultModelWithReply(reply({{"facet", nullptr}, {"list", {{"a", 1}}}}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->facetModel, nullptr);
  EXPECT_FALSE(result->list.has_value());
}

TEST_F(SearchReplyTest, RowsByTradingModeAndPictures) {
  const std::string oneLine = "金币";
  const std::string longTitle = "九霄云梦录 极品战甲 全套强化十二 附带稀有坐骑与三件橙色饰品 可议价";
  // The room for a title: the screen's width less 16 and 117, the same 133 points that other tests
  // here subtract as one number.
  const double width = ui::Screen::mainScreen().bounds().width() - 16 - 117;
  // These two guard the table below. A measured height of up to 20 counts as one line and anything
  // above as two, so a change of font measuring fails here first.
  ASSERT_LE(vorn::HandleHelp::textHeightFromString(oneLine, width, 15), 20);
  ASSERT_GT(vorn::HandleHelp::textHeightFromString(longTitle, width, 15), 20);

  // title is a reference to one of the two local strings, which outlive the table.
  struct Case {
    const std::string& title;
    int tradingType;
    int picture;
    const char* cell;
    double height;
    long long titleHeight;
  };
  // Mode 5 gets the account cell whatever the picture says. In the other modes a picture chooses
  // the equipment cell and no picture the money cell. Only the equipment cell grows with its
  // title, from 81 to 101; the title height is 22 or 42 in every kind.
  const Case cases[] = {
      {oneLine, 5, 1, "CommodityListAccountIdCell", 100, 22},
      {longTitle, 5, 0, "CommodityListAccountIdCell", 100, 42},
      {oneLine, 1, 1, "CommodityListEquipmentCell", 81, 22},
      {longTitle, 2, 1, "CommodityListEquipmentCell", 101, 42},
      {oneLine, 1, 0, "CommodityListMoneyCell", 93, 22},
      {longTitle, 2, 0, "CommodityListMoneyCell", 93, 42},
  };
  Json list = Json::array();
  for (const auto& c : cases) {
    Json o = offer();
    o["Title"] = c.title;
    o["TradingType"] = c.tradingType;
    o["HasImageIcon"] = c.picture;
    list.push_back(o);
  }
  auto result = SearchResultModel::resultModelWithReply(reply({{"list", list}}));
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->list.has_value());
  // Must stop the test on a mismatch, because the loop below uses one index for both the rows and
  // the cases.
  ASSERT_EQ(result->list->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& row = (*result->list)[i];
    EXPECT_EQ(row->classNameOfCell, cases[i].cell);
    EXPECT_EQ(row->heightOfCell, cases[i].height);
    ASSERT_NE(row->model, nullptr);
    EXPECT_EQ(row->model->equipmentTitleH.intValue(), cases[i].titleHeight);
    EXPECT_EQ(row->model->Name.stringValue(), cases[i].title);
  }
}

// Rows are made for a whole reply at once but read their offer only when asked (a frame shows a
// few of thousands): what they then hand out is what reading every offer at once gave, even when
// the reply and the screen's width changed meanwhile.
TEST_F(SearchReplyTest, RowsReadTheirOfferWhenAskedAsItWasWhenTheReplyCame) {
  const std::string title = "九霄云梦录极品战甲全套强化";  // two lines at 320 points, one at 414
  Json list = Json::array();
  // Starts from the full offer, overwrites the given keys and then erases the removed ones. A null
  // in changes keeps the key with a null value, while removed takes the key away, so both forms of
  // absence can be built.
  auto add = [&](const Json& changes, std::initializer_list<const char*> removed = {}) {
    Json o = offer();
    o.update(changes);
    for (const char* key : removed) o.erase(key);
    list.push_back(o);
  };
  add({{"Title", title}});
  // Picture sign and mode sent as texts have to choose the same cell on both ways as numbers
  // would.
  add({{"Title", title}, {"HasImageIcon", "1"}, {"TradingType", "5"}});
  add({{"Title", "短"}, {"HasImageIcon", 0}, {"TradingType", 1}});
  add({{"Title", nullptr}, {"UnitPrice", nullptr}, {"UnitOrginalPrice", 31415}});
  add({{"Title", 12345678901234567}, {"HasImageIcon", true}});
  add(Json::object(), {"Title", "TradingType"});
  add({{"Title", "第一行\r\n第二行"}});

  // Has to come before the reply is parsed and the comparison rows are built, since both measure
  // titles at this width.
  ASSERT_TRUE(ui::Screen::mainScreen().setWidth(320));
  std::shared_ptr<SearchResultModel> result;
  {
    // The answered value dies at the end of this block, before a row has been read, so the rows
    // must themselves keep alive what they read later.
    const Value answered(reply({{"list", list}}));
    result = SearchResultModel::resultModelWithReply(answered);
  }
  ASSERT_TRUE(result && result->list);
  ASSERT_EQ(result->list->size(), list.size());
  // The yardstick: the same offers read at once, one by one, while the screen is still 320 points
  // wide.
  std::vector<std::shared_ptr<vorn::CommodityListCellConfig>> atOnce;
  for (const auto& o : list) {
    auto model = std::make_shared<DataSearchModel>();
    model->setValueWithSearchResultDictionary(Value(o));
    atOnce.push_back(SearchResultModel::cellConfigWithModel(model));
  }
  // From here on the width is no longer the one the reply was parsed at. A row that measured only
  // now could come out with another height.
  ui::Screen::mainScreen().reset();
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = (*result->list)[i];
    EXPECT_EQ(row->classNameOfCell, atOnce[i]->classNameOfCell);
    EXPECT_EQ(row->heightOfCell, atOnce[i]->heightOfCell);
    // Cell name and height were asked for just above, and the offer is still unread. The check has
    // to stand before the lines that use the model, as those make the row read it.
    EXPECT_FALSE(row->model.isRead());
    ASSERT_NE(row->model, nullptr);
    EXPECT_EQ(row->model->toDictionary(), atOnce[i]->model->toDictionary());
    EXPECT_EQ(row->model, row->model.get()) << "read once, then kept";
  }
  // Picture offer in mode 2 with a title of two lines at 320 points: 101 and 42. Measured at 414
  // points it would take one line and give 81 and 22.
  EXPECT_EQ((*result->list)[0]->heightOfCell, 101);
  EXPECT_EQ((*result->list)[0]->model->equipmentTitleH.intValue(), 42);
}

TEST_F(SearchReplyTest, TitleLinesFollowTheScreenWidth) {
  // Long enough for two lines at 320 points, one at 414.
  std::string title = "九霄云梦录极品战甲全套强化";
  DataSearchModel probe;
  ASSERT_GT(vorn::HandleHelp::textHeightFromString(title, 320 - 133, 15), 20);
  ASSERT_LE(vorn::HandleHelp::textHeightFromString(title, 414 - 133, 15), 20);
  // The title has 320 - 133 = 187 points in the first pass and 414 - 133 = 281 in the second. That
  // moves it from two lines to one and the row from 101 to 81.
  for (auto [width, rowHeight] : {std::pair{320.0, 101.0}, std::pair{414.0, 81.0}}) {
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    auto model = std::make_shared<DataSearchModel>();
    // Only title and picture sign are set. With no trading mode the record still gets the heights
    // of the picture row.
    model->Name = title;
    model->ImgIco = 1;
    EXPECT_EQ(SearchResultModel::cellConfigWithModel(model)->heightOfCell, rowHeight);
  }
  // The width was changed on the main screen itself, not on a copy, so it is put back.
  ui::Screen::mainScreen().reset();
  // No record gives no config instead of an empty row.
  EXPECT_EQ(SearchResultModel::cellConfigWithModel(nullptr), nullptr);
}

// An offer with pictures shows the picture sign before its title: a title that one line holds
// only without the sign gets the row of two lines, from the reply as from a record.
TEST_F(SearchReplyTest, TheTitleIsMeasuredWithThePictureSignBeforeIt) {
  // At 320 points the title's line is 187 points: this title takes 172.5, and 195 after the sign.
  const std::string title = "试样 碧落护腕青锋剑 +15";
  ASSERT_TRUE(ui::Screen::mainScreen().setWidth(320));
  ASSERT_LE(vorn::HandleHelp::textHeightFromString(title, 320 - 133, 15), 20);
  // Taking 22.5 points off the line has the same effect as putting the sign before the title: 187
  // - 22.5 = 164.5, too narrow for 172.5.
  ASSERT_GT(vorn::HandleHelp::textHeightFromString(title, 320 - 133 - 22.5, 15), 20);
  Json list = Json::array();
  // The text "1" must count as a picture just as the number does, or the sign would be left out of
  // the measuring.
  for (const Json& picture : {Json(1), Json("1"), Json(0)}) {
    Json o = offer();
    o.update({{"Title", title}, {"HasImageIcon", picture}, {"TradingType", 1}});
    list.push_back(o);
  }
  auto result = SearchResultModel::resultModelWithReply(Value(reply({{"list", list}})));
  ASSERT_TRUE(result && result->list);
  // Both picture offers get the two-line row of 101. The one without a picture gets the money
  // cell, whose height is 93 for any title.
  const double heights[] = {101, 101, 93};
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]["HasImageIcon"].dump());
    const auto& row = (*result->list)[i];
    EXPECT_EQ(row->heightOfCell, heights[i]);
    auto model = std::make_shared<DataSearchModel>();
    model->setValueWithSearchResultDictionary(Value(list[i]));
    EXPECT_EQ(SearchResultModel::cellConfigWithModel(model)->heightOfCell, heights[i]);
    // Without the sign the same title fits on one line, hence 22 for the last offer.
    EXPECT_EQ(model->equipmentTitleH.intValue(), i < 2 ? 42 : 22);
  }
  ui::Screen::mainScreen().reset();
}

}  // namespace
