/*
 * Fetches the user's favourites page by page and shows them in a table that can delete and open
 * them. Appearing logged in starts the refresh header, whose block runs firstPage; the footer's
 * block runs nextPage, and both send their request through downLoadShoucangDataWithPamaInfo. The
 * answer reaches listArrived, which updates dataArray and the cursor signTime, reloads the table
 * and ends the paging state. Deletes go to the server first and change dataArray only in deleted,
 * which also notes the key in deleted_ for pages still on their way.
 */
#include "storefront/collection/CollectionController.h"

#include <algorithm>

#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "storefront/NetCollectionDeleteModel.h"
#include "storefront/NetCollectionGetListModel.h"
#include "storefront/collection/CollectionBgView.h"
#include "storefront/collection/CollectionRecordRows.h"
#include "storefront/records/CollectionModel.h"

namespace vorn {

namespace {

// The unchecked cast holds because the weak pointers passed in are taken from a
// CollectionController; a screen already gone gives null.
std::shared_ptr<CollectionController> screenOf(const std::weak_ptr<ui::ViewController>& weak) {
  return std::static_pointer_cast<CollectionController>(weak.lock());
}

// Records are compared by this text of their Id, since a reload can put new objects in place of
// the old ones.
std::string keyOf(const std::shared_ptr<CollectionModel>& record) { return record ? record->Id.stringValue() : std::string(); }

std::string tokenOfUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->Token : std::string();
}

}  // namespace

// Something else may still hold the table after the screen goes, so its links back to the screen
// are cut here.
CollectionController::~CollectionController() {
  if (auto table = tableView.lock()) {
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
    table->refreshHandle = nullptr;
  }
}

const std::vector<long long>& CollectionController::favouriteCategories() {
  static const std::vector<long long> categories = {1, 3, 4, 5, 6, 7, 8};
  return categories;
}

std::string CollectionController::userId() const {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->UserID : std::string();
}

void CollectionController::loadView() {
  BaseViewController::loadView();
  auto table = std::make_shared<BaseTapTableView>(view()->bounds());
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  // The member is weak; the view hierarchy keeps the table alive.
  tableView = table;
  auto self = shared(this);
  table->setDelegate(self);
  table->setDataSource(self);
}

void CollectionController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  UIConfig();
}

void CollectionController::UIConfig() {
  platform::outside::Analytics::shared()->event("kUMCollectionClick");
  dataArray.clear();
  setTitle("我的收藏");
  const double width = ui::screenWidth();
  auto table = tableView.lock();
  // The blocks below capture this weak pointer. The screen's view holds the table and the table
  // holds the blocks, so a strong capture would keep the screen alive in a cycle.
  std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
  if (table) {
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, width, 0.001}));
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, width, 0.001}));
    table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
      if (auto screen = screenOf(weak)) screen->firstPage();
    }));
    table->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weak] {
      if (auto screen = screenOf(weak)) screen->nextPage();
    }));
  }
  // paging_ works on the screen's own two flags and must be bound before the first appearance can
  // start a pull-down.
  paging_.bind(isRefreshing, isLoadMore, table);
  emptyBackView = CollectionBgView::loadFromNib();
  emptyBackView->setName("emptyBackView");
  emptyBackView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  emptyBackView->delegate = weak;
  // Added after the table, so it lies above it and covers the rows while visible.
  view()->addSubview(emptyBackView);
  if (table) {
    table->refreshHandle = [weak] {
      auto screen = screenOf(weak);
      if (!screen || !screen->emptyBackView) return;
      // An empty array counts as "no favourites" only once a list has arrived; until then the
      // empty view stays hidden. The type is set again each time because the view may still carry
      // the logged-out content.
      const bool empty = screen->isLoadSuccess && screen->dataArray.empty();
      if (empty) screen->emptyBackView->setType(CollectionBgView::kNoFavourites);
      screen->emptyBackView->setHidden(!empty);
    };
  }
}

void CollectionController::viewWillAppear(bool animated) {
  if (emptyBackView) emptyBackView->setFrame(view()->bounds());
  BaseViewController::viewWillAppear(animated);
}

void CollectionController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  auto user = NetCenter::defaultCenter()->loginUser();
  if (user && user->isLogin) {
    // Takes away a login prompt left from an earlier showing, before the user's list is fetched.
    if (emptyBackView) emptyBackView->setHidden(true);
    if (auto table = tableView.lock(); table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
    return;
  }
  if (emptyBackView) {
    emptyBackView->setType(CollectionBgView::kLoggedOut);
    emptyBackView->setHidden(false);
  }
}

// ---- paging

void CollectionController::firstPage() {
  if (!paging_.beginPullDown()) return;
  // Drops the old cursor, so paging starts over from the top of the list.
  signTime = "";
  downLoadShoucangDataWithPamaInfo(
      NetCollectionGetListModel::getPamaInfoWithUId(userId(), 1, favouriteCategories(), "", kPageSize));
}

void CollectionController::nextPage() {
  if (!paging_.beginLoadMore()) return;
  // Continues from signTime, the cursor the last answer carried; the 2 here and the 1 in firstPage
  // tell the two requests apart.
  downLoadShoucangDataWithPamaInfo(
      NetCollectionGetListModel::getPamaInfoWithUId(userId(), 2, favouriteCategories(), signTime, kPageSize));
}

void CollectionController::downLoadShoucangDataWithPamaInfo(const platform::Value& pamaInfo) {
  auto request = NetRestDoBaseModel::create<NetCollectionGetListModel>();
  request->pamaToken = tokenOfUser();
  // The mark is taken before the request starts and travels with its callback. A delete that
  // finishes in between is therefore newer than the mark, and listArrived can leave that favourite
  // out.
  const auto asked = deleted_.asked();
  startScreenRequest(
      *this, request, pamaInfo,
      [asked](CollectionController& screen, const auto& request) { screen.listArrived(request, asked); },
      [](CollectionController& screen) { screen.endRefresh(); });
}

// Handles the answer to both kinds of page. A pull-down replaces the rows, while a load-more hands
// the rows already held to loadDataWithDataArr.
void CollectionController::listArrived(const std::shared_ptr<NetCollectionGetListModel>& request, DeletedRows::Mark asked) {
  isLoadSuccess = true;
  auto table = tableView.lock();
  // The header still refreshes only while a pull-down is being answered, which is why this test
  // must come before endRefresh.
  if (table && table->refreshHeader() && table->refreshHeader()->isRefreshing()) dataArray.clear();
  const std::string cursor = request->signtime.stringValue();
  // An answer without a cursor keeps the previous one.
  if (!cursor.empty()) signTime = cursor;
  if (request->code.intValue() != 0) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage(request->message.stringValue(), kWarningSeconds);
  } else {
    request->loadDataWithDataArr(dataArray);
    // The server answered as the list stood when asked: a favourite deleted since stays deleted.
    deleted_.leaveOut(asked, dataArray, keyOf);
  }
  if (dataArray.empty()) UIKitHelper::showWarningTopAlertNavViewOfMessage("暂无更多收藏信息", kWarningSeconds);
  if (table) table->reloadData();
  endRefresh();
}

void CollectionController::endRefresh() { paging_.end(); }

// ---- rows

long CollectionController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> CollectionController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               ui::IndexPath indexPath) {
  // A negative row turns into a huge unsigned number, so the single comparison below catches both
  // ends.
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataArray.size()) return std::make_shared<ui::TableViewCell>();
  const auto& record = *dataArray[row];
  return collectionrows::cellForRecord(table, record, !CollectionModel::isOfferFavourite(record.CategoryId));
}

double CollectionController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataArray.size()) return 0;
  // Must judge the category exactly as cellForRowAtIndexPath does, or the height would belong to
  // the other kind of row.
  return collectionrows::heightForRecord(*dataArray[row], !CollectionModel::isOfferFavourite(dataArray[row]->CategoryId));
}

ui::TableViewCellEditingStyle CollectionController::editingStyleForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> CollectionController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                                  ui::IndexPath) {
  return std::string("删除");
}

void CollectionController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle editingStyle,
                                              ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (editingStyle != ui::TableViewCellEditingStyle::Delete || row >= dataArray.size()) return;
  // The callback holds the record and not its row number, since rows can move while the request
  // runs.
  auto record = dataArray[row];
  auto request = NetRestDoBaseModel::create<NetCollectionDeleteModel>();
  request->pamaToken = tokenOfUser();
  request->view = view();
  // The row stays in place until this callback runs.
  startScreenRequest(*this, request, NetCollectionDeleteModel::getPamaInfoWithIdsArr({record->Id}, userId()),
                     [record](CollectionController& screen) { screen.deleted(record); });
}

void CollectionController::deleted(const std::shared_ptr<CollectionModel>& record) {
  // Noted first and even when the row is no longer listed, because a page asked earlier may still
  // bring the favourite back.
  deleted_.add(keyOf(record));
  // The list may have been reloaded while the delete ran: remove the favourite where it is now.
  auto found = std::find_if(dataArray.begin(), dataArray.end(),
                            [&](const std::shared_ptr<CollectionModel>& row) { return keyOf(row) == keyOf(record); });
  auto table = tableView.lock();
  if (found != dataArray.end()) {
    // The position is worked out before the erase, which invalidates the iterator. The array
    // shrinks before the table is told, so the row counts agree: removing row 3 of 10 leaves 9 in
    // both.
    const long row = static_cast<long>(found - dataArray.begin());
    dataArray.erase(found);
    if (table) table->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(row, 0)}, ui::TableViewRowAnimation::Fade);
  }
  if (table) table->reloadData();
}

void CollectionController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < dataArray.size()) {
    const auto& record = *dataArray[row];
    // The last argument drops the kind of goods from the search criteria of a game-level record.
    collectionrows::openRecord(*this, record, !CollectionModel::isOfferFavourite(record.CategoryId), false);
  }
  table.reloadData();
}

}  // namespace vorn
