/*
 * Shows one group of orders in a table, first from the local cache and then from the server.
 * refresh() and loadMore() set the page number and call loadOrderListData(), whose reply fills
 * dataArray; the table methods read their rows from there, and taps go out through the delegate.
 * paging_ decides whether a load may begin and whether its reply still counts. orderType picks the
 * group for both request and cache, so it must be set before loading.
 */
#include "order/follow/list/OrderListView.h"

#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/list/NetRestDoTradeGetModel.h"
#include "order/follow/list/OrderBgView.h"
#include "order/follow/list/OrderListCell.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Refresh.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

std::optional<std::string> userName() { return OrderSession::userName(); }

}  // namespace

// ConfigUI() calls shared_from_this(), which needs a shared pointer that already owns the view.
// That is why it runs here and not in the constructor.
std::shared_ptr<OrderListView> OrderListView::make(const ui::Rect& frame) {
  auto page = std::make_shared<OrderListView>(frame);
  page->ConfigUI();
  return page;
}

OrderListView::OrderListView(const ui::Rect& frame) : ui::View(frame) {}

OrderListView::~OrderListView() {
  // tableView is shared and may outlive this view, so it is cut off from it here. It is null if
  // ConfigUI() never ran.
  if (tableView) {
    tableView->setDataSource(nullptr);
    tableView->setDelegate(nullptr);
  }
}

void OrderListView::ConfigUI() {
  dataArray.clear();
  const ui::Rect frame = bounds();
  tableView = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Grouped);
  tableView->setName("tableView");
  tableView->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
  tableView->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, frame.width(), 0.001}));
  tableView->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, frame.width(), 0.001}));
  tableView->registerCellFactory(OrderListCell::kIdentifier, [](const std::string&) -> std::shared_ptr<ui::TableViewCell> {
    return ui::Nib::loadFirst<OrderListCell>(OrderListCell::kIdentifier);
  });
  auto self = std::static_pointer_cast<OrderListView>(shared_from_this());
  tableView->setDataSource(self);
  tableView->setDelegate(self);
  addSubview(tableView);
  creatRefresh();
  // The last argument lets paging_ stop the page under way. It captures this directly, which holds
  // because paging_ is a member and ends with the view; pageRequest_ is weak, so a request already
  // gone is skipped.
  paging_.bind(isRefreshing, isLoadMore, tableView, nullptr, [this] {
    if (auto request = pageRequest_.lock()) request->cancleOperation();
  });

  bgView = ui::Nib::loadFirst<OrderBgView>("OrderBgView", self);
  // Without a registered layout the view is built directly, so the border and background from
  // awakeFromNib() are not applied.
  if (!bgView) bgView = std::make_shared<OrderBgView>(frame);
  bgView->setName("bgView");
  bgView->setFrame(frame);
  bgView->setHidden(true);
  if (auto button = bgView->guangguangBtn.lock())
    button->addTarget(this, &OrderListView::guangguangBtnClick, ui::ControlEvent::TouchDown);
  // Added after the table, so that it lies over it when shown.
  addSubview(bgView);
}

void OrderListView::creatRefresh() {
  std::weak_ptr<OrderListView> weak = std::static_pointer_cast<OrderListView>(shared_from_this());
  tableView->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->refresh();
  }));
  tableView->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->loadMore();
  }));
}

void OrderListView::configDataArray() {
  std::weak_ptr<OrderListView> weak = std::static_pointer_cast<OrderListView>(shared_from_this());
  // The group is read now, but the rows may arrive after the view has gone, hence the weak
  // pointer. They are appended and leave the page number alone; the first page from the server
  // later replaces them.
  DBManger::shareDBManager()->getOrderListWithUserName(
      userName(), orderType,
      [weak](DBManger::OrderRecords rows) {
        auto page = weak.lock();
        if (!page || rows.empty()) return;
        page->dataArray.insert(page->dataArray.end(), rows.begin(), rows.end());
        page->tableView->reloadData();
      },
      [] {});
}

void OrderListView::refresh() {
  if (!paging_.beginPullDown()) return;
  // Set after paging_ has agreed, so a refused pull leaves the number of the page under way
  // unchanged.
  page = 1;
  loadOrderListData();
}

void OrderListView::loadMore() {
  if (!paging_.beginLoadMore()) return;
  // Counted up before the reply: from page 2 this asks for page 3, and a failure takes the number
  // back to 2.
  page += 1;
  loadOrderListData();
}

void OrderListView::loadOrderListData() {
  // Hidden while loading; an empty first page brings it back.
  bgView->setHidden(true);
  auto request = NetRestDoBaseModel::create<NetRestDoTradeGetModel>();
  request->pamaToken = OrderSession::token();
  pageRequest_ = request;
  // Taken before sending and captured by both handlers, because page may have changed by the time
  // a reply comes. The handlers drop a reply whose ask no longer counts, before touching rows,
  // cache or page.
  const auto ask = paging_.asked(page == 1);
  startGuardedRequest(
      *this, request, NetRestDoTradeGetModel::getPamaInfoDictWithOrderType(orderType, kPageSize, page),
      [ask](OrderListView& self, const auto& request) {
        if (!self.paging_.counts(ask)) return;
        if (ask.firstPage) {
          auto db = DBManger::shareDBManager();
          if (request->OrderList.count() > 0) {
            // The cache gets rows of its own. The call further down makes a second set for
            // dataArray, so the table and the cache call do not share records.
            NetRestDoTradeGetModel::Rows rows;
            request->loadDataWithDataArr(rows);
            db->cacheOrderList(rows, userName(), self.orderType);
          } else {
            self.bgView->setHidden(false);
            db->clearOrderListCacheWith(userName(), self.orderType);
          }
          // Clears the cached rows as well as older pages. A later page skips this and is
          // appended.
          self.dataArray.clear();
        }
        request->loadDataWithDataArr(self.dataArray);
        self.paging_.shown(ask);
        self.tableView->reloadData();
        self.endRefresh();
      },
      [ask](OrderListView& self) {
        if (!self.paging_.counts(ask)) return;
        // The page that failed was never shown: the next load-more asks for it again.
        if (!ask.firstPage && self.page > 1) self.page -= 1;
        self.endRefresh();
      });
}

void OrderListView::endRefresh() { paging_.end(); }

void OrderListView::guangguangBtnClick() {
  if (auto target = delegate.lock()) target->pushIndexController();
}

// Each order is a section with one row, so the section is the index into dataArray. The negative
// check comes before the cast, which would turn -1 into a huge number. Outside the range the
// result is null, for which heightForOrder() gives the plain height.
std::shared_ptr<OrderListDataModel> OrderListView::rowAt(long section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= dataArray.size()) return nullptr;
  return dataArray[static_cast<std::size_t>(section)];
}

long OrderListView::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArray.size()); }

double OrderListView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return OrderListCell::heightForOrder(rowAt(indexPath.section).get());
}

std::shared_ptr<ui::TableViewCell> OrderListView::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<OrderListCell>(table.dequeueReusableCellWithIdentifier(OrderListCell::kIdentifier));
  if (!cell) cell = ui::Nib::loadFirst<OrderListCell>(OrderListCell::kIdentifier);
  if (!cell) return std::make_shared<ui::TableViewCell>();
  cell->setOrderModel(rowAt(indexPath.section), orderType);
  std::weak_ptr<OrderListView> weak = std::static_pointer_cast<OrderListView>(shared_from_this());
  // The blocks hold the view weakly: the view owns the table and the table its cells, so a strong
  // pointer would close a circle. Set anew on each use, they pass on the model the cell holds when
  // tapped.
  cell->payClick(
      [weak](const std::shared_ptr<OrderListDataModel>& model) {
        auto page = weak.lock();
        if (auto target = page ? page->delegate.lock() : nullptr) target->pushPayControllerWith(model);
      },
      [weak](const std::shared_ptr<OrderListDataModel>& model) {
        auto page = weak.lock();
        if (auto target = page ? page->delegate.lock() : nullptr) target->pushServerChatControllerWith(model);
      });
  return cell;
}

void OrderListView::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (auto target = delegate.lock()) target->pushOrderDetailControllerWith(rowAt(indexPath.section));
  table.reloadData();
}

}  // namespace vorn
