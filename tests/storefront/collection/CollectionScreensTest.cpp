/*
 * Drives the favourites and footprints screens against the simulated marketplace and the device's
 * own store. Favourites come from the server in pages and are deleted there, while footprints are
 * read from DBManger and split into today's and older ones. A test seeds its data first and then
 * opens the scene, because opening it already loads the list. Time comes from the test clock,
 * which a test moves to make records older or newer. After each action settle() lets the replies
 * arrive, or runPending() runs the queued work, before anything is checked.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "session/NetCenter.h"
#include "platform/core/Calendar.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/AlertStack.h"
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
#include "search/records/SearchDataModel.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"
#include "storefront/CollectionListCell.h"
#include "storefront/collection/CollectionBgView.h"
#include "storefront/collection/CollectionController.h"
#include "storefront/collection/CollectionScenes.h"
#include "storefront/collection/FootmarkController.h"
#include "storefront/records/CollectionModel.h"
#include "storefront/StorefrontScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

constexpr const char* kListMethod = "zamet.mobileservice.collection.infolist.get";
constexpr const char* kDeleteMethod = "zamet.mobileservice.collection.delete";

// The content of a game favourite or footprint. Its row shows gameName, so game "101" is looked
// for as 游戏101.
Json gameRecord(const std::string& game, int basicType) {
  return {{"gm", game}, {"gameName", "游戏" + game}, {"ga", "1"}, {"areaName", "一区"}, {"gs", "2"},
          {"serverName", "二服"}, {"basictype", basicType}};
}

// These are the keys of a favourite's content. A footprint of an offer uses others, Id, Name and
// Price among them, so the two are not interchangeable.
Json offerFavourite(const std::string& id) {
  return {{"productid", id}, {"title", "商品" + id}, {"proprice", "9.90"}, {"servertype", 2},
          {"areaserver", "游戏/一区"}, {"protype", 1}};
}

class CollectionScreensTest : public StorefrontScreenTest {
 protected:
  // The base goes first, as it sets up what the screens are presented on. The scenes must be
  // registered before open() asks for one by its name.
  void SetUp() override {
    StorefrontScreenTest::SetUp();
    registerCollectionScenes();
    registerSearchScenes();
    registerStandInScenes();
  }

  template <class Screen>
  std::shared_ptr<Screen> open(const char* scene) {
    return present<Screen>("MyVorn", scene);
  }
  // Favourites of the buyer, stored as the marketplace keeps them; later ones are newer.
  void keepFavourites(const std::vector<std::pair<int, Json>>& records) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      auto& favourites = state.collection("favourites");
      for (const auto& [category, content] : records) {
        // Counted from the present size, so the first record gets "1" and a further call carries
        // on from the last. CreatedTime is the same for all of them and cannot tell them apart.
        const auto id = std::to_string(favourites.size() + 1);
        favourites.push_back({{"Id", id}, {"UserID", "10001"}, {"CategoryId", category},
                              {"Name", id}, {"Content", platform::jsonText(content)}, {"CreatedTime", 1000}});
      }
    });
  }
  // Reads the row titles from the cells themselves, so a test sees what the user would and not
  // just the screen's data. The table is reloaded first, which makes the row count match that
  // data. A row without a CollectionListCell reads "?", so it shows up in the comparison instead
  // of ending the test.
  static std::vector<std::string> titles(ui::TableView& table, long section = 0) {
    std::vector<std::string> out;
    table.reloadData();
    for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
      const auto path = ui::IndexPath::indexPathForRow(row, section);
      // Brought into view before its cell is asked for, so rows below the visible part are read
      // too.
      table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      auto cell = std::dynamic_pointer_cast<CollectionListCell>(table.cellForRowAtIndexPath(path));
      out.push_back(cell ? cell->titleLabel.lock()->text() : std::string("?"));
    }
    return out;
  }
  // Plays the whole gesture: swipe, find the button, check its text, tap it. True means only that
  // the tap was taken. The row itself goes later, so the caller has to run settle() or
  // runPending() before looking.
  static bool deleteRow(ui::TableView& table, ui::IndexPath path) {
    if (!table.swipeToDelete(path)) return false;
    auto button = table.cellForRowAtIndexPath(path)->deleteConfirmationButton();
    return button && button->currentTitle() == "删除" && button->tap();
  }
  // The bodies of the list requests so far, oldest first. Their number tells how often the screen
  // has asked the server, and back() is the latest.
  std::vector<Json> lists() const { return received(kListMethod); }
};

// ---- favourites

TEST_F(CollectionScreensTest, LoggedOutTheFavouritesAskForALoginAndLoadOnceBack) {
  keepFavourites({{1, gameRecord("101", 1)}});
  auto screen = open<CollectionController>("CollectionController");
  auto empty = screen->emptyBackView;
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->isHidden());
  EXPECT_EQ(empty->type, CollectionBgView::kLoggedOut);
  EXPECT_EQ(empty->TitleLabel.lock()->text(), "亲，请先登录");
  EXPECT_EQ(empty->DescpritionLabel.lock()->text(), "收藏商品立马出现");
  EXPECT_EQ(empty->imageView.lock()->image()->name(), "CollectionUnLogin");
  // The favourite stored above is not asked for, since there is no user to ask for yet.
  EXPECT_TRUE(lists().empty());

  auto login = empty->LoginBtn.lock();
  ASSERT_FALSE(login->isHidden());
  // The event is sent directly because the login button acts on TouchDown.
  login->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
  runPending();
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->topViewController()->className(), "MeLoginController");

  // The user logs in while the login screen is still up. Once it is dismissed the favourites
  // screen shows again and loads, and exactly one list request is expected for that.
  logIn();
  nav->dismissViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(empty->isHidden());
  ASSERT_EQ(lists().size(), 1u);
  EXPECT_EQ(titles(*screen->tableView.lock()), std::vector<std::string>{"游戏101"});
}

TEST_F(CollectionScreensTest, FavouritesPageByTheServersCursor) {
  std::vector<std::pair<int, Json>> records;
  // Twelve records against a page size of 10 make a full first page, 游戏112 down to 游戏103, and a
  // second page of two.
  for (int n = 1; n <= 12; ++n) records.push_back({1, gameRecord(std::to_string(100 + n), 1)});
  keepFavourites(records);
  logIn();
  auto screen = open<CollectionController>("CollectionController");
  auto table = screen->tableView.lock();
  ASSERT_EQ(screen->dataArray.size(), 10u);
  ASSERT_EQ(lists().size(), 1u);
  // SearchType 1 asks for the first page and goes with an empty Signtime. SearchType 2, below,
  // asks for the following page and carries the cursor.
  EXPECT_EQ(lists()[0], Json({{"UId", "10001"}, {"PS", 10}, {"SearchType", 1},
                              {"CategoryIds", {1, 3, 4, 5, 6, 7, 8}}, {"Signtime", ""}}));
  EXPECT_EQ(titles(*table).front(), "游戏112");

  // Copied before the next page is asked for, so the check below compares with the cursor that
  // request had to use.
  const std::string cursor = screen->signTime;
  EXPECT_FALSE(cursor.empty());
  table->refreshFooter()->beginRefreshing();
  settle();
  ASSERT_EQ(lists().size(), 2u);
  EXPECT_EQ(lists()[1]["SearchType"], 2);
  EXPECT_EQ(lists()[1]["Signtime"], cursor);
  EXPECT_EQ(screen->dataArray.size(), 12u);
  EXPECT_EQ(titles(*table).back(), "游戏101");

  // A next page without records: the list stays and nothing is said.
  table->refreshFooter()->beginRefreshing();
  settle();
  EXPECT_EQ(screen->dataArray.size(), 12u);
  EXPECT_EQ(warning(), "");

  // Showing the screen again starts over from the first page.
  nav->pushViewController(std::make_shared<ui::ViewController>(), false);
  runPending();
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(lists().back()["SearchType"], 1);
  EXPECT_EQ(lists().back()["Signtime"], "");
  // Ten and not 22: the first page replaces the twelve rows instead of being added to them.
  EXPECT_EQ(screen->dataArray.size(), 10u);
}

TEST_F(CollectionScreensTest, AnEmptyOrRefusedListSaysSo) {
  logIn();
  auto screen = open<CollectionController>("CollectionController");
  // An empty list is told in two places, in the bar at once and in the background view that stays.
  EXPECT_EQ(warning(), "暂无更多收藏信息");
  EXPECT_FALSE(screen->emptyBackView->isHidden());
  EXPECT_EQ(screen->emptyBackView->type, CollectionBgView::kNoFavourites);
  EXPECT_EQ(screen->emptyBackView->DescpritionLabel.lock()->text(), "亲，看到喜欢的记得收藏哦");
  EXPECT_TRUE(screen->emptyBackView->LoginBtn.lock()->isHidden());
  dismissWarning();

  answer(kListMethod, {{"code", 1}, {"message", "用户信息不一致"}});
  screen->tableView.lock()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(warning(), "暂无更多收藏信息");  // the later of the two bars
  // The refusal sits in the content of a reply that did arrive (code 1), so it still counts as a
  // load, and the refresh has ended.
  EXPECT_TRUE(screen->isLoadSuccess);
  EXPECT_FALSE(screen->isRefreshing);
}

TEST_F(CollectionScreensTest, ASwipeDeletesAFavouriteOnTheServer) {
  // The offer is stored second, so it gets the id "2" and, being newer, the first row.
  keepFavourites({{1, gameRecord("101", 1)}, {8, offerFavourite("9001")}});
  logIn();
  auto screen = open<CollectionController>("CollectionController");
  auto table = screen->tableView.lock();
  ASSERT_EQ(titles(*table), (std::vector<std::string>{"商品9001", "游戏101"}));
  // Index paths are written {section, row}. An offer's row is taller than a game's, and the height
  // must follow the record and not its position.
  EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 0}), 84);
  EXPECT_EQ(screen->heightForRowAtIndexPath(*table, {0, 1}), 65);

  // Refused: the row stays.
  sim::Fault refused;
  refused.status = 60;
  marketplace->setFault(kDeleteMethod, refused);
  ASSERT_TRUE(deleteRow(*table, {0, 0}));
  settle();
  EXPECT_EQ(screen->dataArray.size(), 2u);
  // Lifted so that the same swipe now reaches the normal handler.
  marketplace->clearFaults();
  dismissWarning();

  ASSERT_TRUE(deleteRow(*table, {0, 0}));
  settle();
  EXPECT_EQ(titles(*table), std::vector<std::string>{"游戏101"});
  const auto sent = received(kDeleteMethod);
  // The refused request counts as well, so the accepted one is sent[1]. It names the record by its
  // id "2", although the row deleted was row 0.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], Json({{"Ids", {"2"}}, {"UId", "10001"}}));

  ASSERT_TRUE(deleteRow(*table, {0, 0}));
  settle();
  EXPECT_TRUE(screen->dataArray.empty());
  EXPECT_FALSE(screen->emptyBackView->isHidden());
  EXPECT_EQ(screen->emptyBackView->type, CollectionBgView::kNoFavourites);
}

// A pull-down and a delete crossing: the list the refresh brings is the server's as it stood when
// asked, with the favourite the user deleted since left out, whichever reply comes first; a
// favourite added elsewhere meanwhile still comes with it.
TEST_F(CollectionScreensTest, ARefreshCrossingADeleteKeepsTheFavouriteDeleted) {
  struct Crossing {
    const char* name;
    bool deleteAnsweredFirst;  // else the refresh is answered while the delete is on its way
  };
  for (const Crossing crossing : {Crossing{"the delete answered first", true},
                                  Crossing{"the refresh answered while the delete is on its way", false}}) {
    SCOPED_TRACE(crossing.name);
    // Each pass starts from an empty collection, so ids begin at "1" again and the first pass
    // leaves nothing for the second.
    marketplace->withState([](sim::MarketplaceState& state) { state.collection("favourites") = Json::array(); });
    keepFavourites({{1, gameRecord("101", 1)}, {1, gameRecord("102", 1)}, {8, offerFavourite("9001")}});
    logIn();
    auto screen = open<CollectionController>("CollectionController");
    auto table = screen->tableView.lock();
    ASSERT_EQ(titles(*table), (std::vector<std::string>{"商品9001", "游戏102", "游戏101"}));
    // Requests pile up over both passes, so the count is compared with the one this pass began
    // with.
    const std::size_t deletes = received(kDeleteMethod).size();

    // Added after the screen has loaded, so 游戏103 can reach it only through the reply to the
    // refresh.
    keepFavourites({{1, gameRecord("103", 1)}});
    auto refresh = holdNext(kListMethod);
    table->refreshHeader()->beginRefreshing();
    // The refresh must be on its way before the row is deleted. Only then does its reply stand for
    // the list from before the delete, with 游戏102 still in it.
    ASSERT_TRUE(held(refresh));
    auto deleting = holdNext(kDeleteMethod);
    // Row 1 is 游戏102.
    ASSERT_TRUE(deleteRow(*table, {0, 1}));
    ASSERT_TRUE(held(deleting));
    if (crossing.deleteAnsweredFirst) {
      // The check runs between the two replies: 游戏102 is gone already and 游戏103 has not come yet.
      letGoInTurn(deleting, refresh,
                  [&] { EXPECT_EQ(titles(*table), (std::vector<std::string>{"商品9001", "游戏101"})); });
    } else {
      letGoInTurn(refresh, deleting);
    }
    // The list as asked for was 103, 9001, 102, 101. In either order 102 must be left out and the
    // others kept in their places.
    EXPECT_EQ(titles(*table), (std::vector<std::string>{"游戏103", "商品9001", "游戏101"}));
    EXPECT_EQ(warning(), "");
    EXPECT_EQ(received(kDeleteMethod).size(), deletes + 1);

    // The next favourite goes with one delete too.
    ASSERT_TRUE(deleteRow(*table, {0, 0}));
    settle();
    EXPECT_EQ(titles(*table), (std::vector<std::string>{"商品9001", "游戏101"}));
    EXPECT_EQ(warning(), "");
    // The screen is taken down before the next pass presents another one from the same home
    // screen.
    nav->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(CollectionScreensTest, AFavouriteOpensTheGameWithoutItsKindOrTheOffer) {
  keepFavourites({{3, gameRecord("101", 0)}, {8, offerFavourite("9001")}});
  logIn();
  auto screen = open<CollectionController>("CollectionController");
  auto table = screen->tableView.lock();
  ASSERT_TRUE(table->tapRow({0, 0}));
  runPending();
  auto detail = std::dynamic_pointer_cast<CommodityDetailScreen>(nav->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->detailModel->Id.stringValue(), "9001");
  EXPECT_EQ(detail->detailModel->BizofferBasicType.intValue(), 1);
  // Going back shows the favourites again, which reloads them, so the reply has to arrive before
  // the next tap.
  nav->popViewControllerAnimated(false);
  settle();

  ASSERT_TRUE(table->tapRow({0, 1}));
  runPending();
  auto results = std::dynamic_pointer_cast<SearchDetailScreen>(nav->topViewController());
  ASSERT_TRUE(results);
  ASSERT_TRUE(results->searchModel);
  EXPECT_EQ(results->searchModel->GameId.stringValue(), "101");
  EXPECT_EQ(results->searchModel->GameServerName.stringValue(), "二服");
  // The record holds basictype 0, yet a favourite passes no kind on. A footprint does, as its own
  // test below expects.
  EXPECT_TRUE(results->searchModel->BasicType.isNilOrNull());
}

// ---- footprints

class FootprintsTest : public CollectionScreensTest {
 protected:
  // Kept under the test clock's present time, which later decides between today and earlier and
  // puts the newer record first.
  static void store(const Json& record, long long category) {
    DBManger::shareDBManager()->cacheZujiWith(Value(record), category);
  }
  // The text of the first label among the header's subviews, or an empty text if it has none.
  static std::string heading(FootmarkController& screen, long section) {
    auto header = screen.viewForHeaderInSection(*screen.tableView, section);
    for (const auto& view : header->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    return "";
  }
  // Moves the clock to hh:mm:ss of the device's day (the next such time).
  void moveTo(int hour, int minute, int second) {
    const auto now = platform::Calendar::current().components(platform::Date::now());
    double at = hour * 3600 + minute * 60 + second;
    double current = now.hour * 3600 + now.minute * 60 + now.second;
    // The clock only goes forwards. At 10:00:00, moveTo(9, 0, 0) advances by 32400 - 36000 + 86400
    // = 82800 seconds, and asking for the present time advances a whole day.
    clock().advance(at > current ? at - current : at - current + 86400);
  }
};

TEST_F(FootprintsTest, TodayComesFirstAndMidnightMovesARecordToTheOlderOnes) {
  store(gameRecord("101", 1), 1);
  // Two whole days, so the first record is an older one whatever the hour the test starts at.
  clock().advance(86400 * 2);
  moveTo(23, 59, 0);
  store({{"Id", "9001"}, {"Name", "今日商品"}, {"Price", "5"}, {"BizofferBasicType", 0}}, 4);
  auto screen = open<FootmarkController>("FootmarkController");
  EXPECT_EQ(screen->title(), "浏览记录");
  ASSERT_EQ(screen->dataArray.size(), 2u);
  EXPECT_EQ(heading(*screen, 0), "今天记录");
  EXPECT_EQ(heading(*screen, 1), "更早以前");
  EXPECT_EQ(titles(*screen->tableView, 0), std::vector<std::string>{"今日商品"});
  EXPECT_EQ(titles(*screen->tableView, 1), std::vector<std::string>{"游戏101"});
  EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, {0, 0}), 84);
  EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView, {1, 0}), 65);
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), screen->clearItem);

  clock().advance(59);  // 23:59:59
  // At 23:59:59 it is still the same day, so both sections stay. Two seconds later it is 00:00:01,
  // and the offer stored 61 seconds ago counts as older: the calendar day decides, not the age in
  // hours.
  screen->loadZuJiData();
  EXPECT_EQ(screen->dataArray.size(), 2u);
  clock().advance(2);  // past midnight
  screen->loadZuJiData();
  ASSERT_EQ(screen->dataArray.size(), 1u);
  EXPECT_EQ(heading(*screen, 0), "更早以前");
  // Both records have met in the one section that is left.
  EXPECT_EQ(screen->dataArray[0].size(), 2u);
}

TEST_F(FootprintsTest, DeletingTheLastOfTodayLeavesTheOlderSectionFirst) {
  store(gameRecord("101", 1), 1);
  clock().advance(86400 * 2);
  store(gameRecord("102", 0), 3);
  auto screen = open<FootmarkController>("FootmarkController");
  ASSERT_EQ(screen->dataArray.size(), 2u);
  ASSERT_TRUE(deleteRow(*screen->tableView, {0, 0}));
  runPending();
  ASSERT_EQ(screen->dataArray.size(), 1u);
  // Today's section goes with its last row, so the older records move from section 1 to section 0
  // and keep their own heading.
  EXPECT_EQ(heading(*screen, 0), "更早以前");
  EXPECT_EQ(titles(*screen->tableView, 0), std::vector<std::string>{"游戏101"});
  // Gone from the store too.
  Value stored;
  // The result is read right after the call, so this relies on the callback having run before it
  // returns.
  DBManger::shareDBManager()->getZujiListWithSuccessCallBack([&](Value list) { stored = std::move(list); }, [] {});
  EXPECT_EQ(stored.count(), 1u);
}

TEST_F(FootprintsTest, ClearingEmptiesEveryCategoryAfterAsking) {
  store(gameRecord("101", 1), 1);
  // Records of three categories, so clearing just one of them would leave rows behind.
  store({{"Id", "9001"}, {"Name", "x"}}, 2);
  store({{"Id", "9002"}, {"Name", "y"}}, 8);
  auto screen = open<FootmarkController>("FootmarkController");
  ASSERT_EQ(screen->dataArray.size(), 1u);
  screen->clearItem->tap();
  runPending();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "是否清空");
  ASSERT_TRUE(ui::AlertStack::answer("取消"));
  runPending();
  // dataArray counts sections and not records: the 1 is today's section, with all three records in
  // it.
  EXPECT_EQ(screen->dataArray.size(), 1u);

  screen->clearItem->tap();
  runPending();
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_TRUE(screen->dataArray.empty());
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_FALSE(screen->emptyBackView->isHidden());
  EXPECT_EQ(screen->emptyBackView->type, CollectionBgView::kNoFootprints);
  EXPECT_EQ(screen->emptyBackView->TitleLabel.lock()->text(), "空空如也");
  EXPECT_EQ(warning(), "已清空");
  // Read again on the next showing: still nothing.
  screen->loadZuJiData();
  EXPECT_TRUE(screen->dataArray.empty());
}

TEST_F(FootprintsTest, AFootprintOpensTheGameWithItsKindOrTheOffer) {
  store(gameRecord("101", 0), 3);
  // One second apart, so the offer is the newer and takes row 0, with the game in row 1.
  clock().advance(1);
  store({{"Id", "9001"}, {"Name", "商品"}, {"ServiceType", 2}, {"BizofferBasicType", 1}}, 2);
  auto screen = open<FootmarkController>("FootmarkController");
  ASSERT_EQ(screen->dataArray.size(), 1u);
  ASSERT_TRUE(screen->tableView->tapRow({0, 0}));
  runPending();
  auto detail = std::dynamic_pointer_cast<CommodityDetailScreen>(nav->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->detailModel->Id.stringValue(), "9001");
  EXPECT_EQ(detail->detailModel->ServiceType.intValue(), 2);
  nav->popViewControllerAnimated(false);
  settle();

  ASSERT_TRUE(screen->tableView->tapRow({0, 1}));
  runPending();
  auto results = std::dynamic_pointer_cast<SearchDetailScreen>(nav->topViewController());
  ASSERT_TRUE(results && results->searchModel);
  EXPECT_EQ(results->searchModel->GameId.stringValue(), "101");
  EXPECT_EQ(results->searchModel->BasicType.intValue(), 0);
  // Equal to 0 is not enough: the kind must be present, so that kind 0 differs from no kind at
  // all.
  EXPECT_FALSE(results->searchModel->BasicType.isNilOrNull());
}

TEST_F(FootprintsTest, AtMostTwentyAndAnEmptyStoreShowsTheEmptyState) {
  auto screen = open<FootmarkController>("FootmarkController");
  EXPECT_TRUE(screen->dataArray.empty());
  EXPECT_FALSE(screen->emptyBackView->isHidden());
  EXPECT_EQ(screen->emptyBackView->DescpritionLabel.lock()->text(), "亲，快陪我逛街挑商品");
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
  close();

  // One record more than the screen shows, a second apart so that their order is certain. 游戏101 is
  // the oldest and must be the one dropped, leaving 121 down to 102.
  for (int n = 1; n <= 21; ++n) {
    store(gameRecord(std::to_string(100 + n), 1), 1);
    clock().advance(1);
  }
  screen = open<FootmarkController>("FootmarkController");
  ASSERT_EQ(screen->dataArray.size(), 1u);
  const auto shown = titles(*screen->tableView, 0);
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.front(), "游戏121");
  EXPECT_EQ(shown.back(), "游戏102");
  EXPECT_TRUE(screen->emptyBackView->isHidden());

  // The screen must go with its container. The test's own pointer is dropped first, then close()
  // lets go of the container, and anything still holding the screen, such as a callback that
  // captured it, would keep the weak pointer alive.
  std::weak_ptr<FootmarkController> weak = screen;
  screen.reset();
  close();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vorn::test
