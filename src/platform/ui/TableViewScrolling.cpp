// Scrolling to a row, and the section index down the right edge.
#include "platform/ui/TableView.h"

#include <algorithm>

namespace ui {

// Moves the content so that a given row or section comes into view. Offsets are recomputed first,
// then the target is clamped to the scroll view's limits and set as the content offset. The
// section index works on indexTitles_, which reloadSectionIndexTitles fills; a tap by title looks
// up its position and goes on as a tap by index.
void TableView::scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
  ensureLoaded();
  computeOffsets();
  if (numberOfRowsInSection(indexPath.section) <= indexPath.row || indexPath.row < 0) return;
  const Rect row = rectForRowAtIndexPath(indexPath);
  // Where the row goes is measured within the content insets (the keyboard's, a translucent bar's).
  const Rect shown = visibleContentRect();
  Point offset = contentOffset();
  switch (position) {
    // The offset moves by the gap between the row's edge and the shown edge: a row at 500 with the
    // shown part starting at 300 adds 200.
    case TableViewScrollPosition::Top: offset.y += row.minY() - shown.minY(); break;
    case TableViewScrollPosition::Middle: offset.y += row.midY() - shown.midY(); break;
    case TableViewScrollPosition::Bottom: offset.y += row.maxY() - shown.maxY(); break;
    case TableViewScrollPosition::None:
      // None makes the smallest move: with 100 to 500 shown, a row from 480 to 524 moves it by 24,
      // and a row wholly inside moves nothing. A row cut off at both ends is lined up by its top.
      if (row.minY() < shown.minY()) {
        offset.y += row.minY() - shown.minY();
      } else if (row.maxY() > shown.maxY()) {
        offset.y += row.maxY() - shown.maxY();
      }
      break;
  }
  // A row near the end cannot always reach the asked place; the content then stops at its limit.
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset, animated);
}

void TableView::scrollToNearestSelectedRowAtScrollPosition(TableViewScrollPosition position, bool animated) {
  // With several rows selected, the first in path order is the one scrolled to.
  if (auto ip = indexPathForSelectedRow()) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::reloadSectionIndexTitles() {
  if (auto ds = dataSource_.lock()) indexTitles_ = ds->sectionIndexTitlesForTableView(*this);
}

bool TableView::tapSectionIndex(long index, std::string* error) {
  auto keep = weak_from_this().lock();
  ensureLoaded();
  if (index < 0 || index >= static_cast<long>(indexTitles_.size())) {
    if (error)
      *error = (name().empty() ? className() : name()) + " has no section index title " + std::to_string(index);
    return false;
  }
  auto ds = dataSource_.lock();
  // The data source maps a title to its section, since titles and sections need not match one to
  // one. Without a data source the index itself is the section.
  const long section =
      ds ? ds->sectionForSectionIndexTitle(*this, indexTitles_[static_cast<std::size_t>(index)], index) : index;
  // The title exists, so the tap counts as done even when its section does not; nothing scrolls.
  if (section < 0 || section >= static_cast<long>(sections_.size())) return true;
  computeOffsets();
  Point offset = contentOffset();
  offset.y =
      std::clamp(sections_[static_cast<std::size_t>(section)].top, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset);
  return true;
}

bool TableView::tapSectionIndexTitle(const std::string& title, std::string* error) {
  ensureLoaded();
  // Of equal titles the first is taken.
  auto it = std::find(indexTitles_.begin(), indexTitles_.end(), title);
  if (it == indexTitles_.end()) {
    if (error) *error = (name().empty() ? className() : name()) + " has no section index title \"" + title + "\"";
    return false;
  }
  return tapSectionIndex(static_cast<long>(it - indexTitles_.begin()), error);
}

}  // namespace ui
