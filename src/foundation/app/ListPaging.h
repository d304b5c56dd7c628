#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The paging of a list: a pull-down asks for the first page, a load-more for the next, one at a
// time (the list's two flags, isRefreshing and isLoadMore: a gesture that comes while the other
// kind runs is ended at once, a second one of a kind is ignored, and the reply clears both).
//
// Where the user changes what the list shows (a keyword, a sort, a filter, a game), what was
// asked last wins over a page under way, and no page of other criteria joins the rows shown:
// - reload() stops the page under way (its reply never reaches the list), clears the flags and
//   begins the pull-down, at once or after a delay (a panel closing first);
// - a load-more while such a reload waits, or once the criteria are no longer those of the rows
//   shown, reloads from the first page instead of appending;
// - a reply counts only for the page under way, and only while the criteria are those it was asked
//   with; a page whose criteria changed meanwhile gives way to a reload;
// - when the first page of new criteria fails, the rows of the old ones go with it.
//
//   paging_.bind(isRefreshing, isLoadMore, table, [this] { return criteriaWithoutThePage(); },
//                [this] { cancelThePageUnderWay(); });
//   header block:  if (paging_.beginPullDown()) { first page; start(paging_.asked(true)); }
//   footer block:  if (paging_.beginLoadMore()) start(paging_.asked(isPageOne));
//   reply:         if (!paging_.counts(ask)) return;  paging_.shown(ask) (a success), rows, paging_.end()
//   failure:       if (!paging_.counts(ask)) return;  if (paging_.failed(ask)) no rows;  paging_.end()
//   new criteria:  paging_.reload(delay)
//
// The list owns it; it holds the flags by reference and the table weakly. Main run loop only.
class ListPaging {
 public:
  // A page asked: its reply shows it to counts().
  struct Ask {
    long long serial = 0;
    bool firstPage = false;  // the reply replaces the rows rather than follows them
  };

  ListPaging() = default;
  ~ListPaging();
  ListPaging(const ListPaging&) = delete;
  ListPaging& operator=(const ListPaging&) = delete;

  // The list's flags and table; what it sends for its criteria, without the page (none: they never
  // change); how to stop the page under way (its request cancelled).
  void bind(bool& isRefreshing, bool& isLoadMore, const std::shared_ptr<ui::TableView>& tableView,
            std::function<platform::Value()> criteria = nullptr, std::function<void()> stopPage = nullptr);

  // Whether the pull-down may ask for the first page now; sets isRefreshing when it may. Refused
  // (the header ended) while a load-more runs.
  bool beginPullDown();
  // Whether the load-more may ask for the next page now; sets isLoadMore when it may. Refused (the
  // footer ended) while a pull-down runs, and turned into a reload while one waits or when the
  // criteria are no longer the rows'.
  bool beginLoadMore();
  // The page is asked now, with the criteria as they stand.
  Ask asked(bool firstPage);
  // Whether the reply of that page is the list's to show. Not when another page was asked since,
  // or a reload; not when the criteria changed since it was asked, and then the list reloads.
  bool counts(const Ask& ask);
  // A page that counts was shown: a first page's criteria become those of the rows.
  void shown(const Ask& ask);
  // A page that counts failed: whether the rows shown answer other criteria than those it asked
  // with. They then go, rather than stand for what the user asks now.
  bool failed(const Ask& ask);
  // Clears both flags and ends the controls that are attached.
  void end();
  // New criteria: the page under way stopped, the flags cleared, the pull-down begun after
  // `delay` seconds (at once for 0). A later reload replaces one that waits.
  void reload(double delay = 0);
  bool reloadWaits() const { return static_cast<bool>(timer_); }

 private:
  std::optional<platform::Value> criteriaNow() const;
  void beginHeader();

  bool* isRefreshing_ = nullptr;
  bool* isLoadMore_ = nullptr;
  std::weak_ptr<ui::TableView> tableView_;
  std::function<platform::Value()> criteria_;
  std::function<void()> stopPage_;
  long long serial_ = 0;  // of the page under way; a reload moves it on
  std::optional<platform::Value> asked_;  // the criteria of the page under way
  std::optional<platform::Value> rows_;   // the criteria of the rows shown
  platform::TimerHandle timer_;
};

}  // namespace vorn
