#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/ListPaging.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/filters/SearchOrderView.h"

namespace vorn {

class CommodityListCellConfig;
class NetSearchModel;
class SearchDataModel;
class SearchResultTermModel;

// The search result list, scene "SearchDetailViewController" of the storyboard "Search": the
// offers that match a criteria record, 15 a page, each next page appended (pull-up), the first
// page reloaded by a pull-down. A bar of three buttons opens the pages of the filter panel
// (game chooser, sort page, sift page), which writes into the same criteria and asks the list to
// reload. A keyword search (isSearch) keeps what was searched in the search history; a browse of
// a game leaves a footprint of the game. A logged-in user may keep the chosen game as a
// favourite. A tap on an offer opens its detail.
//
// What the user asks last wins over a page under way (ListPaging): a keyword from the bar reloads
// at once, the filter panel's choices after the panel has closed, and a page asked with other
// criteria than those standing when it comes is never shown. The history, footprint and game-list
// step after each reply runs on a later turn of the run loop with a copy of the criteria taken
// when the reply arrived, so the filter panel may change the criteria meanwhile. Main run loop
// only.
class SearchDetailViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public SearchOrderViewDelegateMethod,
                                   public SearchDetailScreen {
 public:
  using Rows = std::vector<std::shared_ptr<CommodityListCellConfig>>;
  using Games = std::vector<std::shared_ptr<SearchResultTermModel>>;

  static constexpr long long kPageSize = 15;
  static constexpr long kFirstOrderTag = 200;
  static constexpr double kWarningSeconds = 2.0;
  static constexpr double kReloadDelay = 0.5;
  static constexpr double kBarHeight = 40;

  ~SearchDetailViewController() override;

  // searchModel: the criteria, from SearchDetailScreen.
  bool isSearch = false;
  Games searchArr;
  std::weak_ptr<BaseTapTableView> tableView;
  Rows dataArr;
  bool isRefreshing = false;
  bool isLoadMore = false;
  std::weak_ptr<ui::TextField> searchTextField;
  std::weak_ptr<ui::Button> orderBtn0;
  std::weak_ptr<ui::Button> orderBtn1;
  std::weak_ptr<ui::Button> orderBtn2;
  std::weak_ptr<ui::Label> orderTitle0;
  std::weak_ptr<ui::Label> orderTitle1;
  std::weak_ptr<ui::Label> orderTitle2;
  std::weak_ptr<ui::ImageView> orderImage0;
  std::weak_ptr<ui::ImageView> orderImage1;
  std::weak_ptr<ui::ImageView> orderImage2;
  std::weak_ptr<SearchOrderView> searchOrderView;
  std::weak_ptr<ui::Button> scrollTopButton;
  std::weak_ptr<ui::View> operationView;

  // Inputs, before the screen shows.
  void setSearchModel(const std::shared_ptr<SearchDataModel>& model) { searchModel = model; }
  void setIsSearch(bool search) { isSearch = search; }
  void setSearchArr(const Games& games) { searchArr = games; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // SearchOrderViewDelegateMethod.
  void closeCurrentSearchOrderView() override;
  void tableViewBeginRefreshing() override;

  // Storyboard actions.
  void orderBtnClick(ui::Button& button);
  void scrollTopClick();
  void collectionBtnClick();

  void configOrderButtonStatus();
  void searchKeyword(const std::string& text);
  void searchData();
  void cacheFootprint();
  void setupSearchGameListWithTerms(const Games& terms);
  std::shared_ptr<SearchResultTermModel> returnSearchResultTermModelWithGameId(const platform::Value& gameId,
                                                                               const platform::Value& gameName) const;
  // The pull-down and pull-up handlers and their common end.
  void refresh();
  void loadMore();
  void endRefreshing();
  // The favourite and footprint category of a kind of goods: 1 for game gold, 3 for equipment
  // (or none), 5 for accounts, 7 for any other kind.
  static long long categoryIdOfBasicType(const platform::Value& basicType);

  // Table.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // Search field.
  bool textFieldShouldReturn(ui::TextField& textField) override;

  // The search request under way, if any (tests).
  std::shared_ptr<NetSearchModel> runningSearch() const { return search_.lock(); }

 private:
  void searchArrived(const std::shared_ptr<NetSearchModel>& request, const ListPaging::Ask& ask);
  // The criteria as the search sends them, without the page.
  platform::Value sentCriteria() const;
  void setSearchCacheAndGameListWithNetModel(const std::shared_ptr<NetSearchModel>& request,
                                             const std::shared_ptr<SearchDataModel>& criteria);
  void cacheFootprintOf(const std::shared_ptr<SearchDataModel>& criteria);
  void configCollectionItem();
  void resignSearchField();
  std::vector<std::shared_ptr<ui::Button>> orderButtons() const;

  std::weak_ptr<NetSearchModel> search_;
  ListPaging paging_;
};

}  // namespace vorn
