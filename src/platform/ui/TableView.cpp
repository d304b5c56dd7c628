// The table's rows as numbers and places: what it asks the data source and delegate on a
// reload, the rectangles of sections and rows, and its own views. The rest of the class:
// TableViewLayout (what is shown), TableViewReuse, TableViewUpdates, TableViewSelection,
// TableViewEditing (swipe to delete) and TableViewScrolling (with the section index).
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TableViewInternal.h"

namespace ui {

namespace {

// Rejects NaN, infinities and negatives, including the automatic dimension -1. Zero passes, so a
// row may have no height.
double usable(double height, double fallback) {
  if (!std::isfinite(height) || height < 0) return fallback;
  return height;
}

}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  const double section = style == TableViewStyle::Plain ? kDefaultPlainSectionHeight : kDefaultGroupedSectionHeight;
  sectionHeaderHeight_ = section;
  sectionFooterHeight_ = section;
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color::rgb255(239, 239, 244));
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
  // The delegate is kept twice: here with its table type for the row calls, and in ScrollView for
  // the scrolling calls. Setting only one would leave the other set of calls going elsewhere.
  delegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

// ---- data ----

double TableView::defaultSectionHeight(bool footer, bool titled) const {
  const double h = footer ? sectionFooterHeight_ : sectionHeaderHeight_;
  if (style_ == TableViewStyle::Plain) return titled ? std::max(0.0, h) : 0;
  return std::max(0.0, h);
}

void TableView::ensureLoaded() {
  if (!loaded_) loadData();
}

void TableView::loadData() {
  // Holds the table while the data source and delegate run, since their code could release the
  // last other reference.
  auto keep = weak_from_this().lock();
  auto ds = dataSource_.lock();
  auto del = delegate_.lock();
  // Set before the questions are asked, so that a data source calling back into, say,
  // numberOfSections does not start a second load from within this one.
  loaded_ = true;
  // Cleared before the delegate is asked for heights, so that heights kept per row for the old
  // data are not handed out for the new.
  heightCache_.clear();
  sections_.clear();
  indexTitles_.clear();
  if (ds) {
    const long count = std::max(0l, ds->numberOfSectionsInTableView(*this));
    sections_.resize(static_cast<std::size_t>(count));
    for (long s = 0; s < count; ++s) {
      auto& sec = sections_[static_cast<std::size_t>(s)];
      sec.rows = std::max(0l, ds->numberOfRowsInSection(*this, s));
      for (bool footer : {false, true}) {
        double h = kTableViewAutomaticDimension;
        if (del) h = footer ? del->heightForFooterInSection(*this, s) : del->heightForHeaderInSection(*this, s);
        // Titles are asked for only here, when the delegate gave no usable height, and only in a
        // plain table. With the initial settings a plain header answered as -1 gets 22 if it has a
        // non-empty title and 0 if not.
        if (!std::isfinite(h) || h < 0) {
          bool titled = false;
          if (style_ == TableViewStyle::Plain) {
            auto title = footer ? ds->titleForFooterInSection(*this, s) : ds->titleForHeaderInSection(*this, s);
            titled = title && !title->empty();
          }
          h = defaultSectionHeight(footer, titled);
        } else if (h == 0 && style_ == TableViewStyle::Grouped) {
          h = defaultSectionHeight(footer, false);
        }
        (footer ? sec.footer : sec.header) = h;
      }
      sec.rowHeights.resize(static_cast<std::size_t>(sec.rows));
      for (long r = 0; r < sec.rows; ++r) {
        double h = del ? del->heightForRowAtIndexPath(*this, {s, r}) : kTableViewAutomaticDimension;
        // Two fallbacks in turn: the delegate's answer, then rowHeight_, then 44. So -1 from the
        // delegate with rowHeight_ at 60 gives 60, and with rowHeight_ at -1 gives 44.
        sec.rowHeights[static_cast<std::size_t>(r)] = usable(h, usable(rowHeight_, kDefaultRowHeight));
      }
    }
    indexTitles_ = ds->sectionIndexTitlesForTableView(*this);
  }
  // Runs without a data source too, so the content size still covers the table's header and footer
  // views.
  computeOffsets();
}

// With a table header view 100 high and a first section of header 22, two rows of 44 and no
// footer, that section's top is 100 and the next one's is 100 + 22 + 88 = 210. It uses only the
// stored heights and asks the delegate nothing.
void TableView::computeOffsets() {
  double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
  // Summed top to bottom, so that a position is the same sum however it is asked for.
  for (auto& sec : sections_) {
    sec.top = y;
    y += sec.header;
    for (double h : sec.rowHeights) y += h;
    y += sec.footer;
  }
  if (tableFooterView_) y += tableFooterView_->bounds().height();
  setContentSize({bounds().width(), y});
}

// The sections alone, without the table's header and footer views. It reads sections_ as it stands
// and does not trigger a load.
double TableView::sectionsHeight() const {
  double y = 0;
  for (const auto& sec : sections_) {
    y += sec.header + sec.footer;
    for (double h : sec.rowHeights) y += h;
  }
  return y;
}

void TableView::reloadData() {
  auto keep = weak_from_this().lock();
  // Between beginUpdates and endUpdates the reload is only noted, as a change of sections, and
  // left to the pending update.
  if (updateDepth_ > 0) {
    pending_.sections = true;
    return;
  }
  // The shown views are dropped before loadData replaces sections_, while their paths still match
  // the stored rows. Selection, highlight and the editing row are paths as well, and could point
  // at different rows after the load.
  dropVisible(true);
  selected_.clear();
  highlighted_.reset();
  editingRow_.reset();
  loadData();
  setNeedsLayout();
}

long TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<long>(sections_.size());
}

long TableView::numberOfRowsInSection(long section) {
  ensureLoaded();
  // An out-of-range section answers 0 here, and an empty rectangle in the functions below, so
  // callers need not check first.
  if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
  return sections_[static_cast<std::size_t>(section)].rows;
}

Rect TableView::rectForSection(long section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return {};
  const auto& sec = sections_[static_cast<std::size_t>(section)];
  // The bottom is the next section's top, so neighbouring sections meet exactly. The last section
  // has no successor and ends where the table footer view begins, or at the content's end.
  const double bottom = section + 1 < static_cast<long>(sections_.size())
                            ? sections_[static_cast<std::size_t>(section + 1)].top
                            : contentSize().height - (tableFooterView_ ? tableFooterView_->bounds().height() : 0);
  return {0, sec.top, bounds().width(), bottom - sec.top};
}

Rect TableView::rectForHeaderInSection(long section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return {};
  const auto& sec = sections_[static_cast<std::size_t>(section)];
  return {0, sec.top, bounds().width(), sec.header};
}

Rect TableView::rectForFooterInSection(long section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return {};
  const auto& sec = sections_[static_cast<std::size_t>(section)];
  double y = sec.top + sec.header;
  for (double h : sec.rowHeights) y += h;
  return {0, y, bounds().width(), sec.footer};
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
  ensureLoaded();
  if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return {};
  const auto& sec = sections_[static_cast<std::size_t>(ip.section)];
  if (ip.row < 0 || ip.row >= sec.rows) return {};
  double y = sec.top + sec.header;
  // Only section tops are stored, so a row's position is summed from its section's start; the cost
  // grows with the row number.
  for (long r = 0; r < ip.row; ++r) y += sec.rowHeights[static_cast<std::size_t>(r)];
  return {0, y, bounds().width(), sec.rowHeights[static_cast<std::size_t>(ip.row)]};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
  ensureLoaded();
  for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<std::size_t>(s)];
    double y = sec.top + sec.header;
    for (long r = 0; r < sec.rows; ++r) {
      const double h = sec.rowHeights[static_cast<std::size_t>(r)];
      // The bottom edge is excluded, so a point on the line between two rows belongs to the lower
      // one, and a row of height 0 is never found. Only y is compared; points over headers,
      // footers or past the last row give none.
      if (point.y >= y && point.y < y + h) return IndexPath{s, r};
      y += h;
    }
  }
  return std::nullopt;
}

// ---- views and looks ----

void TableView::setTableHeaderView(const std::shared_ptr<View>& view) {
  if (tableHeaderView_ == view) return;
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = view;
  if (view) addSubview(view);
  // Before the first load the offsets are left alone, since loadData computes them with this view
  // included. Passing the same view again returns early and does not measure it anew.
  if (loaded_) computeOffsets();
  setNeedsLayout();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& view) {
  if (tableFooterView_ == view) return;
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = view;
  if (view) addSubview(view);
  if (loaded_) computeOffsets();
  setNeedsLayout();
}

void TableView::setBackgroundView(const std::shared_ptr<View>& view) {
  if (backgroundView_ == view) return;
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = view;
  // Index 0 puts it behind the table's other subviews.
  if (view) insertSubview(view, 0);
  setNeedsLayout();
}

void TableView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Table";
  long rows = 0;
  // Counts what was last loaded, without triggering a load, so a table that has not asked its data
  // source yet reports no rows.
  for (const auto& sec : sections_) rows += sec.rows;
  d.details.push_back(tableview::rowsText(rows));
  if (!indexTitles_.empty()) {
    std::string index = "index [";
    for (std::size_t i = 0; i < indexTitles_.size(); ++i) index += (i ? " " : "") + indexTitles_[i];
    d.details.push_back(index + "]");
  }
  if (!allowsSelection_) d.flags.push_back("unselectable");
}

}  // namespace ui
