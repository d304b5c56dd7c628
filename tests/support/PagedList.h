#pragma once

// The contract of the two flags of a paged list, as a list screen under test keeps it: a
// pull-down and a load-more never overlap. The screen has `isRefreshing`, `isLoadMore`, a table
// with both refresh controls, and `requests`, where each request it would start is noted.

namespace vorn::test {

// The pull-down: refused (its control stopped) while a load-more runs; else the first page.
template <class Screen>
void pullDownPage(Screen& screen) {
  if (screen.isLoadMore) {
    screen.tableView()->refreshHeader()->endRefreshing();
    return;
  }
  if (screen.isRefreshing) return;
  screen.isRefreshing = true;
  screen.requests.push_back("page 1");
}

// The load-more: refused (its control stopped) while a pull-down runs; else the next page.
template <class Screen>
void loadMorePage(Screen& screen) {
  if (screen.isRefreshing) {
    screen.tableView()->refreshFooter()->endRefreshing();
    return;
  }
  if (screen.isLoadMore) return;
  screen.isLoadMore = true;
  screen.requests.push_back("next page");
}

}  // namespace vorn::test
