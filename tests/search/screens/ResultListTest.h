#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChooserTest.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "search/results/SearchDetailViewController.h"

namespace vorn::test {

// The search result list as its tests open and read it: a keyword search or the list of a game,
// pushed over the keyword screen, its pulls and its bar of panel buttons.
class ResultListTest : public ChooserTest {
 protected:
  using Strings = std::vector<std::string>;

  // A keyword search as the keyword screen starts it.
  std::shared_ptr<SearchDetailViewController> searchKeyword(const std::string& keyword) {
    auto criteria = std::make_shared<SearchDataModel>();
    criteria->setKeyword(keyword);
    criteria->setBasicType(14);
    return openList(criteria, true);
  }
  // The list for criteria, pushed over a keyword screen, once its first page is there.
  std::shared_ptr<SearchDetailViewController> openList(const std::shared_ptr<SearchDataModel>& criteria, bool isSearch) {
    openSearch();
    auto list = ui::Storyboard::storyboardWithName("Search")->instantiate<SearchDetailViewController>(
        "SearchDetailViewController");
    list->setSearchModel(criteria);
    list->setIsSearch(isSearch);
    flow()->pushViewController(list, false);
    settle();
    // Criteria with an area but no server list fetch the servers, which reloads the list.
    clock().advance(SearchDetailViewController::kReloadDelay);
    settle();
    return list;
  }
  static std::shared_ptr<BaseTapTableView> table(SearchDetailViewController& list) { return list.tableView.lock(); }
  void pullUp(SearchDetailViewController& list) {
    table(list)->refreshFooter()->beginRefreshing();
    settle();
  }
  void pullDown(SearchDetailViewController& list) {
    table(list)->refreshHeader()->beginRefreshing();
    settle();
  }
  std::vector<platform::Json> searches() const { return received(kSearchMethod); }
  platform::Json lastSearch() const { return searches().back(); }
  // Taps a button of the bar over the list: 0 the chooser, 1 the sort page, 2 the sift page.
  void tapOrderButton(SearchDetailViewController& list, int index) {
    auto button = std::vector<std::shared_ptr<ui::Button>>{list.orderBtn0.lock(), list.orderBtn1.lock(),
                                                           list.orderBtn2.lock()}[static_cast<std::size_t>(index)];
    std::string error;
    ASSERT_TRUE(button->tap(&error)) << error;
    runPending();
  }
  // The offers' ids, as the rows hold them.
  static Strings offerIds(const SearchDetailViewController& list) {
    Strings ids;
    for (const auto& row : list.dataArr) ids.push_back(row->model->Id.stringValue());
    return ids;
  }
};

}  // namespace vorn::test
