#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/MarketTest.h"
#include "foundation/app/BaseNavigationController.h"
#include "platform/core/Json.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {
class TableView;
}

namespace vorn {
class SearchController;
class SearchDetailViewController;
class SearchDataModel;
}  // namespace vorn

namespace vorn::test {

inline constexpr const char* kSearchMethod = "zamet.mobileservice.search.post";
inline constexpr const char* kSuggestMethod = "zamet.mobileservice.search.get";
inline constexpr const char* kFavouriteMethod = "zamet.mobileservice.collection.create";

// The local marketplace, the search scenes, and a window whose root is a plain screen (the home
// page's stand-in) from which the search screens are shown, as the app shows them.
class SearchScreensTest : public MarketTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presents `root` in a new navigation container from the home stand-in and lets it appear.
  std::shared_ptr<BaseNavigationController> present(const std::shared_ptr<ui::ViewController>& root);
  // The keyword entry screen, presented as the home page's search bar presents it.
  std::shared_ptr<SearchController> openSearch();
  // The navigation container shown over the home stand-in, and the screen on its top.
  std::shared_ptr<ui::NavigationController> flow() const;
  std::shared_ptr<ui::ViewController> top() const;
  // The result list on top of the flow, once its first page has arrived.
  std::shared_ptr<SearchDetailViewController> resultList();

  // Stores the marketplace's game list in the database, as a version check would.
  void cacheSeededGameList();
  // Stores these games ({"GameId", "GameName", "basicType"}) as the cached game list.
  static void cacheGameList(const platform::Json& games);

  // Waits until the app has no transfer under way and lets what arrived run.
  void settle();
  // The message of the top warning bar showing now ("" when none).
  std::string warning() const;
  // Moves the manual clock past the warning bar's stay, so the next one shows on its own.
  void dismissWarning();
  // The rows of a table as the user reads them (each cell's text label).
  static std::vector<std::string> rowTexts(ui::TableView& table, long section = 0);
  // The parameter objects the marketplace received for a method, in order.
  std::vector<platform::Json> bodies(const std::string& method) const { return received(method); }
  // The values of the leaves with that field anywhere in a search body's query tree.
  static std::vector<std::string> leafValues(const platform::Json& body, const std::string& field);
  // Logs the seeded buyer in (as a login screen would end).
  void logIn();

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
