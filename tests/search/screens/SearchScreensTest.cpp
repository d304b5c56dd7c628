#include "SearchScreensTest.h"

#include "foundation/kit/TopAlertView.h"
#include "session/NetCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "sim/MarketplaceState.h"
#include "search/SearchController.h"
#include "search/SearchDetailViewController.h"
#include "search/SearchScenes.h"
#include "store/DBManger.h"

namespace vorn::test {

void SearchScreensTest::SetUp() {
  MarketTest::SetUp();
  registerSearchScenes();
  ui::Animations::clearLog();
  home = std::make_shared<ui::ViewController>();
  window = ui::Window::makeKeyWindowWithRoot(home);
  runPending();
}

void SearchScreensTest::TearDown() {
  window.reset();
  home.reset();
  MarketTest::TearDown();
}

std::shared_ptr<BaseNavigationController> SearchScreensTest::present(const std::shared_ptr<ui::ViewController>& root) {
  auto nav = BaseNavigationController::withRoot(root);
  EXPECT_TRUE(home->presentViewController(nav, false));
  runPending();
  return nav;
}

std::shared_ptr<SearchController> SearchScreensTest::openSearch() {
  auto screen = ui::Storyboard::storyboardWithName("Search")->instantiate<SearchController>("SearchController");
  EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
  present(screen);
  return screen;
}

std::shared_ptr<ui::NavigationController> SearchScreensTest::flow() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
}

std::shared_ptr<ui::ViewController> SearchScreensTest::top() const {
  auto nav = flow();
  return nav ? nav->topViewController() : nullptr;
}

std::shared_ptr<SearchDetailViewController> SearchScreensTest::resultList() {
  auto list = std::dynamic_pointer_cast<SearchDetailViewController>(top());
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
  ASSERT_FALSE(list.empty());
  cacheGameList(list);
}

void SearchScreensTest::cacheGameList(const platform::Json& games) {
  platform::UserDefaults::standard()->setObject(platform::Value(12), "Game_ListNewVersions");
  DBManger::shareDBManager()->cacheGameList(games);
}

void SearchScreensTest::settle() {
  // Replies come as posts; a refresh control's block, a reply's follow-up request and the
  // store step each take a turn more.
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
    runPending();
  }
}

std::string SearchScreensTest::warning() const {
  for (const auto& view : window->subviews()) {
    if (auto bar = std::dynamic_pointer_cast<TopAlertView>(view)) return bar->message();
  }
  return "";
}

void SearchScreensTest::dismissWarning() {
  clock().advance(3);
  runPending();
}

std::vector<std::string> SearchScreensTest::rowTexts(ui::TableView& table, long section) {
  std::vector<std::string> texts;
  table.reloadData();
  for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
    const auto path = ui::IndexPath::indexPathForRow(row, section);
    table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    auto cell = table.cellForRowAtIndexPath(path);
    texts.push_back(cell ? cell->textLabel()->text() : std::string());
  }
  return texts;
}

namespace {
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

void SearchScreensTest::logIn() {
  std::string token;
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, "buyer01", "10001");
  settle();
}

}  // namespace vorn::test
