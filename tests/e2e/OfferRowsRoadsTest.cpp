// The rows of every list of offers in the running app, reached as a user reaches them: the
// keyword search, the category tab's game list, the home page's goods chooser and its search
// result, and the goods list of a game. Each draws the goods list's own rows for the same offer,
// read from what the rows show.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunningAppTest.h"
#include "foundation/widgets/CommodityListBaseCell.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "platform/core/Text.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "search/records/DataSearchModel.h"
#include "sim/MarketplaceState.h"
#include "support/OfferRows.h"

namespace vorn::test {
namespace {

using Texts = std::map<std::string, std::string>;

// An offer's row as the list on the screen shows it.
struct ShownRow {
  std::string cell;  // its class
  double height = 0;
  Texts texts;
  TitleLines title;
};

class OfferRowsRoadsTest : public RunningAppTest {
 protected:
  void SetUp() override {
    RunningAppTest::SetUp();
    // The home page offers the goods list (商品列表2: the banner has the first) and the search
    // result of the offers' game beside the goods chooser, as a layout of the marketplace may.
    marketplace->withState([](sim::MarketplaceState& state) {
      addOffersOfEveryRow(state);
      nlohmann::json& entries = state.collection("homelayout")["BizResult"][1]["Element"];
      entries[1] = {{"Action", 133}, {"PicUrl", "index_entry_goods"}, {"GameId", "103"}, {"GameName", "斗笠江湖"}};
      entries[3] = {{"Action", 149}, {"PicUrl", "index_entry_goods"}, {"GameId", "103"}, {"GameName", "斗笠江湖"}};
    });
    launch();
    run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
  }

  // The rows of the list on the screen, by their offers' numbers.
  static std::map<std::string, ShownRow> shownRows() {
    std::map<std::string, ShownRow> rows;
    auto table = ui::Driver::findOnScreen<ui::TableView>("tableView");
    if (!table) return rows;
    for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
      const auto path = ui::IndexPath::indexPathForRow(row, 0);
      table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      table->layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<CommodityListBaseCell>(table->cellForRowAtIndexPath(path));
      if (!cell || !cell->model) continue;
      cell->layoutIfNeeded();
      ShownRow shown{cell->className(), table->rectForRowAtIndexPath(path).size.height, shownTexts(*cell), {}};
      for (const char* name : {"titleLabel", "titleView"}) {
        if (auto title = cell->contentView()->find<ui::View>(name)) shown.title = titleLines(*title);
      }
      rows[cell->model->Id.stringValue()] = shown;
    }
    return rows;
  }
};

// Every list of offers, from the home tab.
struct OfferListRoad {
  const char* what;
  const char* commands;  // from the home tab, to the list
  std::vector<const char*> offers;
  bool goodsList = false;
};
const OfferListRoad kOfferListRoads[] = {
    {"a keyword search", "tap searchBar; type searchTextField 试样; return", {kCampGoldOffer, kPictureEquipmentOffer, kGuaranteedAccountOffer}},
    {"the category tab's game list", "tab 分类; tap tableView/斗笠江湖; tap 塞北区; tap 雁门; tap 无相寺",
     {kCampGoldOffer, kPictureEquipmentOffer, kGuaranteedAccountOffer}},
    {"the home page's goods chooser (equipment)", "tap 选择商品; tap tableView/斗笠江湖; tap 全区", {kPictureEquipmentOffer}},
    {"the home page's search result", "tap 搜索结果", {kCampGoldOffer, kPictureEquipmentOffer, kGuaranteedAccountOffer}},
    {"the goods list of the game", "tap 商品列表2", {kCampGoldOffer, kPictureEquipmentOffer, kGuaranteedAccountOffer}, true},
};

TEST_F(OfferRowsRoadsTest, EveryListOfOffersShowsTheGoodsListsRowOfEachOffer) {
  // What each offer's row shows on every list; the search reply carries no retrieve-guarantee
  // sign, so only the goods list shows 找回包赔.
  const std::map<std::string, ShownRow> expected = {
      {kCampGoldOffer,
       {"CommodityListMoneyCell", 93,
        {{"titleLabel", "试样 10000两 游戏币"}, {"priceLabel", "￥123.45"}, {"singlePriceLabel", "1元=81.00两"},
         {"gameNameLabel", "斗笠江湖"}, {"gameInfoLabel", "塞北区/雁门/无相寺"}},
        {1, true}}},
      {kPictureEquipmentOffer,
       {"CommodityListEquipmentCell", 101,
        {{"titleView", std::string("[picture search_item] ") + kLongEquipmentTitle}, {"priceLabel", "￥728.99"},
         {"gameNameLabel", "斗笠江湖"}, {"gameInfoLabel", "塞北区/雁门/无相寺"}},
        {2, true}}},
      {kGuaranteedAccountOffer,
       {"CommodityListAccountIdCell", 100,
        {{"titleLabel", "试样 满级 剑客 资料齐全"}, {"priceLabel", "￥2529.00"},
         {"gameInfoLabel", "斗笠江湖/塞北区/雁门/无相寺"}, {"imagePromptLabel", "有图"}},
        {1, true}}},
  };
  for (const auto& road : kOfferListRoads) {
    SCOPED_TRACE(road.what);
    quit();  // each road from a new start on the home tab
    launch();
    run(road.commands);
    const auto shown = shownRows();
    ASSERT_FALSE(shown.empty()) << run("show");
    for (const char* offer : road.offers) {
      SCOPED_TRACE(offer);
      auto it = shown.find(offer);
      ASSERT_NE(it, shown.end()) << run("show");
      ShownRow want = expected.at(offer);
      if (road.goodsList && std::string(offer) == kGuaranteedAccountOffer) want.texts["accountPromptLabel"] = "找回包赔";
      EXPECT_EQ(it->second.cell, want.cell);
      EXPECT_EQ(it->second.height, want.height);
      EXPECT_EQ(it->second.texts, want.texts);
      EXPECT_EQ(it->second.title.lines, want.title.lines) << "the title's lines that show";
      EXPECT_TRUE(it->second.title.whole) << "the whole title shows";
    }
  }
}

// A title that one line holds only without the picture sign before it takes two lines beside the
// sign: its row shows both, with the "+15" at its end (or ends the line it cuts in "…"), on every
// list of offers at every phone width.
TEST_F(OfferRowsRoadsTest, ATitleThatFitsOneLineOnlyWithoutThePictureSignShowsItsEnd) {
  const std::string words = "碧落护腕青锋剑穗玄铁重甲流云战靴";
  const ui::Font font = ui::Font::systemFontOfSize(CommodityListBaseCell::kTitleFontSize);
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    // The longest such title that one line of the row's title holds without the sign.
    const double room = width - CommodityListBaseCell::kTitleMargins;
    std::string title;
    for (std::size_t n = 1; n <= platform::text::length(words); ++n) {
      const std::string longer = "试样 " + platform::text::substring(words, 0, n) + " +15";
      if (ui::TextMetrics::numberOfLines(longer, font, room) > 1) break;
      title = longer;
    }
    ASSERT_FALSE(title.empty());
    marketplace->withState([&](sim::MarketplaceState& state) { putTitledEquipmentOffer(state, title); });
    for (const auto& road : kOfferListRoads) {
      SCOPED_TRACE(road.what);
      quit();
      launch(width);
      run(road.commands);
      const auto shown = shownRows();
      auto it = shown.find(kTitledEquipmentOffer);
      ASSERT_NE(it, shown.end()) << run("show");
      EXPECT_EQ(it->second.cell, "CommodityListEquipmentCell");
      EXPECT_EQ(it->second.texts.at("titleView"), "[picture search_item] " + title);
      EXPECT_TRUE(it->second.title.whole || it->second.title.ellipsis)
          << "shows " << it->second.title.lines << " line(s) of \"" << title << "\" in a row of " << it->second.height
          << " points, its end cut off without \"…\"";
    }
  }
}

}  // namespace
}  // namespace vorn::test
