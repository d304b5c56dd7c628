/*
 * Decides which page request of a list may start and which reply may still be shown. Each request
 * gets a serial number and a copy of the criteria it was sent with; a reply is checked against
 * both, and the criteria of a shown first page are kept to judge later load-mores. When the
 * criteria have moved on, control goes through reload(), which restarts the list from its refresh
 * header.
 */
#include "foundation/app/ListPaging.h"

#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"

namespace vorn {

ListPaging::~ListPaging() {
  // The waiting timer's callback captures `this`, so it must not outlive the object.
  if (timer_) timer_->invalidate();
}

void ListPaging::bind(bool& isRefreshing, bool& isLoadMore, const std::shared_ptr<ui::TableView>& tableView,
                      std::function<platform::Value()> criteria, std::function<void()> stopPage) {
  isRefreshing_ = &isRefreshing;
  isLoadMore_ = &isLoadMore;
  tableView_ = tableView;
  criteria_ = std::move(criteria);
  stopPage_ = std::move(stopPage);
}

std::optional<platform::Value> ListPaging::criteriaNow() const {
  if (!criteria_) return std::nullopt;
  return criteria_();
}

bool ListPaging::beginPullDown() {
  if (!isRefreshing_ || !isLoadMore_) return false;
  auto table = tableView_.lock();
  if (*isLoadMore_) {
    if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
    return false;
  }
  if (*isRefreshing_) return false;
  // The pull-down is the reload that waited.
  if (timer_) timer_->invalidate();
  timer_.reset();
  *isRefreshing_ = true;
  return true;
}

bool ListPaging::beginLoadMore() {
  if (!isRefreshing_ || !isLoadMore_) return false;
  auto table = tableView_.lock();
  if (*isRefreshing_) {
    if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
    return false;
  }
  if (*isLoadMore_) return false;
  // The rows shown are not those of the criteria: a next page would join rows of other criteria.
  if (timer_ || (rows_ && criteria_ && criteriaNow() != rows_)) {
    if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
    reload();
    return false;
  }
  *isLoadMore_ = true;
  return true;
}

ListPaging::Ask ListPaging::asked(bool firstPage) {
  asked_ = criteriaNow();
  // With serial 4 under way, a new request gets 5, and a late reply carrying 4 no longer counts.
  return {++serial_, firstPage};
}

bool ListPaging::counts(const Ask& ask) {
  // Checked before the criteria, so a stale reply is dropped without starting another reload.
  if (ask.serial != serial_) return false;
  if (criteria_ && criteriaNow() != asked_) {
    reload();
    return false;
  }
  return true;
}

void ListPaging::shown(const Ask& ask) {
  // Takes the criteria the page was asked with, not the current ones. Later pages leave `rows_`
  // alone.
  if (ask.firstPage && ask.serial == serial_) rows_ = asked_;
}

bool ListPaging::failed(const Ask& ask) {
  if (ask.serial != serial_ || !criteria_ || !rows_ || *rows_ == asked_) return false;
  // Without recorded criteria, a later load-more has nothing to compare and is not turned into a
  // reload on their account.
  rows_.reset();
  return true;
}

void ListPaging::end() {
  if (isRefreshing_) *isRefreshing_ = false;
  if (isLoadMore_) *isLoadMore_ = false;
  auto table = tableView_.lock();
  if (!table) return;
  if (auto header = table->refreshHeader()) header->endRefreshing();
  if (auto footer = table->refreshFooter()) footer->endRefreshing();
}

void ListPaging::reload(double delay) {
  if (timer_) timer_->invalidate();
  timer_.reset();
  // Raised before stopPage_ runs, so a reply delivered during the cancelling is already stale.
  ++serial_;  // no reply of a page asked before counts
  if (stopPage_) stopPage_();
  // The flags must be clear before the header begins: with isRefreshing still set, beginPullDown()
  // would refuse the reload.
  end();
  if (delay <= 0) {
    beginHeader();
    return;
  }
  // The timer goes with this object, which the list owns.
  timer_ = platform::RunLoop::main().post_delayed(delay, [this] {
    // Cleared first, so that the reload no longer reads as waiting once the header begins.
    timer_.reset();
    beginHeader();
  });
}

void ListPaging::beginHeader() {
  auto table = tableView_.lock();
  if (table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
}

}  // namespace vorn
