#pragma once

#include <memory>
#include <vector>

#include "catalogue/records/CategoryModel.h"
#include "net/RequestTracker.h"
#include "platform/core/Value.h"
#include "search/filters/SearchOrderBaseDetailView.h"

namespace vorn {

class GameListVersionCheck;
class SearchResultTermModel;

// An earlier form of the game chooser page, kept for nibs that hold it: two tables side by side,
// the headings (game, area, server, camp, kind of goods) on the left and the entries of the
// heading being chosen on the right. Choosing a game fills the area heading, an area the server
// heading, a server opens the camp heading. It keeps its choice in its headings only: it writes
// no criteria and closes no panel. Made from the nib "SearchOrderDetailCategory".
// Main run loop only; request callbacks hold the page weakly.
class SearchOrderDetailCategory : public SearchOrderBaseDetailView, public ui::TableViewDataSource {
 public:
  using Entries = std::vector<std::shared_ptr<BaseDataModel>>;
  using GameList = std::vector<std::shared_ptr<SearchResultTermModel>>;

  static constexpr const char* kEntryCell = "SubCategoryCell";
  static constexpr double kWarningSeconds = 2.0;

  explicit SearchOrderDetailCategory(const ui::Rect& frame = {});
  ~SearchOrderDetailCategory() override;

  std::weak_ptr<ui::TableView> BCTableView;
  std::weak_ptr<ui::TableView> SubTableView;
  std::vector<std::shared_ptr<CategoryModel>> BCDataSource;
  // The entries shown, as sections: one section, or one per group when grouped.
  std::vector<Entries> SubDataSource;
  platform::Value tempId;
  platform::Value tempName;

  void awakeFromNib() override;
  void layoutSubviews() override;

  void dataConfig();
  void BCDataSourceConfig();
  void setBCDataSourceWithType(long long type, long long setype, const platform::Value& title, const platform::Value& Id,
                               const Entries& dataSource, bool changeData);
  void setBCDataSourceWithClearTypes(const std::vector<long long>& types);
  std::shared_ptr<CategoryModel> retunCurrentSelectedWithBCDataSource() const;
  std::shared_ptr<CategoryModel> BCDataSourceContentType(long long type) const;
  void subTableViewReloadWithUpdateDataSource(const Entries& entries);
  void gameListConfig();
  void updateGameListVersion();
  std::vector<GameList> codeGameArrDataWith(const GameList& games);
  void downloadChooseAreaDataWithGameId(const platform::Value& gameId);
  void downloadChooseGameServerDataWithAreaId(const platform::Value& areaId);
  void downloadChooseGameCampDataWithGameId(const platform::Value& gameId);
  void downloadBizCategoryCate();
  // Empty in this page.
  void refreshTableDataSourceisCloseCurrentSearchView(bool isClose) {}
  void BCDataSourceResponds(ui::IndexPath indexPath);
  void SubDataSourceResponds(ui::IndexPath indexPath);
  // Stops the requests and the version check.
  void cancelRequests();

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool isHeadingTable(const ui::TableView& tableView) const;
  void reloadHeadings();
  // A reply's list for the current heading: it is chosen, the heading of `next` becomes current.
  void listArrived(const std::vector<std::shared_ptr<BaseDataModel>>& entries, long long next, const char* title);
  // Whether the entry a reply was asked for is still the one at hand: the entry tapped last, or the
  // entry chosen under the heading of `type`. A reply for another belongs to no heading shown now.
  bool stillAsked(const platform::Value& id, long long type) const;

  RequestTracker requests_;
  std::shared_ptr<GameListVersionCheck> versionCheck_;
};

}  // namespace vorn
