/*
 * Drives the search screens for tests: it registers the scenes, presents the search screen, fills
 * the cached game list and turns tables and request bodies into plain strings. SetUp has to run
 * first, because openSearch looks its scene up in the storyboard that registerSearchScenes
 * provides. Opening goes through present, and resultList then reads whatever screen is on top of
 * that flow.
 */
#include "SearchScreensTest.h"

#include "session/NetCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "sim/MarketplaceState.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "search/scenes/SearchScenes.h"
#include "store/DBManger.h"
#include "support/StandInScreens.h"

namespace vorn::test {

void SearchScreensTest::SetUp() {
  ScreenTest::SetUp();
  registerSearchScenes();
  registerStandInScenes();  // the storefront's scenes the results open
}

std::shared_ptr<SearchController> SearchScreensTest::openSearch() {
  auto screen = ui::Storyboard::storyboardWithName("Search")->instantiate<SearchController>("SearchController");
  EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
  present(screen);
  return screen;
}

std::shared_ptr<SearchDetailViewController> SearchScreensTest::resultList() {
  auto list = std::dynamic_pointer_cast<SearchDetailViewController>(top());
  // Null when the top screen is of another type; the helper then returns at once, without
  // settling, so a caller has to check the result.
  if (!list) return nullptr;
  settle();
  return list;
}

void SearchScreensTest::cacheSeededGameList() {
  platform::Json list = platform::Json::array();
  marketplace->withState([&](sim::MarketplaceState& state) {
    for (const auto& game : state.collection("games"))
      list.push_back({{"GameId", game["GameId"]}, {"GameName", game["GameName"]}, {"basicType", game["basicType"]}});
  });
  // An ASSERT leaves just this helper: with no seeded games nothing is cached, but the calling
  // test goes on.
  ASSERT_FALSE(list.empty());
  cacheGameList(list);
}

void SearchScreensTest::cacheGameList(const platform::Json& games) {
  platform::UserDefaults::standard()->setObject(platform::Value(12), "Game_ListNewVersions");
  DBManger::shareDBManager()->cacheGameList(games);
}

std::vector<std::string> SearchScreensTest::rowTexts(ui::TableView& table, long section) {
  std::vector<std::string> texts;
  table.reloadData();
  for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(path);
    // A row without a cell adds an empty string, so the index of a text stays equal to its row
    // number.
    texts.push_back(cell ? cell->textLabel()->text() : std::string());
  }
  return texts;
}

namespace {
// Walks the query tree depth first, adding a node's own value before those of its children. A node
// may have both a value and a queryList, and then both count. Values that are not strings are
// passed over.
void collectLeaves(const platform::Json& node, const std::string& field, std::vector<std::string>& out) {
  if (!node.is_object()) return;
  if (node.contains("field") && node["field"] == field && node.contains("value") && node["value"].is_string())
    out.push_back(node["value"].get<std::string>());
  if (node.contains("queryList") && node["queryList"].is_array())
    for (const auto& child : node["queryList"]) collectLeaves(child, field, out);
}
}  // namespace

std::vector<std::string> SearchScreensTest::leafValues(const platform::Json& body, const std::string& field) {
  std::vector<std::string> out;
  if (body.is_object() && body.contains("lstQuery")) collectLeaves(body["lstQuery"], field, out);
  return out;
}

}  // namespace vorn::test
