/*
 * Keeps pull-down and load-more from running together, working only on flags the caller owns. Each
 * begin function reads the other kind's flag first and raises its own when it returns true;
 * endPaging must follow a request, or later gestures stay refused.
 */
#include "storefront/PagedListFlags.h"

#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"

namespace vorn::pagedlist {

bool beginPullDown(bool& isRefreshing, bool isLoadMore, ui::TableView* tableView) {
  if (isLoadMore) {
    if (tableView && tableView->refreshHeader()) tableView->refreshHeader()->endRefreshing();
    return false;
  }
  // The control keeps spinning here, because the request already running will end it through
  // endPaging.
  if (isRefreshing) return false;
  isRefreshing = true;
  return true;
}

bool beginLoadMore(bool isRefreshing, bool& isLoadMore, ui::TableView* tableView) {
  if (isRefreshing) {
    if (tableView && tableView->refreshFooter()) tableView->refreshFooter()->endRefreshing();
    return false;
  }
  if (isLoadMore) return false;
  isLoadMore = true;
  return true;
}

void endPaging(bool& isRefreshing, bool& isLoadMore, ui::TableView* tableView) {
  isRefreshing = false;
  isLoadMore = false;
  // The flags are already cleared by now, so paging can go on without a table.
  if (!tableView) return;
  if (tableView->refreshHeader()) tableView->refreshHeader()->endRefreshing();
  if (tableView->refreshFooter()) tableView->refreshFooter()->endRefreshing();
}

}  // namespace vorn::pagedlist
