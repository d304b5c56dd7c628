#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/Animations.h"
#include "support/MarketTest.h"
#include "catalogue/records/DataGameListModel.h"
#include "platform/core/Json.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search/filters/CommoditySiftView.h"
#include "search/requests/RequestTemplate.h"
#include "platform/outside/Analytics.h"
#include "search/filters/SearchNibs.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderDetail3CellModel.h"
#include "search/filters/SearchOrderDetail3View.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"

namespace vorn::test {

inline constexpr const char* kCategoriesMethod = "zamet.lm.new.bizcategorys.get";
inline constexpr const char* kSubCategoriesMethod = "zamet.lm.new.bizcategorytype.get";

// A stand-in for the search result list: the panel below a bar of three tabs (tags 200-202)
// whose sort tab shows the sort label (tag 211), answering the panel as the result list does.
// It records the panel's calls, with the criteria's price as it was at each call.
class SearchHost : public ui::ViewController, public SearchOrderViewDelegateMethod {
 public:
  struct Call {
    std::string name;
    platform::Value lowPrice;
  };

  void viewDidLoad() override;
  // The result list's tab action: toggles the tab, unselects the others, opens or closes.
  void orderBtnClick(ui::Button& button);
  void closeCurrentSearchOrderView() override;
  void tableViewBeginRefreshing() override;

  std::shared_ptr<SearchDataModel> criteria = std::make_shared<SearchDataModel>();
  std::shared_ptr<SearchOrderView> panel;
  std::shared_ptr<ui::Label> sortLabel;
  std::vector<std::shared_ptr<ui::Button>> tabs;
  std::vector<Call> calls;
  int reloads = 0;
};

// A stand-in for the goods list: the panel below the sort and sift bar buttons (tags 501, 502)
// and the sort label (tag 601).
class GoodsHost : public ui::ViewController, public CommoditySiftViewDelegate {
 public:
  void viewDidLoad() override;
  void siftButtonClick(ui::Button& button);
  void closeCurrentSiftView() override;
  void refreshTableView() override;

  std::shared_ptr<DataGameListModel> record = std::make_shared<DataGameListModel>();
  std::shared_ptr<CommoditySiftView> panel;
  std::shared_ptr<ui::Label> sortLabel;
  std::vector<std::shared_ptr<ui::Button>> buttons;
  std::vector<std::string> calls;
};

// The local marketplace, the filter nibs, analytics events collected, and helpers to drive a
// page as a user would.
class FiltersTest : public MarketTest {
 protected:
  void SetUp() override;

  // Shows a host as the key window's screen.
  template <class Host>
  std::shared_ptr<Host> show() {
    auto host = std::make_shared<Host>();
    window = ui::Window::makeKeyWindowWithRoot(host);
    runPending();
    return host;
  }

  // The chip of a row of a sift page, scrolled into view first.
  static std::shared_ptr<ui::Button> chip(SearchOrderDetail3View& page, long row, long position);
  // Taps it as a user would (the chip acts on touch down).
  static void tapChip(SearchOrderDetail3View& page, long row, long position);
  // The tags of the chosen chips of a row, as the row's model holds them.
  static std::vector<long> chosen(const SearchOrderDetail3View& page, long row);
  static std::vector<std::string> rowTitles(const SearchOrderDetail3View& page);
  // The criteria's request body, as the search sends it.
  static platform::Json body(const SearchDataModel& criteria);
  // The leaves of the body's query tree with that field, anywhere in the tree.
  static std::vector<platform::Json> leaves(const platform::Json& body, const std::string& field);
  static std::string shown() { return ui::Renderer::render(); }

  // The analytics events sent so far.
  static std::vector<std::string> events() { return platform::outside::LocalAnalytics::shared()->eventIds(); }

  std::shared_ptr<ui::Window> window;
};

}  // namespace vorn::test
