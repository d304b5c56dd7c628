// The search road as a user drives it against the local marketplace: every step through the
// driver that `vorn` uses (type, tap, select a row, swipe), every check on what the screen shows.
#include <algorithm>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/BaseNavigationController.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "search/scenes/SearchScenes.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

using Strings = std::vector<std::string>;

class SearchRoadTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerSearchScenes();
  }
  // Shows a scene as the home page shows it: the root of its own navigation container.
  void show(const std::string& storyboard, const std::string& scene,
            const std::function<void(ui::ViewController&)>& prepare = nullptr) {
    auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(scene);
    ASSERT_NE(screen, nullptr) << ui::Storyboard::lastError();
    if (prepare) prepare(*screen);
    ASSERT_TRUE(home->presentViewController(BaseNavigationController::withRoot(screen), false));
    settle();
  }
  static void ok(const ui::Driver::Result& result) { ASSERT_TRUE(result) << result.error; }
  // The screen on top, as the renderer sees it.
  static std::shared_ptr<ui::ViewController> current() { return ui::CurrentScreen::capture().controller; }
  static Strings warnings() {
    Strings out;
    for (const auto& line : ui::Renderer::renderLines())
      if (line.rfind("warning:", 0) == 0) out.push_back(line);
    return out;
  }
  // The texts of the rows of the table of that name that shows, scrolling through it.
  static Strings rows(const std::string& table) {
    Strings out;
    auto view = ui::Driver::findOnScreen<ui::TableView>(table);
    if (!view) return out;
    view->reloadData();
    for (long section = 0; section < view->numberOfSections(); ++section) {
      for (long row = 0; row < view->numberOfRowsInSection(section); ++row) {
        view->scrollToRowAtIndexPath({section, row}, ui::TableViewScrollPosition::None, false);
        auto cell = view->cellForRowAtIndexPath({section, row});
        out.push_back(cell ? cell->textLabel()->text() : std::string());
      }
    }
    return out;
  }
  // Taps the row that reads `text` in the table of that name.
  void selectRowReading(const std::string& table, const std::string& text) {
    auto view = ui::Driver::findOnScreen<ui::TableView>(table);
    ASSERT_NE(view, nullptr) << table;
    long flat = 0;
    const Strings shown = rows(table);
    auto it = std::find(shown.begin(), shown.end(), text);
    ASSERT_NE(it, shown.end()) << text << " is not in " << table;
    const long wanted = static_cast<long>(it - shown.begin());
    for (long section = 0; section < view->numberOfSections(); ++section) {
      const long count = view->numberOfRowsInSection(section);
      if (wanted < flat + count) {
        ok(ui::Driver::selectRow(table, section, wanted - flat));
        settle();
        return;
      }
      flat += count;
    }
  }
  std::shared_ptr<SearchDetailViewController> list() const {
    return std::dynamic_pointer_cast<SearchDetailViewController>(current());
  }
};

TEST_F(SearchRoadTest, KeywordSuggestionsPagesFiltersAndHistory) {
  show("Search", "SearchController");
  ASSERT_NE(std::dynamic_pointer_cast<SearchController>(current()), nullptr);

  // Each keystroke brings its suggestions.
  ok(ui::Driver::type("searchTextField", "极", finger()));
  settle();
  EXPECT_EQ(rows("notesTableView"), (Strings{"极品装备"}));
  ok(ui::Driver::type("searchTextField", "品", finger()));
  settle();
  EXPECT_EQ(rows("notesTableView"), (Strings{"极品装备"}));
  ok(ui::Driver::clear("searchTextField", finger()));
  ok(ui::Driver::type("searchTextField", "九霄", finger()));
  settle();
  const Strings suggested = rows("notesTableView");
  ASSERT_FALSE(suggested.empty());
  EXPECT_EQ(suggested.front(), "九霄云梦录");

  // A suggestion opens the result list: 15 offers a page, more as the user pulls.
  ok(ui::Driver::selectRow("notesTableView", 0, 0));
  settle();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->dataArr.size(), 15u);
  ok(ui::Driver::swipe("tableView", "up", 5000));
  settle();
  EXPECT_EQ(list()->dataArr.size(), 30u);
  // Past the last page the list says there is nothing more, and keeps what it shows.
  for (int pull = 0; pull < 5 && warnings().empty(); ++pull) {
    ok(ui::Driver::swipe("tableView", "up", 5000));
    settle();
  }
  EXPECT_EQ(warnings(), (Strings{"warning: \"暂无相关商品信息\""}));
  EXPECT_EQ(list()->dataArr.size(), 60u);
  clock().advance(3);
  runPending();

  // Sorted by price, low to high.
  ok(ui::Driver::tap("默认排序"));
  runPending();
  selectRowReading("tableView", "价格从低到高");
  clock().advance(0.5);
  settle();
  EXPECT_EQ(list()->searchModel->sort.intValue(), 1);
  EXPECT_EQ(list()->dataArr.size(), 15u);

  // Narrowed to an area and a server through the chooser page.
  ok(ui::Driver::tap("游戏"));
  runPending();
  selectRowReading("tableView", "九霄云梦录");
  selectRowReading("tableView", "电信一区");
  selectRowReading("tableView", "紫霄宫");
  clock().advance(0.5);
  settle();
  const auto& criteria = *list()->searchModel;
  EXPECT_EQ(criteria.GameId.stringValue(), "106");
  EXPECT_EQ(criteria.GameAreaId.stringValue(), "10601");
  EXPECT_EQ(criteria.GameServerId.stringValue(), "1060101");
  ASSERT_FALSE(list()->dataArr.empty());
  for (const auto& row : list()->dataArr) EXPECT_EQ(row->model->ServerName.stringValue(), "紫霄宫");

  // Back on the keyword screen, the searches are in the history, newest first; the game chosen
  // took the place of the keyword that found it.
  ok(ui::Driver::back());
  settle();
  ok(ui::Driver::type("searchTextField", "极品", finger()));
  ok(ui::Driver::pressReturn("searchTextField", finger()));
  settle();
  ok(ui::Driver::back());
  settle();
  const Strings history = rows("tableViewHistory");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0], "极品");
  EXPECT_EQ(history[1], "九霄云梦录");
}

TEST_F(SearchRoadTest, ChoosingTheKindGameAreaAndServerOpensTheirOffers) {
  // The game list comes from the marketplace the first time the chooser needs it.
  show("Main", "ChooseGoodsViewController", [](ui::ViewController& screen) {
    auto model = std::make_shared<DataGameListModel>();
    model->basictype = 2;
    dynamic_cast<ChooseGoodsViewController&>(screen).setModel(model);
  });
  clock().advance(2);
  settle();
  const Strings games = rows("tableView");
  ASSERT_FALSE(games.empty());
  EXPECT_EQ(games.back(), "3号星港");
  selectRowReading("tableView", "LZX战术前线");
  selectRowReading("tableView", "全区");
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->title(), "LZX战术前线");
  ASSERT_FALSE(list()->dataArr.empty());
  for (const auto& row : list()->dataArr) {
    EXPECT_EQ(row->model->GameName.stringValue(), "LZX战术前线");
    EXPECT_EQ(row->model->ServiceType.intValue(), 5) << "account offers";
  }
}

}  // namespace
}  // namespace vorn::test
