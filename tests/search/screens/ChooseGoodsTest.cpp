/*
 * Drives the game chooser from its list of games down through area, server and camp to the result
 * list it pushes, and checks the criteria and request that come out. A test that needs games at
 * once stores the list before opening the screen, since the chooser reads the stored list and
 * otherwise waits for a download. Each finished choice also enters the stored history, which the
 * strip above the chooser shows. Time is moved by hand: advance the clock, then run the pending
 * work, or delayed steps don't happen.
 */
#include "ChooserTest.h"

#include <algorithm>
#include <string>

#include "catalogue/records/DataCategoryCateModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "search/results/SearchDetailViewController.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"
#include "support/WholeOnPage.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;
using Strings = std::vector<std::string>;

class ChooseGoodsTest : public ChooserTest {
 protected:
  // The chooser is held by the screen, so the reference must not be used once the screen is gone.
  SearchOrderDetail2View& page(ChooseGoodsViewController& screen) { return *screen.categoryChooseView; }
  // The stored history's game names, newest first.
  static Strings history() {
    Strings names;
    // Read from the store and not from the screen's buttons, so it shows what a newly opened
    // screen would find.
    for (const auto& entry : ChooseGoodsViewController::storedHistory()) names.push_back(entry["gameName"].stringValue());
    return names;
  }
  // Null while a screen of another type is on top, such as the chooser itself, so the tests check
  // the result before they read its criteria.
  std::shared_ptr<SearchDetailViewController> pushedList() {
    return std::dynamic_pointer_cast<SearchDetailViewController>(top());
  }
};

TEST_F(ChooseGoodsTest, TheGamesOfTheKindStandInLetterSectionsWithChineseAndLatinNames) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  EXPECT_EQ(screen->title(), "选择");
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kGameLevel);
  EXPECT_EQ(tabTitle(chooser, 1), "游戏币");
  // Letters without a game, such as C or E, get no section and no place in the index.
  EXPECT_EQ(indexTitles(chooser), (Strings{"A", "B", "D", "F", "H", "J", "L", "M", "Q", "W", "X", "Y"}));
  // Latin names go by their letter among the Chinese ones, in the list's order.
  const Strings names = shownNames(chooser);
  // A Chinese name is filed under the first letter of its pinyin: 斗笠江湖 (dou) goes to D, where
  // DNR深渊契约 joins it. Inside a section the names aren't sorted further, so 王, 雾 and 武 stand as
  // they came.
  EXPECT_EQ(names, (Strings{"阿露娜远航", "百炼星途", "斗笠江湖", "DNR深渊契约", "风起青岚", "幻境方舟", "九霄云梦录",
                            "龙鳞纪元", "墨羽仙途", "青石剑歌", "Q萌牧场", "王庭之刃", "雾川行记", "武陵秋色",
                            "星穹织者", "云梦新章"}));
  // The jump field shows on the game level of this setting.
  auto field = chooser.searchBar.lock();
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isHidden());
  // The table's top edge is reckoned from this height as well, so the field's visibility and its
  // 50 points belong together.
  EXPECT_DOUBLE_EQ(chooser.searchBarLayoutH, 50);
}

TEST_F(ChooseGoodsTest, AllKindsListEveryStoredGameWithHashForTheRest) {
  cacheSeededGameList();
  auto screen = openChooseGoods(14);
  auto& chooser = page(*screen);
  const Strings titles = indexTitles(chooser);
  // A name that starts with a digit, like 3号星港, has no letter; it goes under "#", which comes
  // after the letters.
  EXPECT_EQ(titles.back(), "#");
  const Strings names = shownNames(chooser);
  EXPECT_EQ(names.size(), 19u) << "the game without kinds is never stored";
  EXPECT_EQ(names.back(), "3号星港");
  // Choosing a game of the all-kinds list keeps its kinds for the category lookup.
  tapEntry(chooser, "斗笠江湖");
  EXPECT_EQ(screen->model->BasicTypeSum, Value("0,1,2,5"));
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kAreaLevel);
}

TEST_F(ChooseGoodsTest, AreaServerAndKindLeadToTheResultListWithTheChoice) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  tapEntry(chooser, "九霄云梦录");
  EXPECT_EQ(tabTitle(chooser, 2), "九霄云梦录");
  // The first entry, 全区, stands for all areas and is put before the game's own; the server level
  // does the same with 全服.
  EXPECT_EQ(shownNames(chooser), (Strings{"全区", "电信一区", "电信二区", "网通一区", "双线区"}));
  tapEntry(chooser, "电信二区");
  EXPECT_EQ(tabTitle(chooser, 3), "电信二区");
  EXPECT_EQ(shownNames(chooser), (Strings{"全服", "凌云渡", "栖凤台", "望月楼"}));
  EXPECT_TRUE(chooser.campBtn.lock()->isHidden()) << "the game has no camps";
  tapEntry(chooser, "栖凤台");

  // No camps: the choice is complete; its category is asked for and the list opens.
  auto list = pushedList();
  ASSERT_NE(list, nullptr);
  const auto& criteria = *list->searchModel;
  // The ids nest, which makes a mix-up easy to see: game 106, area 10602, server 1060202.
  EXPECT_EQ(criteria.GameId.stringValue(), "106");
  EXPECT_EQ(criteria.GameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(criteria.GameAreaId.stringValue(), "10602");
  EXPECT_EQ(criteria.GameAreaName.stringValue(), "电信二区");
  EXPECT_EQ(criteria.GameServerId.stringValue(), "1060202");
  EXPECT_EQ(criteria.GameServerName.stringValue(), "栖凤台");
  EXPECT_EQ(criteria.cate.stringValue(), "5022") << "the game gold category";
  EXPECT_EQ(criteria.BasicType.intValue(), 1);
  EXPECT_FALSE(list->isSearch);
  EXPECT_EQ(list->title(), "九霄云梦录");
  // The pushed list's search has to go out before the recorded request bodies are read.
  settle();
  const auto sent = bodies(kSearchMethod);
  ASSERT_FALSE(sent.empty());
  // The body is searched for its leaf values by key, so the test doesn't depend on how deeply the
  // search terms are nested.
  EXPECT_EQ(leafValues(sent.back(), "gamerealid"), (Strings{"106"}));
  EXPECT_EQ(leafValues(sent.back(), "gamearearealid"), (Strings{"10602"}));
  EXPECT_EQ(leafValues(sent.back(), "gameserverrealid"), (Strings{"1060202"}));
  EXPECT_EQ(leafValues(sent.back(), "gametyperealid"), (Strings{"5022"}));
  EXPECT_EQ(sent.back()["limit"], 15);
  EXPECT_EQ(sent.back()["offset"], 1);
  // The game enters the history when the choice is complete; a refused choice leaves it empty, as
  // the test of kind 5 shows.
  EXPECT_EQ(history(), (Strings{"九霄云梦录"}));
}

TEST_F(ChooseGoodsTest, AllAreasFinishAtOnceWithTheNameAndNoId) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  tapEntry(chooser, "九霄云梦录");
  // "All areas" leaves no server to pick, so the choice ends here. The criteria keep the entry's
  // name for display, while the area and server ids stay empty.
  tapEntry(chooser, "全区");
  auto list = pushedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->searchModel->GameAreaName.stringValue(), "全区");
  EXPECT_TRUE(list->searchModel->GameAreaId.isNilOrNull());
  EXPECT_TRUE(list->searchModel->GameServerId.isNilOrNull());
}

TEST_F(ChooseGoodsTest, AGameWithCampsAsksForTheCampAfterTheServer) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  tapEntry(chooser, "斗笠江湖");
  EXPECT_FALSE(chooser.campBtn.lock()->isHidden());
  tapEntry(chooser, "江南区");
  tapEntry(chooser, "断桥");
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kCampLevel);
  // 全部 is the entry for all camps, put before the camps of the game.
  EXPECT_EQ(shownNames(chooser), (Strings{"全部", "天机阁", "逍遥谷", "无相寺"}));
  // With camps in play, the server is no longer the last step: the list may open only after a camp
  // is tapped.
  EXPECT_EQ(top(), screen) << "not finished before the camp";
  tapEntry(chooser, "逍遥谷");
  auto list = pushedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->searchModel->GameCampId.stringValue(), "1032");
  EXPECT_EQ(list->searchModel->GameCampName.stringValue(), "逍遥谷");
}

TEST_F(ChooseGoodsTest, AKindWithoutACategoryIsRefused) {
  cacheSeededGameList();
  auto screen = openChooseGoods(5);
  auto& chooser = page(*screen);
  EXPECT_EQ(shownNames(chooser), (Strings{"斗笠江湖", "LZX战术前线", "星穹织者"}));
  tapEntry(chooser, "斗笠江湖");
  // 全区 completes the choice at once, so the missing category shows here: a warning appears, no
  // list is pushed and no history is written.
  tapEntry(chooser, "全区");
  EXPECT_EQ(warning(), "暂不支持该类型交易");
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(history().empty());

  // Closed while its camps are still asked for, the screen and its chooser go.
  std::weak_ptr<ChooseGoodsViewController> weakScreen = screen;
  std::weak_ptr<SearchOrderDetail2View> weakPage = screen->categoryChooseView;
  tapTab(chooser, 2);
  // Game 103 is 斗笠江湖, which has camps, so a request is under way when the screen closes.
  chooser.downloadChooseGameCampDataWithGameId("103");
  // The test's own strong reference has to go first, or the screen could not expire. From here on
  // chooser must not be used either.
  screen.reset();
  home->dismissViewControllerAnimated(false);
  // Lets the camp request finish, so that its answer arrives after the screen was dismissed and
  // must not hold or need it.
  settle();
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakPage.expired());
}

TEST_F(ChooseGoodsTest, CategoryOfAKindFollowsItsNamesAndOrder) {
  cacheSeededGameList();
  auto category = [](int id, const char* name, int kind) {
    auto model = std::make_shared<DataCategoryCateModel>();
    model->Id = id;
    model->Name = name;
    model->BasicType = kind;
    return model;
  };
  // The order matters: 金币 stands before 游戏币 and 帐号 before 小号, so the expected ids show where a
  // name decides and not just the first match.
  std::vector<std::shared_ptr<DataCategoryCateModel>> withGold = {
      category(1, "金币", 1), category(2, "游戏币", 1), category(3, "元宝", 1), category(4, "装备", 0),
      category(5, "材料", 0), category(6, "帐号", 2), category(7, "小号", 2)};
  std::vector<std::shared_ptr<DataCategoryCateModel>> withoutGold = {category(1, "金币", 1), category(3, "元宝", 1),
                                                                     category(5, "材料", 0)};
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  struct Case {
    long long kind;
    const std::vector<std::shared_ptr<DataCategoryCateModel>>* categories;
    Value id;
  };
  // For kind 1 the name 游戏币 wins (id 2) although 金币 comes first; without it 元宝 (3) is taken. Kind
  // 0 gives 装备 (4), or 材料 (5) where that is missing. A kind with no category in the list gives
  // nil, which is the case that ends in the refusal.
  const Case cases[] = {{1, &withGold, "2"},   {1, &withoutGold, "3"}, {0, &withGold, "4"}, {0, &withoutGold, "5"},
                        {2, &withGold, "6"},   {2, &withoutGold, Value()}, {5, &withGold, Value()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(chooser.returnCateIdWithBasicType(c.kind, *c.categories), c.id);
  }
  // A game chosen under all kinds joins the categories of its kinds in their order.
  screen->model->BasicTypeSum = "2,0,5";
  // The kinds are looked up in the order of "2,0,5": 2 gives 6, 0 gives 4, and 5 has no category
  // and is left out, so the result is "6|4" without an empty part.
  chooser.codeBizCateDataWithCateArr(withGold);
  EXPECT_EQ(screen->model->cate, Value("6|4"));
}

TEST_F(ChooseGoodsTest, TypedInitialsJumpToTheSectionThenTheGame) {
  // Two sections result: A is section 0 and W is section 1, holding 王者, 问道, 武侠 and 雾川行记 as rows 0
  // to 3.
  cacheGameList(Json::array({{{"GameId", 1}, {"GameName", "阿露娜远航"}, {"basicType", "1"}},
                             {{"GameId", 2}, {"GameName", "王者"}, {"basicType", "1"}},
                             {{"GameId", 3}, {"GameName", "问道"}, {"basicType", "1"}},
                             {{"GameId", 4}, {"GameName", "武侠"}, {"basicType", "1"}},
                             {{"GameId", 5}, {"GameName", "雾川行记"}, {"basicType", "1"}}}));
  auto screen = openChooseGoods(1);
  auto& chooser = page(*screen);
  auto table = chooser.tableView.lock();
  ASSERT_NE(table, nullptr);
  // The search bar tapped, the keyboard up: the chooser has fitted its list above it.
  auto typed = ui::Driver::type("searchBar", "", finger());
  ASSERT_TRUE(typed) << typed.error;
  // The page is short here; the jumps are read from where the table was asked to scroll.
  table->setFrame({0, table->frame().y(), table->frame().width(), 60});
  runPending();
  typed = ui::Driver::type("searchBar", "w", finger());
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(chooser.Indexsection, 1);
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), ui::IndexPath::indexPathForRow(0, 1));
  // The letter is added to the one already there, so the field now reads "wx". 王者 is wz and 问道 is
  // wd, so row 2 is the first whose second initial fits; the x in 雾川行记 comes too late in its name.
  typed = ui::Driver::type("searchBar", "x", finger());
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), ui::IndexPath::indexPathForRow(2, 1)) << "武侠: 侠 is x";
  // Without this the next letters would be added to "wx". An emptied field also forgets the
  // section, which -1 stands for.
  typed = ui::Driver::clear("searchBar", finger());
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(chooser.Indexsection, -1);
  typed = ui::Driver::type("searchBar", "wd", finger());
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(table->indexPathsForVisibleRows().front(), ui::IndexPath::indexPathForRow(1, 1)) << "问道";
  // The list itself is never filtered.
  EXPECT_EQ(shownNames(chooser).size(), 5u);
}

TEST_F(ChooseGoodsTest, WithoutStoredGamesTheListIsDownloadedAndReadTwoSecondsLater) {
  auto screen = openChooseGoods(2);
  auto& chooser = page(*screen);
  // The version is stored as soon as the screen has opened, although the games aren't shown until
  // later.
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("Game_ListLocalVersion").intValue(), 12);
  EXPECT_TRUE(shownNames(chooser).empty());
  // The two checks enclose the two-second wait: nothing at 1.9 s, the games at 1.9 + 0.2 = 2.1 s.
  clock().advance(1.9);
  runPending();
  EXPECT_TRUE(shownNames(chooser).empty());
  clock().advance(0.2);
  runPending();
  EXPECT_FALSE(shownNames(chooser).empty());
  EXPECT_EQ(indexTitles(chooser).back(), "#") << "3号星港 trades accounts";
}

TEST_F(ChooseGoodsTest, TheHistoryKeepsTheLastThreeGamesNewestFirst) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  EXPECT_DOUBLE_EQ(screen->categoryHistoryRecordView.lock()->alpha(), 0);
  EXPECT_EQ(page(*screen).frame().y(), 0) << "without history the chooser covers the strip";
  auto record = [](const char* id, const char* name) {
    auto model = std::make_shared<DataGameListModel>();
    model->gm = id;
    model->gameName = name;
    model->basictype = 1;
    return model;
  };
  for (auto [id, name] : {std::pair{"101", "阿露娜远航"}, {"102", "百炼星途"}, {"103", "斗笠江湖"}, {"104", "风起青岚"}}) {
    // Calls the screen's final step directly with a ready record, which skips the taps through
    // area and server. The pop then brings the chooser screen back for the next game.
    screen->chooseOperationMethod(record(id, name));
    settle();
    flow()->popViewControllerAnimated(false);
    runPending();
  }
  // Four games were chosen and three are kept, so the oldest, 阿露娜远航, has dropped out.
  EXPECT_EQ(history(), (Strings{"风起青岚", "斗笠江湖", "百炼星途"}));
  // Coming back shows them; two of them would show only the first separator.
  EXPECT_EQ(screen->historyChoosedGameRecordArr.size(), 3u);
  EXPECT_EQ(screen->histroyRecord1Btn.lock()->currentTitle(), "风起青岚");
  EXPECT_EQ(screen->historyRecord3Btn.lock()->currentTitle(), "百炼星途");
  EXPECT_DOUBLE_EQ(screen->historyRecord3Btn.lock()->alpha(), 1);
  EXPECT_FALSE(screen->secondSegLabel.lock()->isHidden());
  // With a history the strip is visible and the chooser starts below it, where it stood at 0
  // before.
  EXPECT_EQ(page(*screen).frame().y(), ChooseGoodsViewController::kStripHeight);

  // A history button opens the list with that game and moves it to the front.
  std::string error;
  ASSERT_TRUE(screen->historyRecord3Btn.lock()->tap(&error)) << error;
  settle();
  auto list = pushedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->searchModel->GameId.stringValue(), "102");
  // The game chosen again is moved, not added twice: it leaves the third place, and the count
  // stays at three.
  EXPECT_EQ(history(), (Strings{"百炼星途", "风起青岚", "斗笠江湖"}));
}

// A game's or an area's name longer than its button's third or share of the screen stays whole on
// one line: its button grows, and the strip or the row of tabs swipes sideways to it, keeping its
// height, so that the chooser's list below keeps its place; short names keep the buttons' shares.
TEST_F(ChooseGoodsTest, LongGameAndAreaNamesShowWholeOnTheHistoryAndTheTabs) {
  const std::string kLongGame = "九霄云梦录·星海征途怀旧经典永久免费纪念版本（新区火爆开放中）";
  const std::string kLongArea = "电信一区活动期间每日登录领好礼，超时未处理订单自动取消";
  // The marketplace names game 106 and its first area so, long or as seeded.
  auto name = [&](const std::string& game, const std::string& area) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (auto& entry : state.collection("games")) {
        // The id may be stored as text or as a number, so an entry is passed over only if it
        // matches neither form.
        if (entry["GameId"] != "106" && entry["GameId"] != 106) continue;
        entry["GameName"] = game;
        entry["Areas"][0]["Name"] = area;
      }
    });
    // The stored list is written again after the renaming, because the chooser takes its names
    // from there and not from the marketplace.
    cacheSeededGameList();
  };
  // The button shows its title whole, lies on the strip or row in one piece after the button
  // before it, and the swipe of the strip or row reaches its end.
  auto holdsWhole = [](ui::Button& button, double from, double share, const ui::ScrollView& row) {
    SCOPED_TRACE(button.name() + " " + button.currentTitle());
    EXPECT_EQ(page::cutOf(*page::titleBoxOf(button)), "");
    EXPECT_DOUBLE_EQ(button.frame().minX(), from);
    // Thirds such as 320 / 3 can't be held exactly in a double, hence the small allowance.
    EXPECT_GE(button.frame().width(), share - 1e-6);
    EXPECT_LE(button.frame().maxX(), row.contentSize().width + 1e-6);
    EXPECT_EQ(button.superview().get(), &row);
    // The right edge is returned so the caller can pass it on as the place where the next button
    // must begin.
    return button.frame().maxX();
  };
  for (const int width : {320, 375, 414}) {
    for (const bool longNames : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (longNames ? " long names" : " short names"));
      // The screen of the previous round is closed before the width changes, and a new window is
      // then built for the new width.
      home->dismissViewControllerAnimated(false);
      runPending();
      ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
      window = ui::Window::makeKeyWindowWithRoot(home);
      const std::string game = longNames ? kLongGame : "九霄云梦录";
      const std::string area = longNames ? kLongArea : "电信一区";
      name(game, area);
      // Written straight to the store before the screen opens. The first entry has to carry the
      // same name as the renamed game, as the button shows the stored name.
      Json stored = Json::array({{{"gm", "106"}, {"gameName", game}}, {{"gm", "102"}, {"gameName", "百炼星途"}}});
      platform::UserDefaults::standard()->setString(stored.dump(), "CategoryHistory");
      auto screen = openChooseGoods(1);
      ASSERT_NE(screen, nullptr);
      finishAnimations();
      ui::Window::layoutAndDisplayAll();
      auto strip = screen->historyScrollView.lock();
      ASSERT_NE(strip, nullptr);
      const double third = width / 3.0;
      double x = holdsWhole(*screen->histroyRecord1Btn.lock(), 0, third, *strip);
      EXPECT_EQ(screen->histroyRecord1Btn.lock()->currentTitle(), game);
      // The strip swipes as far as the second game, the last stored, and no further.
      const double end = holdsWhole(*screen->historyRecord2Btn.lock(), x, third, *strip);
      // Short names fill two thirds of the strip, so its content is just as wide as the screen and
      // there is nothing to swipe; long ones push the end beyond it.
      EXPECT_DOUBLE_EQ(strip->contentSize().width, std::max(end, static_cast<double>(width)));
      if (!longNames) {
        EXPECT_DOUBLE_EQ(x, third);
      }
      EXPECT_DOUBLE_EQ(screen->categoryHistoryRecordView.lock()->frame().height(), ChooseGoodsViewController::kStripHeight);
      auto& chooser = page(*screen);
      EXPECT_DOUBLE_EQ(chooser.frame().minY(), ChooseGoodsViewController::kStripHeight);
      // Noted while the games are shown with the jump field above them, to compare with the list's
      // place after the taps.
      const double listTop = chooser.tableView.lock()->frame().minY();

      // The game chosen, and then its first area, name their tabs.
      tapEntry(chooser, game);
      tapEntry(chooser, area);
      ui::Window::layoutAndDisplayAll();
      auto row = chooser.tabScrollView.lock();
      ASSERT_NE(row, nullptr);
      EXPECT_DOUBLE_EQ(row->frame().height(), SearchOrderDetail2View::kTabRowHeight);
      EXPECT_EQ(tabTitle(chooser, 3), area);
      const double share = width / 3.0;  // game, area and server: the game has no camps
      x = holdsWhole(*chooser.gameBtn.lock(), 0, share, *row);
      if (!longNames) {
        EXPECT_DOUBLE_EQ(x, share);
      }
      x = holdsWhole(*chooser.areaBtn.lock(), x, share, *row);
      holdsWhole(*chooser.serverBtn.lock(), x, share, *row);
      // The level shown (the servers) lies in sight; the list follows the row at once.
      EXPECT_TRUE(page::within(*chooser.serverBtn.lock(), *row)) << page::rectText(page::inWindow(*chooser.serverBtn.lock()));
      // The list starts where the tab row ends, plus the height the jump field takes at this
      // level.
      EXPECT_DOUBLE_EQ(chooser.tableView.lock()->frame().minY(), row->frame().maxY() + chooser.searchBarLayoutH);
      EXPECT_LE(chooser.tableView.lock()->frame().minY(), listTop);
    }
  }
  // The main screen is shared with the tests that follow, which would otherwise run at the last
  // width, 414.
  ui::Screen::mainScreen().reset();
}

TEST_F(ChooseGoodsTest, OddStoredHistoryShowsNothing) {
  // Three ways to be wrong: text that isn't JSON, an object in place of the list, and a list whose
  // entries aren't objects. Each must look like having no history, with the strip invisible.
  for (const char* stored : {"not json", "{\"gm\": 1}", "[1, \"x\", null]"}) {
    SCOPED_TRACE(stored);
    platform::UserDefaults::standard()->setString(stored, "CategoryHistory");
    auto screen = openChooseGoods(1);
    EXPECT_TRUE(screen->historyChoosedGameRecordArr.empty());
    EXPECT_DOUBLE_EQ(screen->categoryHistoryRecordView.lock()->alpha(), 0);
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(ChooseGoodsTest, TheKindIsCountedOnceWhenTheScreenLoads) {
  // Four screens are opened and three events are expected, so not every kind has one. The whole
  // list is compared, so counting a kind twice would fail the test too.
  for (long long kind : {2, 5, 0, 1}) {
    openChooseGoods(kind);
    home->dismissViewControllerAnimated(false);
    runPending();
  }
  EXPECT_EQ(platform::outside::LocalAnalytics::shared()->eventIds(),
            (Strings{"kUMGameAccount", "kUMGameEquipment", "gameGoldClick"}));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

class IndexLetterTest : public ChooserTest {};

TEST_F(IndexLetterTest, TheLetterShowsWhileTheGamesScrollAndHidesLater) {
  cacheSeededGameList();
  auto screen = openChooseGoods(14);
  auto& chooser = *screen->categoryChooseView;
  auto letter = chooser.indexLabel.lock();
  auto table = chooser.tableView.lock();
  ASSERT_TRUE(letter && table);
  EXPECT_TRUE(letter->isHidden());
  std::string error;
  ASSERT_TRUE(table->drag({0, -300}, std::nullopt, std::nullopt, &error)) << error;
  EXPECT_FALSE(letter->isHidden());
  const auto first = table->indexPathsForVisibleRows().front();
  // The letter belongs to the section of the topmost visible row. It is taken from that section's
  // first game and turned into a title the same way as the index.
  EXPECT_EQ(letter->text(), SearchOrderDetail2View::titleForGroup(chooser.gameArr[static_cast<std::size_t>(first.section)].front()->section));
  runPending();
  EXPECT_TRUE(letter->transform().isIdentity());
  // It grows over 0.25 s, stays 1.5 s more and shrinks over 0.25 s (counted from the drag's end).
  clock().advance(1.4);
  runPending();
  EXPECT_FALSE(letter->isHidden());
  clock().advance(0.5);
  runPending();
  EXPECT_FALSE(letter->isHidden()) << "shrinking";
  clock().advance(0.2);
  runPending();
  EXPECT_TRUE(letter->isHidden());

  // A touch on the index shows the touched letter at once and scrolls to its section.
  ASSERT_TRUE(table->tapSectionIndexTitle("W", &error)) << error;
  EXPECT_FALSE(letter->isHidden());
  EXPECT_EQ(letter->text(), "W");
  const Strings titles = indexTitles(chooser);
  // The index titles follow the order of the sections, so the place of "W" among them is the
  // section the table must have scrolled to.
  EXPECT_EQ(table->indexPathsForVisibleRows().front().section,
            static_cast<long>(std::find(titles.begin(), titles.end(), "W") - titles.begin()));
  // A touch shows the letter without the growing phase, so the times are shorter: it shrinks from
  // 1.5 s, is still visible at 1.6 s and is gone by 2.1 s.
  clock().advance(1.6);
  runPending();
  EXPECT_FALSE(letter->isHidden()) << "shrinking";
  clock().advance(0.5);
  runPending();
  EXPECT_TRUE(letter->isHidden());
}

}  // namespace
}  // namespace vorn::test
