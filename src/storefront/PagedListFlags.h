#pragma once

#include "platform/ui/Forward.h"

namespace vorn {

// The two flags of a paged list (a pull-down for the first page, a load-more for the next):
// one request at a time. A gesture that arrives while the other kind runs is ended at once, a
// second one of the same kind is ignored. Main run loop only.
namespace pagedlist {

// Whether a pull-down may start its request; sets isRefreshing when it may.
bool beginPullDown(bool& isRefreshing, bool isLoadMore, ui::TableView* tableView);
// Whether a load-more may start its request; sets isLoadMore when it may.
bool beginLoadMore(bool isRefreshing, bool& isLoadMore, ui::TableView* tableView);
// Clears both flags and ends both controls.
void endPaging(bool& isRefreshing, bool& isLoadMore, ui::TableView* tableView);

}  // namespace pagedlist
}  // namespace vorn
