// The user changes what a list asks for while one of its pages, or a level of the chooser, is on
// its way: the list ends with the first page of what was asked last, and a reply asked for an
// earlier choice shows nowhere.
#include <functional>
#include <string>
#include <vector>

#include "ResultListTest.h"
#include "catalogue/records/DataGameAreaModel.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/filters/SearchOrderDetail3CellModel.h"
#include "search/filters/SearchOrderDetail3View.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchResultTermModel.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

constexpr const char* kAreaMethod = "zamet.lm.game.Area.get";
constexpr const char* kServerMethod = "zamet.lm.game.Server.get";
constexpr const char* kCampMethod = "zamet.lm.game.Race.get";
constexpr const char* kCategoryMethod = "zamet.lm.new.bizcategorys.get";
constexpr const char* kSubCategoryMethod = "zamet.lm.new.bizcategorytype.get";

class CriteriaWhileLoadingTest : public ResultListTest {
 protected:
  // A new keyword in the list's own field, as a finger corrects it, while `held` keeps replies back.
  void searchAgain(const std::string& keyword, const sim::Hold& held) {
    for (const auto& done : {ui::Driver::clear("searchTextField", finger(held)),
                             ui::Driver::type("searchTextField", keyword, finger(held)),
                             ui::Driver::pressReturn("searchTextField", finger(held))})
      ASSERT_TRUE(done) << done.error;
    settle(held);
  }
  // The footer that a flick to the end of the list brings into view.
  void flick(SearchDetailViewController& list, const sim::Hold& held) {
    table(list)->refreshFooter()->beginRefreshing();
    settle(held);
  }
  // A title of the filter panel's open page tapped, and the panel given time to close.
  void tapTitle(const std::string& title) {
    const auto tapped = ui::Driver::tap(title);
    ASSERT_TRUE(tapped) << title << ": " << tapped.error;
    runPending();
  }
  void openPanelPage(SearchDetailViewController& list, int page) {
    tapOrderButton(list, page);
    clock().advance(0.3);  // the page drops down
    runPending();
  }
  // The marketplace's offer of that number.
  Json offer(const std::string& id) {
    Json found;
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& entry : state.collection("offers"))
        if (entry.value("OfferNo", "") == id) found = entry;
    });
    return found;
  }
  // Whether an offer holds the keyword where the search looks for it.
  bool holdsKeyword(const std::string& id, const std::string& keyword) {
    const Json found = offer(id);
    for (const char* field : {"Title", "GameName", "GameAreaName", "GameServerName", "GameRaceName", "CateName", "SubCateName"})
      if (found.value(field, "").find(keyword) != std::string::npos) return true;
    return false;
  }
  // The rows shown are the first page of the list's criteria: those a pull-down with nothing held
  // brings. The list is pulled down for it.
  void expectTheFirstPageOfItsCriteria(SearchDetailViewController& list) {
    const Strings shown = offerIds(list);
    EXPECT_EQ(shown.size(), 15u);
    EXPECT_EQ(lastSearch()["offset"], 1);
    pullDown(list);
    EXPECT_EQ(shown, offerIds(list));
  }
  void closeList() {
    home->dismissViewControllerAnimated(false);
    settle();
  }
  // The names a level of the chooser shows.
  static Strings levelNames(const DataGameAreaModel::List& level) {
    Strings names;
    for (const auto& entry : level) names.push_back(entry->Name.stringValue());
    return names;
  }
};

TEST_F(CriteriaWhileLoadingTest, ANewKeywordWhileAPageLoadsEndsWithItsFirstPage) {
  struct Case {
    const char* what;
    bool nextPage;     // else the first page is under way
    bool bothHeld;     // else only the earlier page is held, and its answer comes last
  };
  const Case cases[] = {
      {"the first page of 金 comes after 装备's", false, false},
      {"the first page of 金, then 装备's, in turn", false, true},
      {"the next page of 金 comes after 装备's first", true, false},
      {"the next page of 金, then 装备's first, in turn", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto list = searchKeyword("金");
    ASSERT_EQ(list->dataArr.size(), 15u);
    auto hold = holdNext(kSearchMethod, c.bothHeld ? sim::Marketplace::kEveryRequest : 1);
    auto refresh = c.nextPage ? std::static_pointer_cast<ui::RefreshComponent>(table(*list)->refreshFooter())
                              : std::static_pointer_cast<ui::RefreshComponent>(table(*list)->refreshHeader());
    refresh->beginRefreshing();
    ASSERT_TRUE(held(hold));
    searchAgain("装备", hold);
    hold.release();
    settle();

    EXPECT_EQ(list->searchModel->keyword.stringValue(), "装备");
    for (const auto& id : offerIds(*list)) EXPECT_TRUE(holdsKeyword(id, "装备")) << id;
    expectTheFirstPageOfItsCriteria(*list);
    // The next pull-up brings 装备's second page after its first.
    pullUp(*list);
    EXPECT_EQ(lastSearch()["offset"], 2);
    ASSERT_EQ(list->dataArr.size(), 30u);
    for (const auto& id : offerIds(*list)) EXPECT_TRUE(holdsKeyword(id, "装备")) << id;
    closeList();
  }
}

TEST_F(CriteriaWhileLoadingTest, ASortOrAFilterFollowedByAFlickBeforeItsReloadEndsWithItsFirstPage) {
  struct Case {
    const char* what;
    int page;                    // of the panel: 1 the sort page, 2 the sift page
    std::vector<std::string> titles;  // tapped on it
  };
  const Case cases[] = {
      {"价格从低到高", 1, {"价格从低到高"}},
      {"100-200元", 2, {"100-200元", "确定"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto list = searchKeyword("金");
    pullUp(*list);
    ASSERT_EQ(list->dataArr.size(), 30u);
    openPanelPage(*list, c.page);
    for (const auto& title : c.titles) tapTitle(title);
    clock().advance(0.3);  // the panel has closed; the reload comes at half a second
    runPending();
    // The flick's page is slow: it is still on its way when the reload's moment comes.
    auto hold = holdNext(kSearchMethod, sim::Marketplace::kEveryRequest);
    flick(*list, hold);
    clock().advance(SearchDetailViewController::kReloadDelay);
    settle(hold);
    hold.release();
    settle();

    double previous = 0;
    for (const auto& row : list->dataArr) {
      const double price = std::stod(row->model->Price.stringValue());
      if (c.page == 1) {
        EXPECT_GE(price, previous) << row->model->Id.stringValue();
      } else {
        EXPECT_TRUE(price >= 100 && price <= 200) << row->model->Id.stringValue() << " at " << price;
      }
      previous = price;
    }
    expectTheFirstPageOfItsCriteria(*list);
    closeList();
  }
}

// A game chosen on the chooser takes the keyword out of the criteria at once; when its areas are
// refused, nothing reloads, and the rows shown are still the keyword's. A flick then brings no
// next page of other criteria after them: the list reloads from the first page.
TEST_F(CriteriaWhileLoadingTest, AFlickAfterTheCriteriaChangedUnseenReloadsFromTheFirstPage) {
  auto list = searchKeyword("金");
  ASSERT_EQ(list->dataArr.size(), 15u);
  openPanelPage(*list, 0);
  auto& chooser = *list->searchOrderView.lock()->view2;
  const Strings games = shownNames(chooser);
  ASSERT_FALSE(games.empty());
  auto hold = holdNext(kAreaMethod);
  tapEntry(chooser, games[0], &hold);
  ASSERT_TRUE(held(hold));
  hold.letGo({sim::LetGo::Way::Status, 3});
  settle();
  tapOrderButton(*list, 0);
  clock().advance(0.3);
  runPending();
  ASSERT_TRUE(list->searchModel->keyword.isNilOrNull());
  ASSERT_EQ(list->dataArr.size(), 15u);

  pullUp(*list);
  expectTheFirstPageOfItsCriteria(*list);
  EXPECT_TRUE(leafValues(lastSearch(), "keyword").empty());
}

TEST_F(CriteriaWhileLoadingTest, CampsOfAnEarlierGameAnsweredLastAreNotTheCampLevel) {
  cacheSeededGameList();
  auto screen = openChooseGoods(1);
  auto& chooser = *screen->categoryChooseView;
  // The camps of 龙鳞纪元 as a choice of it alone brings them.
  tapEntry(chooser, "龙鳞纪元");
  const Strings camps = levelNames(chooser.campArr);
  ASSERT_GT(camps.size(), 1u);
  tapTab(chooser, SearchOrderDetail2View::kGameLevel);

  // The camps are fetched quietly: the user goes on while those of 斗笠江湖 are on their way.
  auto hold = holdNext(kCampMethod);
  tapEntry(chooser, "斗笠江湖", &hold);
  ASSERT_TRUE(held(hold));
  tapTab(chooser, SearchOrderDetail2View::kGameLevel, &hold);
  tapEntry(chooser, "龙鳞纪元", &hold);
  hold.release();
  settle();
  EXPECT_EQ(levelNames(chooser.campArr), camps);
  tapEntry(chooser, "一区");
  tapEntry(chooser, "赤龙");
  EXPECT_EQ(chooser.type, SearchOrderDetail2View::kCampLevel);
  EXPECT_EQ(shownNames(chooser), camps);
}

// The levels a reply fills, each asked for one choice and answered after the user made another:
// the later choice's reply comes first, the earlier one's last.
TEST_F(CriteriaWhileLoadingTest, ALevelAskedForAnEarlierChoiceIsDroppedWhenItComesLast) {
  cacheSeededGameList();
  auto game = [](const char* id, const char* name) {
    auto entry = std::make_shared<SearchResultTermModel>();
    entry->Id = id;
    entry->Name = name;
    return entry;
  };
  auto area = [](const char* id, const char* name) { return chooser_page::entryWith(Value(id), Value(name)); };
  struct Case {
    const char* what;
    const char* method;
    std::function<void(SearchOrderDetail2View&)> askEarlier, askLater;
    std::function<Strings(SearchOrderDetail2View&)> level;
    Strings later;  // the level as the later choice has it
  };
  const Case cases[] = {
      {"the areas of 斗笠江湖, then of 龙鳞纪元", kAreaMethod,
       [&](SearchOrderDetail2View& page) {
         page.gameModel = game("103", "斗笠江湖");
         page.downloadChooseAreaDataWithGameId(Value("103"), false);
       },
       [&](SearchOrderDetail2View& page) {
         page.gameModel = game("107", "龙鳞纪元");
         page.downloadChooseAreaDataWithGameId(Value("107"), false);
       },
       [](SearchOrderDetail2View& page) { return levelNames(page.areaArr); }, Strings{"全区", "一区", "二区"}},
      {"the servers of 江南区, then of 塞北区", kServerMethod,
       [&](SearchOrderDetail2View& page) {
         page.gameModel = game("103", "斗笠江湖");
         page.areaModel = area("10301", "江南区");
         page.downloadChooseGameServerDataWithAreaId(Value("10301"));
       },
       [&](SearchOrderDetail2View& page) {
         page.areaModel = area("10302", "塞北区");
         page.downloadChooseGameServerDataWithAreaId(Value("10302"));
       },
       [](SearchOrderDetail2View& page) { return levelNames(page.serverArr); }, Strings{"全服", "雁门", "长城脚下"}},
      // The category that completes the choice: each list it opens, by the category it asks for.
      {"the categories of 斗笠江湖, then of 龙鳞纪元", kCategoryMethod,
       [&](SearchOrderDetail2View& page) {
         page.gameModel = game("103", "斗笠江湖");
         page.downloadBizCategoryCate();
       },
       [&](SearchOrderDetail2View& page) {
         page.gameModel = game("107", "龙鳞纪元");
         page.downloadBizCategoryCate();
       },
       [this](SearchOrderDetail2View&) {
         Strings opened;
         for (const auto& screen : flow()->viewControllers())
           if (auto list = std::dynamic_pointer_cast<SearchDetailViewController>(screen))
             opened.push_back(list->searchModel->cate.stringValue());
         return opened;
       },
       Strings{"5025"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = openChooseGoods(1);
    auto& chooser = *screen->categoryChooseView;
    auto hold = holdNext(c.method);
    c.askEarlier(chooser);
    ASSERT_TRUE(held(hold));
    c.askLater(chooser);
    settle(hold);
    EXPECT_EQ(c.level(chooser), c.later);
    hold.release();
    settle();
    EXPECT_EQ(c.level(chooser), c.later);
    EXPECT_TRUE(chooser.gameModel) << "the earlier reply forgets no choice";
    home->dismissViewControllerAnimated(false);
    settle();
  }
}

// The sift page's rows of categories and sub-categories belong to the game and the category chosen
// when they come.
TEST_F(CriteriaWhileLoadingTest, CategoriesOfAnEarlierGameOrCategoryAreNoRowOfTheSiftPage) {
  auto list = searchKeyword("金");
  auto panel = list->searchOrderView.lock();
  ASSERT_NE(panel, nullptr);
  auto& criteria = *list->searchModel;
  auto categoryRow = [&] {
    Strings titles;
    if (panel->view3->dataArr.size() > 2)
      for (const auto& chip : panel->view3->dataArr[2]->itemArr.json()) titles.push_back(chip.value("title", ""));
    return titles;
  };

  // The categories of 斗笠江湖 come after the user chose 龙鳞纪元, whose own came first.
  auto hold = holdNext(kCategoryMethod);
  criteria.GameId = "103";
  panel->downloadBizCategoryCate();
  ASSERT_TRUE(held(hold));
  criteria.GameId = "107";
  panel->downloadBizCategoryCate();
  settle(hold);
  const Strings later = categoryRow();
  ASSERT_FALSE(later.empty());
  hold.release();
  settle();
  EXPECT_EQ(panel->view3->dataArr.size(), 3u);
  EXPECT_EQ(categoryRow(), later);

  // The sub-categories of 装备 come after the user chose another category, whose own came first.
  ASSERT_EQ(panel->view3->dataArr.size(), 3u);
  auto sub = holdNext(kSubCategoryMethod);
  panel->siftCateAreaWithItems(Value(Json::array({{{"cateId", "5024"}, {"index", 100}, {"basicType", 0}, {"title", "装备"}}})));
  ASSERT_TRUE(held(sub));
  panel->siftCateAreaWithItems(Value(Json::array({{{"cateId", "5025"}, {"index", 101}, {"basicType", 1}, {"title", "游戏币"}}})));
  settle(sub);
  EXPECT_EQ(panel->view3->dataArr.size(), 3u) << "游戏币 has no sub-categories";
  sub.release();
  settle();
  EXPECT_EQ(panel->view3->dataArr.size(), 3u) << "装备's sub-categories are no row of 游戏币";
}

}  // namespace
}  // namespace vorn::test
