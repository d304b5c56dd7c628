/*
 * Tests the result list from its first page to its release, against a simulated marketplace. A
 * test opens the list by keyword or with a game's criteria, then pulls, taps rows or uses the bar
 * buttons, and compares the rows shown with the last request sent. Reloads after a changed filter
 * wait half a second on a clock the tests move by hand, so such a test advances the clock before
 * it settles. Others follow what a search leaves behind: history, footprints and favourites. A
 * test that opens a second list first dismisses the earlier one.
 */
#include <functional>
#include <map>

#include "ResultListTest.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "foundation/widgets/CommodityListBaseCell.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "platform/drive/Driver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "search/scenes/SearchScenes.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/CollectionMethods.h"
#include "sim/methods/SearchMethods.h"
#include "store/DBManger.h"
#include "support/OfferRows.h"
#include "support/SeededSearch.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;
using Strings = std::vector<std::string>;

class SearchDetailTest : public ResultListTest {
 protected:
  // What each row of a table shows, scrolling through it.
  static std::vector<std::map<std::string, std::string>> shownRows(ui::TableView& table) {
    std::vector<std::map<std::string, std::string>> rows;
    table.reloadData();
    for (long row = 0; row < table.numberOfRowsInSection(0); ++row) {
      const auto path = ui::IndexPath::indexPathForRow(row, 0);
      table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      auto cell = table.cellForRowAtIndexPath(path);
      rows.push_back(cell ? shownTexts(*cell) : std::map<std::string, std::string>());
    }
    return rows;
  }
  // A row's title: the label of a plain title, the attributed one of an equipment row's.
  static std::string title(const std::map<std::string, std::string>& row) {
    auto it = row.find("titleLabel");
    if (it == row.end()) it = row.find("titleView");
    return it == row.end() ? std::string() : it->second;
  }
  // Reads the stored footprints. The failure callback does nothing, so a failed read leaves the
  // result as null JSON.
  static Json zuji() {
    Json out;
    DBManger::shareDBManager()->getZujiListWithSuccessCallBack([&](const Value& list) { out = list.json(); }, [] {});
    return out;
  }
  static DBManger::SearchHistory history() {
    DBManger::SearchHistory out;
    DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { out = rows; });
    return out;
  }
  // Starts from the seeded game and server criteria. A null kind leaves their basic type
  // untouched; otherwise the text must be a number, since std::stoll throws on anything else.
  std::shared_ptr<SearchDataModel> gameCriteria(const char* kind) {
    auto criteria = seededServerCriteria();
    if (kind) criteria->setBasicType(Value(std::stoll(kind)));
    return criteria;
  }
};

TEST_F(SearchDetailTest, PagesOfFifteenLoadMoreAndEndWithTheEmptyText) {
  auto list = searchKeyword("极品");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dataArr.size(), 15u);
  // offset counts pages from 1, not rows: after 15 rows the next request says 2, not 16.
  EXPECT_EQ(lastSearch()["offset"], 1);
  EXPECT_EQ(lastSearch()["limit"], 15);
  EXPECT_EQ(lastSearch()["facetSize"], 30);
  EXPECT_FALSE(list->scrollTopButton.lock()->isHidden());
  // The rows read as the offers: title, price and place.
  const auto rows = shownRows(*table(*list));
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_NE(title(rows[0]).find("极品"), std::string::npos);
  // rfind with position 0 looks only at the start of the text, so this checks that the price
  // begins with the currency sign.
  EXPECT_EQ(rows[0].at("priceLabel").rfind("￥", 0), 0u);
  EXPECT_EQ(rows[0].at("gameInfoLabel").empty(), false);

  pullUp(*list);
  EXPECT_EQ(lastSearch()["offset"], 2);
  EXPECT_EQ(list->dataArr.size(), 30u);
  pullUp(*list);
  EXPECT_EQ(lastSearch()["offset"], 3);
  // The third page is short: 15 + 15 + 8 = 38. Reaching it gives no warning yet.
  EXPECT_EQ(list->dataArr.size(), 38u);
  EXPECT_EQ(warning(), "");
  // 38 shown: the next pull asks the page after the last one fetched, which is empty.
  pullUp(*list);
  EXPECT_EQ(lastSearch()["offset"], 4);
  EXPECT_EQ(list->dataArr.size(), 38u);
  EXPECT_EQ(warning(), "暂无相关商品信息");
  EXPECT_TRUE(list->scrollTopButton.lock()->isHidden());

  // A pull-down starts again from the first page.
  pullDown(*list);
  EXPECT_EQ(lastSearch()["offset"], 1);
  // The first page replaces the 38 rows; had it been appended, there would be 53.
  EXPECT_EQ(list->dataArr.size(), 15u);
}

// Each offer of the results is drawn by the goods list's row of its kind, loaded with its
// outlets from the nib the search's scenes register: a gold offer tells its camp, an offer with
// pictures its sign, a long title shows on two lines.
TEST_F(SearchDetailTest, TheResultsDrawTheGoodsListsRowsOfTheirOffers) {
  // The offers must be in the marketplace before the search is sent, as the list is filled from
  // that one reply.
  marketplace->withState([](sim::MarketplaceState& state) { addOffersOfEveryRow(state); });
  auto list = searchKeyword("试样");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->dataArr.size(), 3u);
  struct Case {
    const char* offer;
    const char* cell;
    double height;
    std::map<std::string, std::string> shows;
    std::size_t titleLines;
  };
  // The cases stand in the order of the rows. The unit price of the gold offer is its amount
  // divided by its price: 10000 / 123.45 gives 81.00 after rounding.
  const Case cases[] = {
      {kCampGoldOffer, "CommodityListMoneyCell", 93,
       {{"titleLabel", "试样 10000两 游戏币"}, {"priceLabel", "￥123.45"}, {"singlePriceLabel", "1元=81.00两"},
        {"gameNameLabel", "斗笠江湖"}, {"gameInfoLabel", "塞北区/雁门/无相寺"}},
       1},
      {kPictureEquipmentOffer, "CommodityListEquipmentCell", 101,
       {{"titleView", std::string("[picture search_item] ") + kLongEquipmentTitle}, {"priceLabel", "￥728.99"},
        {"gameNameLabel", "斗笠江湖"}, {"gameInfoLabel", "塞北区/雁门/无相寺"}},
       2},
      // The search reply carries no retrieve-guarantee sign: 找回包赔 stays hidden here.
      {kGuaranteedAccountOffer, "CommodityListAccountIdCell", 100,
       {{"titleLabel", "试样 满级 剑客 资料齐全"}, {"priceLabel", "￥2529.00"},
        {"gameInfoLabel", "斗笠江湖/塞北区/雁门/无相寺"}, {"imagePromptLabel", "有图"}},
       1},
  };
  auto rows = table(*list);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.offer);
    const auto path = ui::IndexPath::indexPathForRow(static_cast<long>(i), 0);
    auto cell = std::dynamic_pointer_cast<CommodityListBaseCell>(rows->cellForRowAtIndexPath(path));
    ASSERT_NE(cell, nullptr) << "a row of the goods list";
    // Lines can be counted only once the labels have their final widths, so the layout is forced
    // first.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->model->Id.stringValue(), c.offer);
    EXPECT_EQ(cell->className(), c.cell);
    EXPECT_EQ(rows->rectForRowAtIndexPath(path).size.height, c.height);
    EXPECT_EQ(shownTexts(*cell), c.shows);
    // Only the equipment row has a two-line title here, so the line count also picks which title
    // view to look for.
    auto title = cell->contentView()->find<ui::View>(c.titleLines == 2 ? "titleView" : "titleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(titleLines(*title).lines, c.titleLines);
    EXPECT_TRUE(titleLines(*title).whole);
  }
}

TEST_F(SearchDetailTest, AShortFirstPageIsAskedForAgainAndReplaced) {
  auto list = searchKeyword("九霄云梦录 材料");
  ASSERT_NE(list, nullptr);
  const std::size_t shown = list->dataArr.size();
  ASSERT_GT(shown, 0u);
  // The test needs a page that is neither empty nor full; the seeded offers decide this, so it is
  // asserted before the pull.
  ASSERT_LT(shown, 15u);
  const Strings first = offerIds(*list);
  pullUp(*list);
  // With fewer than 15 rows the pull asks for page 1 again instead of page 2. The same ids must
  // remain, since appending the page would show each offer twice.
  EXPECT_EQ(lastSearch()["offset"], 1);
  EXPECT_EQ(offerIds(*list), first);
}

TEST_F(SearchDetailTest, APullOfOneKindWhileTheOtherRunsOnlyEndsItself) {
  auto list = searchKeyword("极品");
  auto hold = holdNext(kSearchMethod);
  const std::size_t before = searches().size();
  table(*list)->refreshFooter()->beginRefreshing();
  // The footer's load has to be running before the header is pulled, otherwise the two pulls would
  // not overlap.
  ASSERT_TRUE(runUntil([&] { return list->isLoadMore; }));
  table(*list)->refreshHeader()->beginRefreshing();
  runPending();
  // The header stops at once, without a request of its own, and the running load keeps its flag.
  EXPECT_FALSE(table(*list)->refreshHeader()->isRefreshing());
  EXPECT_TRUE(list->isLoadMore);
  ASSERT_TRUE(held(hold));
  hold.release();
  settle();
  // Two pulls, one request: the second page still arrives and makes 15 + 15 = 30 rows.
  EXPECT_EQ(searches().size(), before + 1);
  EXPECT_EQ(list->dataArr.size(), 30u);
}

TEST_F(SearchDetailTest, ConfirmedFiltersCancelTheLoadAndReloadHalfASecondLater) {
  auto list = searchKeyword("极品");
  auto hold = holdNext(kSearchMethod);
  const std::size_t before = searches().size();
  table(*list)->refreshFooter()->beginRefreshing();
  // The request must have reached the marketplace before it is cancelled, so that an answer really
  // comes back for a load nobody waits for.
  ASSERT_TRUE(held(hold));
  list->searchModel->lowPrice = "50";
  // Cancels the running load at once, but only schedules the new one. The flag is therefore down
  // before the held answer is released.
  list->tableViewBeginRefreshing();
  EXPECT_FALSE(list->isLoadMore);
  hold.release();  // the cancelled page's answer comes now
  settle();
  EXPECT_EQ(list->dataArr.size(), 15u) << "the cancelled page never arrives";
  // 0.49 and then 0.02 seconds step across the half-second delay: nothing is sent at 0.49, and the
  // reload goes out by 0.51.
  clock().advance(0.49);
  runPending();
  EXPECT_EQ(searches().size(), before + 1) << "only the cancelled request so far";
  clock().advance(0.02);
  settle();
  ASSERT_EQ(searches().size(), before + 2);
  EXPECT_EQ(lastSearch()["offset"], 1);
  // The low price of 50 appears in the query as 500000, so the amount is sent multiplied by 10000.
  EXPECT_EQ(lastSearch()["lstQuery"].dump().find("500000") != std::string::npos, true);
}

TEST_F(SearchDetailTest, OffersOfOtherTradingModesAreRefusedAndOthersOpenTheirDetail) {
  // The marketplace is told to ignore the trading mode filter, so that an offer with ServiceType 3
  // can reach the list and be refused on the tap.
  marketplace->withState([](sim::MarketplaceState& state) { sim::search::setTradingModeFilterIgnored(state, true); });
  auto list = searchKeyword("代练");
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->dataArr.empty());
  EXPECT_EQ(list->dataArr[0]->model->ServiceType.intValue(), 3);
  ASSERT_TRUE(table(*list)->tapRow(ui::IndexPath::indexPathForRow(0, 0)));
  runPending();
  EXPECT_EQ(warning(), "暂不支持该物品交易");
  // The refusal is only a warning; no detail page may be pushed.
  EXPECT_EQ(top(), list);

  // A new keyword in the list's own field, then an offer the app can trade.
  auto field = list->searchTextField.lock();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "代练");
  clock().advance(5);  // the warning bar over the field goes first
  runPending();
  auto cleared = ui::Driver::clear("searchTextField", finger());
  ASSERT_TRUE(cleared) << cleared.error;
  auto typed = ui::Driver::type("searchTextField", "极品", finger());
  ASSERT_TRUE(typed) << typed.error;
  auto pressed = ui::Driver::pressReturn("searchTextField", finger());
  ASSERT_TRUE(pressed) << pressed.error;
  settle();
  EXPECT_EQ(leafValues(lastSearch(), "keyword"), (Strings{"极品"}));
  ASSERT_FALSE(list->dataArr.empty());
  const auto offer = list->dataArr[0]->model;
  // This confirms that the row about to be tapped has one of the service types 1, 2 or 5, so that
  // the tap can open a detail.
  ASSERT_TRUE(offer->ServiceType.intValue() == 1 || offer->ServiceType.intValue() == 2 ||
              offer->ServiceType.intValue() == 5);
  ASSERT_TRUE(table(*list)->tapRow(ui::IndexPath::indexPathForRow(0, 0)));
  runPending();
  auto detail = std::dynamic_pointer_cast<CommodityDetailScreen>(top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(top()->className(), "CommodityDetailViewController");
  // The detail works on the model the row already holds.
  EXPECT_EQ(detail->detailModel, offer);
}

TEST_F(SearchDetailTest, AKeywordSearchIsRememberedAndAGameBrowseLeavesAFootprint) {
  searchKeyword("极品");
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0]->keyword.stringValue(), "极品");
  EXPECT_TRUE(zuji().empty());
  // The first search has to be closed because openList opens the keyword screen anew.
  home->dismissViewControllerAnimated(false);
  runPending();

  auto criteria = gameCriteria("1");
  // With isSearch false the visit is a browse: it adds a footprint and leaves the history at its
  // one entry.
  auto browse = openList(criteria, false);
  EXPECT_FALSE(browse->dataArr.empty());
  EXPECT_EQ(history().size(), 1u);
  const Json footprints = zuji();
  ASSERT_EQ(footprints.size(), 1u);
  EXPECT_EQ(Value(footprints[0]["CategoryId"]).intValue(), 1);
  // Content is JSON text inside a JSON string, so it needs a parse of its own before its members
  // can be read.
  const auto content = platform::parseJson(footprints[0]["Content"].get<std::string>());
  ASSERT_TRUE(content);
  EXPECT_EQ((*content)["gm"], "106");
  EXPECT_EQ((*content)["gs"], "1060101");
}

TEST_F(SearchDetailTest, WhatIsRememberedIsTheSearchThatWasAnswered) {
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->setKeyword("极品");
  criteria->setBasicType(14);
  // The list is put together by hand here because openList settles before it returns, which would
  // be too late to hook the first reload.
  openSearch();
  auto list = ui::Storyboard::storyboardWithName("Search")->instantiate<SearchDetailViewController>(
      "SearchDetailViewController");
  list->setSearchModel(criteria);
  list->setIsSearch(true);
  flow()->pushViewController(list, false);
  // When the reply has been shown, the filter panel changes the criteria before the store step
  // had its turn.
  auto shown = table(*list);
  ASSERT_NE(shown, nullptr);
  bool changed = false;
  // The table's own handler is copied before it is overwritten, and the new one calls it first, so
  // the list still reacts to the reload as usual.
  auto reloaded = shown->refreshHandle;
  shown->refreshHandle = [&, reloaded] {
    if (reloaded) reloaded();
    // Reloads without rows are passed over, and the criteria change only once, right after the
    // first rows are shown.
    if (list->dataArr.empty() || changed) return;
    changed = true;
    criteria->setKeyword("别的");
    criteria->GameName = "九霄云梦录";
  };
  settle();
  ASSERT_TRUE(changed);
  ASSERT_EQ(history().size(), 1u);
  // The history must hold a copy taken from the answered search; reading the shared criteria at
  // store time would save 别的 instead.
  EXPECT_EQ(history()[0]->keyword.stringValue(), "极品");
  EXPECT_TRUE(history()[0]->GameName.isNilOrNull() || history()[0]->GameName.stringValue().empty());
}

TEST_F(SearchDetailTest, TheFavouriteOfAGameIsOfferedOnlyWhenItCanBeKept) {
  // Not logged in, or without a server, or for all kinds: no favourite button.
  auto list = openList(gameCriteria("2"), true);
  // These criteria are good enough for a favourite, as the end of the test shows; here only the
  // login is missing.
  EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
  home->dismissViewControllerAnimated(false);
  runPending();
  logIn();
  for (auto criteria : {gameCriteria("14"), gameCriteria(nullptr)}) {
    list = openList(criteria, true);
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  auto noServer = gameCriteria("2");
  // Only the server is taken away, so a missing button can have no other cause.
  noServer->GameServerId = "";
  list = openList(noServer, true);
  EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
  home->dismissViewControllerAnimated(false);
  runPending();

  list = openList(gameCriteria("2"), true);
  auto item = list->navigationItem()->rightBarButtonItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->image()->name(), "CollectionButton_Normal");
  ASSERT_TRUE(item->tap());
  settle();
  EXPECT_EQ(warning(), "收藏成功");
  EXPECT_EQ(item->image()->name(), "CollectionButton_Seleted");
  // The button is disabled after the success, which prevents a second post for the same game.
  EXPECT_FALSE(item->isEnabled());
  const Json sent = received(kFavouriteMethod).back();
  EXPECT_EQ(sent["CategoryId"], 5);
  EXPECT_EQ(sent["UID"], "10001");
  const auto content = platform::parseJson(sent["Content"].get<std::string>());
  EXPECT_EQ((*content)["gm"], "106");
  EXPECT_EQ((*content)["basictype"], 2);
}

// Any answer marks the game kept: the button turns selected and takes no second tap, and the bar
// tells the server's reason or, without one, that the game was kept already. A failed request
// leaves the button as it was.
TEST_F(SearchDetailTest, AnyFavouriteAnswerShowsTheGameKept) {
  logIn();
  // This first save leaves the game kept in the marketplace, so the first case below needs no
  // preparation to be told that it is kept already.
  auto list = openList(gameCriteria("0"), true);
  auto item = list->navigationItem()->rightBarButtonItem();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->tap());
  settle();
  EXPECT_EQ(warning(), "收藏成功");
  // The category follows the kind: kind 0 is posted as 3, while kind 2 goes out as 5 in the test
  // before.
  EXPECT_EQ(received(kFavouriteMethod).back()["CategoryId"], 3);
  dismissWarning();

  struct Case {
    const char* what;
    // Prepares the marketplace's next answer; it runs after the list has opened and before the
    // tap.
    std::function<void()> answer;
    const char* note;
  };
  const Case cases[] = {
      {"kept already, with the reason", [] {}, "已在您的收藏夹中"},
      {"kept already, without a reason",
       [this] {
         marketplace->withState(
             [](sim::MarketplaceState& state) { sim::collection::setKeptAnswer(state, sim::collection::KeptAnswer::kUnnamed); });
       },
       "您已收藏过了"},
      {"refused for another reason", [this] { answer(kFavouriteMethod, {{"code", 9}, {"message", "收藏夹已满"}}); }, "收藏夹已满"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    home->dismissViewControllerAnimated(false);
    runPending();
    list = openList(gameCriteria("0"), true);
    item = list->navigationItem()->rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    // A newly opened list shows the button unselected although the game was kept earlier; only an
    // answer to a tap changes it.
    ASSERT_EQ(item->image()->name(), "CollectionButton_Normal");
    c.answer();
    ASSERT_TRUE(item->tap());
    settle();
    EXPECT_EQ(warning(), c.note);
    EXPECT_EQ(item->image()->name(), "CollectionButton_Seleted");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->tap()) << "no second post";
    // The warning and the faults are cleared so that the next case reads its own note and meets
    // only the answer it sets.
    dismissWarning();
    marketplace->clearFaults();
  }

  // A request that fails gets no answer: the button stays to be tried again.
  home->dismissViewControllerAnimated(false);
  runPending();
  list = openList(gameCriteria("0"), true);
  item = list->navigationItem()->rightBarButtonItem();
  sim::Fault refused;
  refused.status = 3;
  marketplace->setFault(kFavouriteMethod, refused);
  ASSERT_TRUE(item->tap());
  settle();
  // The wording of the failure is left open; what counts is that the user is told something and
  // can tap again.
  EXPECT_NE(warning(), "");
  EXPECT_EQ(item->image()->name(), "CollectionButton_Normal");
  EXPECT_TRUE(item->isEnabled());
}

TEST_F(SearchDetailTest, TheChooserPageNarrowsTheListToAGameAreaAndServer) {
  auto list = searchKeyword("极品");
  auto panel = list->searchOrderView.lock();
  ASSERT_NE(panel, nullptr);
  auto& chooser = *panel->view2;
  // The facet's games fill the chooser's game level.
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kGameLevel);
  EXPECT_FALSE(shownNames(chooser).empty());
  EXPECT_TRUE(chooser.searchBar.lock()->isHidden());
  EXPECT_TRUE(chooser.cateBtn.lock()->isHidden());

  tapOrderButton(*list, 0);
  EXPECT_TRUE(list->orderBtn0.lock()->isSelected());
  // Area and server tabs need a game, then an area.
  tapTab(chooser, 3);
  EXPECT_EQ(warning(), "请选择游戏");
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kGameLevel);
  // The warning is dismissed so that the next one read comes from the area tab and is not this one
  // left over.
  dismissWarning();

  // Counted before the first choice, because choosing the game already schedules a reload.
  const std::size_t before = searches().size();
  tapEntry(chooser, "九霄云梦录");
  // The game is written into the criteria at once and the list reloads half a second later.
  EXPECT_EQ(list->searchModel->GameId.stringValue(), "106");
  EXPECT_TRUE(list->searchModel->keyword.isNilOrNull()) << "a chosen game replaces the keyword";
  EXPECT_EQ(list->searchModel->BasicType.intValue(), 14);
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kAreaLevel);
  tapTab(chooser, 4);
  EXPECT_EQ(warning(), "请选择大区");
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kAreaLevel);
  tapEntry(chooser, "网通一区");
  // The server is the last level, so this tap completes the choice; game and area only moved the
  // chooser one level on.
  tapEntry(chooser, "太和殿");
  // Done: the panel closes and the list reloads with the choice.
  EXPECT_FALSE(list->orderBtn0.lock()->isSelected());
  clock().advance(0.5);
  settle();
  ASSERT_GT(searches().size(), before);
  const Json body = lastSearch();
  EXPECT_EQ(leafValues(body, "gamerealid"), (Strings{"106"}));
  // Each id extends the one above it: game 106, area 10603, server 1060302. All three must go out
  // together.
  EXPECT_EQ(leafValues(body, "gamearearealid"), (Strings{"10603"}));
  EXPECT_EQ(leafValues(body, "gameserverrealid"), (Strings{"1060302"}));
  EXPECT_TRUE(leafValues(body, "keyword").empty());
  // With a game chosen no facets are asked for, where the plain keyword search asks for 30.
  EXPECT_EQ(body["facetSize"], 0);
  EXPECT_EQ(body["offset"], 1);
  for (const auto& row : list->dataArr) EXPECT_EQ(row->model->ServerName.stringValue(), "太和殿");
}

TEST_F(SearchDetailTest, TheSortPageReordersTheList) {
  auto list = searchKeyword("极品");
  tapOrderButton(*list, 1);
  auto panel = list->searchOrderView.lock();
  auto sortTable = panel->view1->tableView.lock();
  ASSERT_NE(sortTable, nullptr);
  const Strings options = rowTexts(*sortTable);
  // The option is found by its text and its row computed from the position, so the test does not
  // depend on the order of the options.
  const auto ascending = std::find(options.begin(), options.end(), "价格从低到高");
  ASSERT_NE(ascending, options.end());
  ASSERT_TRUE(sortTable->tapRow(ui::IndexPath::indexPathForRow(static_cast<long>(ascending - options.begin()), 0)));
  runPending();
  clock().advance(0.5);
  settle();
  EXPECT_EQ(list->orderTitle1.lock()->text(), "价格从低到高");
  // The whole list is compared, so the chosen order must be the only sort term sent.
  EXPECT_EQ(lastSearch()["sortTermList"], Json::array({{{"id", 0}, {"name", "unitprice"}, {"value", "asc"}}}));
  double previous = 0;
  for (const auto& row : list->dataArr) {
    const double price = std::stod(row->model->Price.stringValue());
    // Equal prices may stand side by side; only a drop from one row to the next is wrong.
    EXPECT_GE(price, previous);
    previous = price;
  }
}

TEST_F(SearchDetailTest, TheListGoesWhenItIsClosed) {
  std::weak_ptr<SearchDetailViewController> weak;
  std::weak_ptr<SearchOrderView> panel;
  {
    // The strong reference lives only in this block. Held any longer, it would keep the list alive
    // and both weak pointers valid.
    auto list = searchKeyword("极品");
    weak = list;
    panel = list->searchOrderView;
    tapOrderButton(*list, 0);
    // Choosing a game schedules a reload, and the clock is not moved afterwards, so the list is
    // closed while that reload is still waiting. The waiting reload must not keep the list alive.
    tapEntry(*list->searchOrderView.lock()->view2, "九霄云梦录");
  }
  home->dismissViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(panel.expired());
}

}  // namespace
}  // namespace vorn::test
