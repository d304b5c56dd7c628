/*
 * Runs the goods list screen against the local marketplace: paging, reloads, filters, footprints,
 * opening an offer, favourites and warnings. A test opens the screen with a choice, which travels
 * through the screen's model into the request. It then acts through the table's refresh header and
 * footer or the screen's own methods, and compares the rows shown with the requests the
 * marketplace received. Replies can be fixed with answer or kept back with holdNext, and
 * clock().advance brings on timed steps, so a test decides whether a page load or a reload comes
 * first.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "session/NetCenter.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "search/scenes/SearchScenes.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "storefront/goodslist/CommodityListController.h"
#include "storefront/goodslist/GoodsListScenes.h"
#include "storefront/StorefrontScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

// Requests are looked up, answered and held by these method names.
constexpr const char* kGoodsMethod = "zamet.trade.bizoffer.get";
constexpr const char* kFavouriteMethod = "zamet.mobileservice.collection.create";

// An offer row as the goods-list reply gives it.
Json offerRow(int n, int kind = 1) {
  // The kind decides what a tap does: of those used in the tap test, 0 opens the detail and 5 is
  // refused.
  return {{"Id", "X" + std::to_string(n)}, {"Name", "offer " + std::to_string(n)}, {"Price", "1.00"},
          {"BizofferBasicType", kind}, {"ServiceType", 2}, {"GameName", "九霄云梦录"}};
}

// Numbers run on from first, so offerRows(7) gives X1 to X7, and pages made with ranges that don't
// overlap share no Id.
Json offerRows(int count, int first = 1, int kind = 1) {
  Json rows = Json::array();
  for (int n = first; n < first + count; ++n) rows.push_back(offerRow(n, kind));
  return rows;
}

class GoodsListScreenTest : public StorefrontScreenTest {
 protected:
  // The scenes have to be registered before open, which asks for the list by its storyboard and
  // scene names.
  void SetUp() override {
    StorefrontScreenTest::SetUp();
    registerGoodsListScenes();
    registerSearchScenes();
    registerStandInScenes();
  }

  // The goods list of a game choice, opened as the home actions open it, first page arrived.
  std::shared_ptr<CommodityListController> open(const Json& choice) {
    // The choice is set on the model by key, and the screen gets the model in present's callback,
    // so that the very first request is already built from it.
    auto model = std::make_shared<DataGameListModel>();
    model->setValuesForKeysWithDictionary(choice);
    return present<CommodityListController>("Main", "CommodityListController",
                                            [&](CommodityListController& screen) { screen.model = model; });
  }
  // In the order received: the size shows whether a request went out at all, and back() is the
  // latest one.
  std::vector<Json> pages() const { return received(kGoodsMethod); }
  // Keeps the order of the rows, so comparing two results checks the sorting as well as the
  // content.
  static std::vector<std::string> ids(const CommodityListController& screen) {
    std::vector<std::string> out;
    for (const auto& row : screen.listArray) out.push_back(row->model->Id.stringValue());
    return out;
  }
  // Loads start at the table's footer and header, as a drag would start them, so the screen's own
  // guard against a second request is part of what is tested.
  static void loadMore(CommodityListController& screen) { screen.tableView.lock()->refreshFooter()->beginRefreshing(); }
  static void pullDown(CommodityListController& screen) { screen.tableView.lock()->refreshHeader()->beginRefreshing(); }
  // A title of the filter panel tapped, after its page has dropped down.
  void tapTitles(CommodityListController& screen, const std::shared_ptr<ui::Button>& bar,
                 const std::vector<std::string>& titles) {
    // The panel page takes 0.3 seconds to drop down, and its titles are tapped after that. They
    // are tapped in the order given, with posted work run after each.
    screen.siftButtonClick(*bar);
    clock().advance(0.3);
    runPending();
    for (const auto& title : titles) {
      const auto tapped = ui::Driver::tap(title);
      // A failed assertion leaves only this helper, not the calling test, so the message names the
      // title that could not be tapped.
      ASSERT_TRUE(tapped) << title << ": " << tapped.error;
      runPending();
    }
  }
  // The rows are the first page of the list's filters, those a pull-down with nothing held brings;
  // the list is pulled down for it.
  void expectTheFirstPageOfItsFilters(CommodityListController& screen) {
    // The Ids are copied first because the pull-down replaces the rows. The latest request must
    // already be for page 1, before the pull-down adds one of its own.
    const auto shown = ids(screen);
    EXPECT_EQ(pages().back()["p"], 1);
    pullDown(screen);
    settle();
    EXPECT_EQ(shown, ids(screen));
  }
  Value footprints() {
    Value list;
    // The callback writes to a local that is returned right after, so this relies on it running
    // before the call returns. A failed read leaves the list as it was made, with nothing in it.
    DBManger::shareDBManager()->getZujiListWithSuccessCallBack([&](Value found) { list = std::move(found); }, [] {});
    return list;
  }
};

TEST_F(GoodsListScreenTest, PagesFollowTheRowsShown) {
  auto screen = open({{"gm", "106"}, {"basictype", 14}});
  ASSERT_TRUE(screen);
  ASSERT_EQ(pages().size(), 1u);
  // The whole request is compared, so this also checks that basictype 14 is not sent as a field of
  // its own.
  EXPECT_EQ(pages()[0], Json({{"gm", "106"}, {"p", 1}, {"ps", 15}, {"ts", "2,1,5"}}));
  EXPECT_EQ(screen->listArray.size(), 15u);
  EXPECT_EQ(screen->tableView.lock()->numberOfRowsInSection(0), 15);

  // The page asked for follows from the rows shown at 15 to a page: 15 rows ask for page 2, 30
  // rows for page 3.
  loadMore(*screen);
  settle();
  ASSERT_EQ(pages().size(), 2u);
  EXPECT_EQ(pages()[1]["p"], 2);
  EXPECT_EQ(screen->listArray.size(), 30u);
  loadMore(*screen);
  settle();
  EXPECT_EQ(pages()[2]["p"], 3);
  EXPECT_EQ(screen->listArray.size(), 45u);
  // No duplicates across the pages.
  auto shown = ids(*screen);
  // std::unique drops only equal neighbours, so the Ids are sorted before it can find a repeat
  // anywhere in the 45 rows.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(std::unique(shown.begin(), shown.end()), shown.end());

  // A pull-down asks the first page again and replaces the rows.
  pullDown(*screen);
  settle();
  EXPECT_EQ(pages().back()["p"], 1);
  EXPECT_EQ(screen->listArray.size(), 15u);
  // Both flags have to drop once the reply is in: while isRefreshing is up, a load-more ends
  // without a request.
  EXPECT_FALSE(screen->isRefreshing);
  EXPECT_FALSE(screen->isLoadMore);
}

TEST_F(GoodsListScreenTest, AShortFirstPageIsAskedAgainAndReplaced) {
  answer(kGoodsMethod, {{"OfferList", offerRows(7)}});
  auto screen = open({{"gm", "106"}});
  ASSERT_EQ(screen->listArray.size(), 7u);
  answer(kGoodsMethod, {{"OfferList", offerRows(8)}});
  // Seven rows don't fill a page of 15, so the load-more asks for page 1 again instead of page 2.
  // The eight rows X1 to X8 then take the place of the seven; appending them would give 15.
  loadMore(*screen);
  settle();
  EXPECT_EQ(pages().back()["p"], 1);
  EXPECT_EQ(screen->listArray.size(), 8u);
}

TEST_F(GoodsListScreenTest, OneRequestAtATime) {
  auto screen = open({{"gm", "106"}});
  // A load-more during a slow pull-down ends without a request.
  auto pull = holdNext(kGoodsMethod);
  pullDown(*screen);
  // With its reply held, the pull-down stays under way while the load-more is tried.
  ASSERT_TRUE(runUntil([&] { return screen->isRefreshing; }));
  loadMore(*screen);
  runPending();
  // The footer must stop although it sent nothing, and the flag of the running pull-down must stay
  // up.
  EXPECT_FALSE(screen->tableView.lock()->refreshFooter()->isRefreshing());
  EXPECT_TRUE(screen->isRefreshing);
  ASSERT_TRUE(held(pull));
  pull.release();
  settle();
  // One request from opening and one from the pull-down; a third would be the load-more that
  // should have been dropped.
  EXPECT_EQ(pages().size(), 2u);

  // A filter change cancels the running request and asks page 1 half a second later.
  auto more = holdNext(kGoodsMethod);
  loadMore(*screen);
  ASSERT_TRUE(runUntil([&] { return screen->isLoadMore; }));
  // The load-more has reached the marketplace before the filter changes, so that the reload's
  // request is the last one it logs.
  ASSERT_TRUE(held(more));
  ASSERT_EQ(pages().size(), 3u);
  const auto asked = pages().size();
  screen->model->sort = "UnitPrice_asc";
  screen->refreshTableView();
  // The cancel takes effect within the call, before any reply or posted work, while the reload
  // itself is still waiting.
  EXPECT_FALSE(screen->isLoadMore);
  more.release();  // the cancelled load-more's reply comes now
  // 0.4 seconds stop short of the half-second delay, so no refresh may have begun; 0.2 more make
  // 0.6 and pass it. The late reply gets its chance to land in between.
  clock().advance(0.4);
  runPending();
  EXPECT_FALSE(screen->isRefreshing);
  clock().advance(0.2);
  settle();
  ASSERT_GE(pages().size(), asked + 1);
  EXPECT_EQ(pages().back()["p"], 1);
  EXPECT_EQ(pages().back()["sort"], "UnitPrice_asc");
  // 15 rows and not 30: the cancelled page was not added to the list.
  EXPECT_EQ(screen->listArray.size(), 15u);
}

TEST_F(GoodsListScreenTest, PagesOfGoldOrEquipmentLeaveOneFootprintOfTheGame) {
  struct Case {
    const char* what;
    Json choice;
    long long category;  // 0: none
  };
  // basictype 1 is stored as category 1 and basictype 0 as category 3. The last three cases each
  // miss one condition: a kind that leaves footprints, an area name, or any kind at all.
  const Case cases[] = {
      {"gold with an area name",
       {{"gm", "101"}, {"ga", "10102"}, {"gs", "1010201"}, {"cate", "5002"}, {"basictype", 1},
        {"gameName", "阿露娜远航"}, {"areaName", "网通一区"}, {"serverName", "灯塔岬"}},
       1},
      {"equipment with an area name",
       {{"gm", "101"}, {"ga", "10102"}, {"cate", "5001"}, {"basictype", 0}, {"areaName", "网通一区"}}, 3},
      {"accounts", {{"gm", "101"}, {"ga", "10102"}, {"cate", "5003"}, {"basictype", 2}, {"areaName", "网通一区"}}, 0},
      {"gold without an area name", {{"gm", "101"}, {"cate", "5002"}, {"basictype", 1}}, 0},
      {"no kind of goods", {{"gm", "101"}, {"areaName", "网通一区"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, so a footprint of the case before would spoil the count.
    DBManger::shareDBManager()->clearAllZuji();
    auto screen = open(c.choice);
    ASSERT_FALSE(screen->listArray.empty());
    // Loads the same first page a second time, which must not leave a second footprint.
    pullDown(*screen);
    settle();
    const Value stored = footprints();
    if (c.category == 0) {
      EXPECT_EQ(stored.count(), 0u);
    } else {
      ASSERT_EQ(stored.count(), 1u);
      EXPECT_EQ(stored[0]["CategoryId"].intValue(), c.category);
      // The expected text is built from the screen's model by the function that describes a
      // favourite. So this checks that the footprint stands for this choice, not how its JSON is
      // laid out.
      EXPECT_EQ(stored[0]["Content"].stringValue(),
                platform::jsonText(NetCollectionCreatInfoModel::getCollectionParaInfo(screen->model).json()));
    }
    // home presented this list, so it is dismissed before the next case presents its own.
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(GoodsListScreenTest, TheTitleFollowsTheChoice) {
  struct Case {
    Json choice;
    const char* title;
  };
  // A search outranks the kind: basictype 1 alone gives 游戏币, but with a keyword or isSearch the
  // title is 搜索. A BasicTypeSum of several kinds gives 全部.
  const Case cases[] = {
      {{{"basictype", 1}, {"keyword", "金币"}}, "搜索"},
      {{{"basictype", 1}, {"isSearch", true}}, "搜索"},
      {{{"basictype", 1}}, "游戏币"},
      {{{"basictype", 0}}, "装备"},
      {{{"BasicTypeSum", "0,1,2"}}, "全部"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice.dump());
    Json choice = c.choice;
    // Each choice gets the same game, so the titles differ only through the keys of the case.
    choice["gm"] = "101";
    auto screen = open(choice);
    EXPECT_EQ(screen->title(), c.title);
    if (c.choice.contains("keyword")) {
      EXPECT_EQ(pages().back()["ts"], "2,1,5");
      EXPECT_EQ(screen->model->ts.intValue(), 2);
    }
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(GoodsListScreenTest, ATapOpensTradableOffersOnly) {
  Json rows = offerRows(1, 1, 0);
  rows.push_back(offerRow(2, 5));
  answer(kGoodsMethod, {{"OfferList", rows}});
  auto screen = open({{"gm", "106"}});
  auto table = screen->tableView.lock();
  ASSERT_EQ(screen->listArray.size(), 2u);

  table->selectRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0), false, ui::TableViewScrollPosition::None);
  // The row is selected in the table first and the delegate method is then called by hand.
  screen->didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(1, 0));
  runPending();
  EXPECT_EQ(warning(), "暂不支持该物品交易");
  // A refused offer pushes nothing: the list is still the one screen on the stack.
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  screen->didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 0));
  runPending();
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  auto detail = std::dynamic_pointer_cast<CommodityDetailScreen>(nav->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->detailModel, screen->listArray[0]->model);
  int taps = 0;
  for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
    if (record.kind == "event" && record.name == "kUMGameListCellClick") ++taps;
  // The refused tap counts too: the event is recorded for each tap, not for each detail opened.
  EXPECT_EQ(taps, 2);
}

// Rows are described for what a frame shows: a row scrolled to later shows just as it would had
// every offer of the page been read when the page came.
TEST_F(GoodsListScreenTest, ARowScrolledToLaterShowsAsIfMadeAtOnce) {
  Json rows = Json::array();
  // Kinds repeat every 3 rows, names and icon flags every 2, so a pattern comes back only after 6
  // rows and neighbours differ. A row drawn with another row's content would change the rendering.
  for (int n = 1; n <= 15; ++n) {
    Json row = offerRow(n, n % 3);
    if (n % 2 == 0) row["Name"] = "极品 +15 破军刀 暴击加成 全属性满强化 附魔完成 可交易 " + std::to_string(n);
    row["ImgIco"] = n % 2;
    row["Price"] = std::to_string(n) + ".50";
    row["AreaName"] = "电信一区";
    rows.push_back(row);
  }
  answer(kGoodsMethod, {{"OfferList", rows}});
  auto screen = open({{"gm", "106"}});
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->listArray.size(), 15u);
  auto table = screen->tableView.lock();
  const std::string top = ui::Renderer::render();
  EXPECT_FALSE(screen->listArray.back()->model.isRead()) << "the last row is out of view";
  const auto first = ui::IndexPath::indexPathForRow(0, 0);
  const auto last = ui::IndexPath::indexPathForRow(14, 0);
  table->scrollToRowAtIndexPath(last, ui::TableViewScrollPosition::Bottom, false);
  const std::string bottom = ui::Renderer::render();
  EXPECT_TRUE(screen->listArray.back()->model.isRead());
  // If the two renderings were equal, the comparisons at the end could not tell a wrong scroll
  // position from a right one.
  EXPECT_NE(top, bottom);

  // The same page with every offer read at once.
  auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  NetRestDoSearchProductListModel::Rows atOnce;
  for (const auto& row : rows) {
    auto offer = std::make_shared<DataSearchModel>();
    // Fills the offer from its row here, before the table asks for it, unlike the rows of the
    // screen, where the last one stayed unread until it was scrolled to.
    offer->setValuesForKeysWithDictionary(Value(row));
    // The rows are made by the request's own method, which leaves the moment of reading as the
    // difference under test.
    atOnce.push_back(request->getCellConfigWithmodel(offer));
  }
  screen->listArray = atOnce;
  table->reloadData();
  // The table was left at its last row, so it is scrolled back before being compared with the
  // first rendering.
  table->scrollToRowAtIndexPath(first, ui::TableViewScrollPosition::Top, false);
  EXPECT_EQ(ui::Renderer::render(), top);
  table->scrollToRowAtIndexPath(last, ui::TableViewScrollPosition::Bottom, false);
  EXPECT_EQ(ui::Renderer::render(), bottom);
}

TEST_F(GoodsListScreenTest, APageWithoutOffersOrWithoutNetworkShowsWhy) {
  answer(kGoodsMethod, {{"OfferList", Json::array()}});
  auto screen = open({{"gm", "106"}});
  EXPECT_TRUE(screen->listArray.empty());
  EXPECT_EQ(warning(), "没有发现更多您想要的信息");
  // With no rows there is nothing to scroll back over, so the button for it stays hidden.
  EXPECT_TRUE(screen->scrollTopButton.lock()->isHidden());
  dismissWarning();

  marketplace->clearFaults();
  const auto asked = pages().size();
  // An empty interface list means no network, and the pull-down must then warn without sending
  // anything. The setting is static and would outlast this test, so it is lifted with nullopt once
  // the pull-down has settled.
  platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{});
  pullDown(*screen);
  settle();
  platform::NetworkInterfaces::setListForTesting(std::nullopt);
  EXPECT_EQ(warning(), "网络无连接!");
  EXPECT_EQ(pages().size(), asked);
  // A pull-down that sent no request still has to end, or the flag would go on turning load-mores
  // away.
  EXPECT_FALSE(screen->isRefreshing);
}

TEST_F(GoodsListScreenTest, AFullChoiceOfALoggedInUserCanBeKeptAsAFavourite) {
  // Names a game, an area, a server and a single kind, which together make a choice that can be
  // kept.
  const Json gold = {{"gm", "101"}, {"ga", "10102"}, {"gs", "1010201"}, {"cate", "5002"}, {"basictype", 1},
                     {"gameName", "阿露娜远航"}};
  // Logged out, an incomplete choice, all kinds or no kind: no button.
  auto screen = open(gold);
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
  home->dismissViewControllerAnimated(false);
  // Logged in before the incomplete choices, so that the missing button is down to the choice and
  // not to the login.
  logIn();
  for (const Json& choice : {Json{{"gm", "101"}, {"ga", "10102"}, {"basictype", 1}},
                             Json{{"gm", "101"}, {"ga", "10102"}, {"gs", "1010201"}, {"basictype", 14}},
                             Json{{"gm", "101"}, {"ga", "10102"}, {"gs", "1010201"}}}) {
    SCOPED_TRACE(choice.dump());
    screen = open(choice);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
    home->dismissViewControllerAnimated(false);
    runPending();
  }

  screen = open(gold);
  auto item = screen->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->image()->name(), "CollectionButton_Normal");
  screen->collectionBtnClick();
  settle();
  EXPECT_EQ(warning(), "收藏成功");
  EXPECT_EQ(item->image()->name(), "CollectionButton_Seleted");
  // Saved means a changed picture and a disabled button, both on the item already in the bar.
  EXPECT_FALSE(item->isEnabled());
  const auto sent = received(kFavouriteMethod);
  ASSERT_EQ(sent.size(), 1u);
  // The category follows the same numbering as the footprints: basictype 1 goes out as 1.
  EXPECT_EQ(sent[0]["CategoryId"], 1);
  dismissWarning();

  // Already kept: the server's reason, or the plain note when it gives none; disabled either way.
  screen->collectionBtnClick();
  settle();
  EXPECT_EQ(warning(), "已在您的收藏夹中");
  dismissWarning();
  answer(kFavouriteMethod, {{"code", 3}, {"message", ""}});
  screen->collectionBtnClick();
  settle();
  EXPECT_EQ(warning(), "您已收藏过了");
  EXPECT_FALSE(item->isEnabled());
}

TEST_F(GoodsListScreenTest, TheFilterBarOpensOnePageAtATimeAndTheScreenGoesWhenDismissed) {
  auto screen = open({{"gm", "101"}, {"basictype", 1}, {"cate", "5002"}});
  auto sort = screen->zoHeButton.lock();
  auto sift = screen->siftButton.lock();
  ASSERT_TRUE(sort && sift);
  EXPECT_EQ(sort->tag(), GoodsListFilterPanel::kSortTag);
  EXPECT_EQ(sift->tag(), GoodsListFilterPanel::kSiftTag);
  EXPECT_EQ(screen->zoHeImage.lock()->image()->name(), "down_triangle");
  // The button is selected and its triangle turned before the drop-down has finished; the 0.3
  // seconds that follow let it end.
  screen->siftButtonClick(*sort);
  runPending();
  EXPECT_TRUE(sort->isSelected());
  EXPECT_EQ(screen->zoHeImage.lock()->image()->name(), "up_triangleSeleted");
  clock().advance(0.3);
  runPending();
  // Opened while the sort page is still down, so the screen has to close that one itself and clear
  // its button.
  screen->siftButtonClick(*sift);
  runPending();
  EXPECT_FALSE(sort->isSelected());
  EXPECT_TRUE(sift->isSelected());
  clock().advance(0.3);
  runPending();
  screen->closeCurrentSiftView();
  // Closing clears the button at once too, before the clock moves on.
  EXPECT_FALSE(sift->isSelected());
  EXPECT_EQ(screen->siftImage.lock()->image()->name(), "down_triangle");
  clock().advance(0.3);
  runPending();

  // The test keeps its own reference to the model, so it can still be read once the screen is
  // gone. sort and lp are set to show that they are wiped when the screen goes, while the model
  // lives on.
  auto model = screen->model;
  model->sort = "UnitPrice_asc";
  model->lp = "10";
  std::weak_ptr<CommodityListController> weak = screen;
  // The test lets go of the screen, both buttons and the navigation controller, so the expiry
  // checked below shows that nothing else holds the screen.
  screen.reset();
  sort.reset();
  sift.reset();
  home->dismissViewControllerAnimated(false);
  nav.reset();
  runPending();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(model->sort.isNilOrNull());
  EXPECT_TRUE(model->lp.isNilOrNull());
}

// What the user chooses while a page is on its way wins over that page: the list ends with the
// first page of the choice, ordered or filtered by it, whether the choice came while the page
// loaded or just before a flick brought the next one.
TEST_F(GoodsListScreenTest, ASortOrFilterChosenWhileAPageLoadsEndsWithItsFirstPage) {
  struct Case {
    const char* what;
    bool sort;                  // else the sift page's price
    bool chosenWhileHeld;       // else chosen first, the flick's page held past the reload's moment
  };
  const Case cases[] = {
      {"价格从低到高 while the next page loads", true, true},
      {"价格从低到高, then a flick", true, false},
      {"100-200元 while the next page loads", false, true},
      {"100-200元, then a flick", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = open({{"gm", "106"}, {"basictype", 0}});
    ASSERT_TRUE(screen);
    // Starts from two pages, 30 rows, so that a first page of the choice can't be mistaken for
    // rows that were simply left in place.
    loadMore(*screen);
    settle();
    ASSERT_EQ(screen->listArray.size(), 30u);
    auto bar = c.sort ? screen->zoHeButton.lock() : screen->siftButton.lock();
    // A sort order applies with one tap; the price range needs a second one on 确定.
    const std::vector<std::string> titles =
        c.sort ? std::vector<std::string>{"价格从低到高"} : std::vector<std::string>{"100-200元", "确定"};
    // The hold covers every goods request and not just the next, so the page load and the reload
    // after it are both kept back until the release.
    auto hold = holdNext(kGoodsMethod, sim::Marketplace::kEveryRequest);
    if (c.chosenWhileHeld) {
      loadMore(*screen);
      ASSERT_TRUE(held(hold));
      tapTitles(*screen, bar, titles);
      clock().advance(0.5);  // the panel closes, the reload comes
      settle(hold);
    } else {
      tapTitles(*screen, bar, titles);
      clock().advance(0.3);
      runPending();
      // The 0.3 seconds before this are meant to end before the reload is due, so the flick's page
      // goes out first. Advancing by kReloadDelay then carries the clock past the reload while
      // that page is still held.
      loadMore(*screen);
      settle(hold);
      clock().advance(CommodityListController::kReloadDelay);
      settle(hold);
    }
    hold.release();
    settle();

    ASSERT_FALSE(screen->listArray.empty());
    // More than 15 would mean rows added to an old page. Fewer are fine, as a filter may leave
    // less than a full page.
    EXPECT_LE(screen->listArray.size(), 15u);
    // Starting from 0 lets the first row pass; after it no price may be lower than the one before,
    // and equal prices are allowed.
    double previous = 0;
    for (const auto& row : screen->listArray) {
      // Prices are text and have to be compared as numbers: as text, 9.00 would come after 10.00.
      const double price = std::stod(row->model->Price.stringValue());
      if (c.sort) {
        EXPECT_GE(price, previous) << row->model->Id.stringValue();
      } else {
        // Both ends of the range belong to it, so 100 and 200 pass.
        EXPECT_TRUE(price >= 100 && price <= 200) << row->model->Id.stringValue() << " at " << price;
      }
      previous = price;
    }
    // Rows can fit the filter and still come from a later page, which the checks above would not
    // notice; a fresh pull-down does.
    expectTheFirstPageOfItsFilters(*screen);
    home->dismissViewControllerAnimated(false);
    nav.reset();
    settle();
  }
}

}  // namespace
}  // namespace vorn::test
