#pragma once

#include <memory>
#include <vector>

#include "foundation/app/ListPaging.h"
#include "platform/ui/TableView.h"

namespace vorn {

class NetRestDoTradeGetModel;
class OrderBgView;
class OrderListDataModel;

// What a status group's page reports to its screen.
class OrderListViewDelegate {
 public:
  virtual ~OrderListViewDelegate() = default;
  virtual void pushPayControllerWith(const std::shared_ptr<OrderListDataModel>& model) = 0;
  virtual void pushServerChatControllerWith(const std::shared_ptr<OrderListDataModel>& model) = 0;
  virtual void pushOrderDetailControllerWith(const std::shared_ptr<OrderListDataModel>& model) = 0;
  virtual void pushIndexController() = 0;
};

// One status group of the user's orders: the cached first page at once, then pages of 10 from
// the server on a pull-down (page 1, which replaces the cache) or a pull-up (the next page,
// appended, not cached). The two never overlap (ListPaging). A refresh that finds nothing shows
// the empty view and clears the group's cache. A reload (a payment changed what the groups hold)
// wins over a page under way: that page's reply is neither shown nor cached. Make it with make().
// Main run loop only.
class OrderListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr long long kPageSize = 10;

  static std::shared_ptr<OrderListView> make(const ui::Rect& frame);
  explicit OrderListView(const ui::Rect& frame);
  ~OrderListView() override;

  long long orderType = 0;
  std::vector<std::shared_ptr<OrderListDataModel>> dataArray;
  long long page = 0;
  bool isRefreshing = false;
  bool isLoadMore = false;
  std::shared_ptr<ui::TableView> tableView;
  std::shared_ptr<OrderBgView> bgView;
  std::weak_ptr<OrderListViewDelegate> delegate;

  void ConfigUI();
  void creatRefresh();
  void configDataArray();
  void refresh();
  void loadMore();
  void loadOrderListData();
  void endRefresh();
  // The first page asked afresh now, over any page under way.
  void reload() { paging_.reload(); }
  bool pageUnderWay() const { return isRefreshing || isLoadMore; }
  void guangguangBtnClick();

  long numberOfSectionsInTableView(ui::TableView& table) override;
  long numberOfRowsInSection(ui::TableView& table, long section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& table, long section) override { return section == 0 ? 0.001 : 10; }
  double heightForFooterInSection(ui::TableView& table, long section) override { return 0.001; }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<OrderListDataModel> rowAt(long section) const;

  ListPaging paging_;
  std::weak_ptr<NetRestDoTradeGetModel> pageRequest_;  // the page under way
};

}  // namespace vorn
