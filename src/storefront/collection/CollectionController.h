#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DeletedRows.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/ListPaging.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"

namespace vorn {

class CollectionBgView;
class CollectionModel;
class NetCollectionGetListModel;

// The favourites screen ("我的收藏"), scene "CollectionController" of "MyVorn": the logged-in
// user's favourites from the server, ten a page (pull-down for the first page, load-more for
// the next, by the server's cursor), each deleted by a swipe and opened by a tap; a page asked
// before a delete and answered after it leaves the deleted favourite out. Logged out it shows the
// login prompt instead. Every showing fetches the first page again. Main run loop only.
class CollectionController : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr long long kPageSize = 10;
  static constexpr double kWarningSeconds = 2.0;

  ~CollectionController() override;

  std::weak_ptr<BaseTapTableView> tableView;
  std::shared_ptr<CollectionBgView> emptyBackView;
  std::vector<std::shared_ptr<CollectionModel>> dataArray;
  std::string signTime;
  bool isLoadSuccess = false;
  bool isRefreshing = false;
  bool isLoadMore = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void UIConfig();
  void downLoadShoucangDataWithPamaInfo(const platform::Value& pamaInfo);
  void endRefresh();
  // The categories the list asks for: every favourite category (2 is for footprints only).
  static const std::vector<long long>& favouriteCategories();

  // Table.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override { return true; }
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle editingStyle,
                          ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& table,
                                                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  void firstPage();
  void nextPage();
  void listArrived(const std::shared_ptr<NetCollectionGetListModel>& request, DeletedRows::Mark asked);
  void deleted(const std::shared_ptr<CollectionModel>& record);
  std::string userId() const;

  ListPaging paging_;
  DeletedRows deleted_;
};

}  // namespace vorn
