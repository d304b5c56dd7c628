// Selection: in code, by a user's touch on a row (highlight, then select) and by tapRow.
#include "platform/ui/TableView.h"

#include "platform/ui/TableViewInternal.h"

namespace ui {

// Keeps the selected rows as an ordered set of paths in selected_ and mirrors it onto the cells
// shown. Selecting in code changes the set without asking the delegate, while a user's touch goes
// through userSelect, which does ask. touchesBegan records the pressed row in highlighted_, and
// touchesEnded selects only if the touch ends on that same row. tapRow checks that the row can be
// reached, scrolls to it and taps its cell.
std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                     TableViewScrollPosition position) {
  // No path means clear the selection. The loop walks a copy because deselecting erases from
  // selected_.
  if (!indexPath) {
    for (auto ip : std::set<IndexPath>(selected_)) deselectRowAtIndexPath(ip, animated);
    return;
  }
  if (indexPath->row < 0 || indexPath->row >= numberOfRowsInSection(indexPath->section)) return;
  if (!allowsMultipleSelection_) {
    for (auto ip : std::set<IndexPath>(selected_)) {
      if (ip != *indexPath) deselectRowAtIndexPath(ip, animated);
    }
  }
  selected_.insert(*indexPath);
  // A row out of view is only recorded; the layout puts the selected look on its cell when it
  // comes into view.
  if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

// Selects on the user's behalf. The delegate may refuse with null or name another row, so its
// answer is checked against the row count before use.
void TableView::userSelect(IndexPath indexPath) {
  auto keep = weak_from_this().lock();
  auto del = delegate_.lock();
  std::optional<IndexPath> target = indexPath;
  if (del) target = del->willSelectRowAtIndexPath(*this, indexPath);
  if (!target || numberOfRowsInSection(target->section) <= target->row || target->row < 0) return;
  // With multiple selection a tap on a selected row takes it out again, if the delegate agrees.
  if (allowsMultipleSelection_ && selected_.count(*target)) {
    auto d = del ? del->willDeselectRowAtIndexPath(*this, *target) : target;
    if (!d) return;
    deselectRowAtIndexPath(*d, false);
    if (del) del->didDeselectRowAtIndexPath(*this, *d);
    return;
  }
  if (!allowsMultipleSelection_) {
    for (auto previous : std::set<IndexPath>(selected_)) {
      // The tapped row is not deselected first, so tapping the one selected row again still
      // reaches didSelectRowAtIndexPath.
      if (previous == *target) continue;
      auto d = del ? del->willDeselectRowAtIndexPath(*this, previous) : std::optional<IndexPath>(previous);
      // A null answer leaves that earlier row selected, and the new row is selected all the same.
      if (!d) continue;
      deselectRowAtIndexPath(*d, false);
      if (del) del->didDeselectRowAtIndexPath(*this, *d);
    }
  }
  selected_.insert(*target);
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true, false);
  // Told last, so the delegate reads the finished selection and may change it from here.
  if (del) del->didSelectRowAtIndexPath(*this, *target);
}

// Walks up from the first touch's view to a cell that is a direct child of this table. The result
// is null if the touch is elsewhere or its view is gone.
TableViewCell* TableView::cellAt(const std::vector<Touch>& touches) const {
  if (touches.empty()) return nullptr;
  auto v = touches.front().view.lock();
  for (View* at = v.get(); at && at != this; at = at->superview().get()) {
    auto* cell = dynamic_cast<TableViewCell*>(at);
    if (cell && cell->superview().get() == this) return cell;
  }
  return nullptr;
}

void TableView::touchesBegan(const std::vector<Touch>& touches) {
  auto keep = weak_from_this().lock();
  // No row is highlighted while a delete button is open, so the touch that closes the button
  // cannot select a row as well.
  if (auto* cell = cellAt(touches); cell && allowsSelection_ && !editingRow_) {
    if (auto ip = indexPathForCell(*cell)) {
      auto del = delegate_.lock();
      if (!del || del->shouldHighlightRowAtIndexPath(*this, *ip)) {
        highlighted_ = ip;
        cell->setHighlighted(true, false);
        if (del) del->didHighlightRowAtIndexPath(*this, *ip);
      }
    }
  }
  ScrollView::touchesBegan(touches);
}

void TableView::touchesEnded(const std::vector<Touch>& touches) {
  auto keep = weak_from_this().lock();
  auto* cell = cellAt(touches);
  auto del = delegate_.lock();
  // Copied and cleared before the delegate is called, so a callback that ends in a new touch
  // starts with no row pressed.
  const auto highlighted = highlighted_;
  highlighted_.reset();
  if (highlighted) {
    if (auto it = visible_.find(*highlighted); it != visible_.end()) it->second->setHighlighted(false, false);
    if (del) del->didUnhighlightRowAtIndexPath(*this, *highlighted);
  }
  if (editingRow_) {
    // A tap while a delete button shows only puts the button away.
    endEditingRow();
  } else if (cell && allowsSelection_ && highlighted) {
    // A press on row 2 that ends on row 3 selects neither. A row the delegate would not highlight
    // was never recorded, so it cannot be selected by touch.
    if (auto ip = indexPathForCell(*cell); ip && *ip == *highlighted) userSelect(*ip);
  }
  // As a scroll view that is not dragging, the table passes the touch on.
  ScrollView::touchesEnded(touches);
}

// Takes the highlight off as an ended touch does, but selects nothing and leaves an open delete
// button alone.
void TableView::touchesCancelled(const std::vector<Touch>& touches) {
  if (highlighted_) {
    if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false, false);
    if (auto del = delegate_.lock()) del->didUnhighlightRowAtIndexPath(*this, *highlighted_);
    highlighted_.reset();
  }
  ScrollView::touchesCancelled(touches);
}

// ---- a user's tap ----

bool TableView::tapRow(IndexPath indexPath, std::string* error) {
  auto keep = weak_from_this().lock();
  ensureLoaded();
  const std::string who = name().empty() ? className() : name();
  // The section is checked before sections_ is indexed with it, and each failure gets its own
  // message.
  if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size())) {
    if (error)
      *error = who + " has no section " + std::to_string(indexPath.section) + " (it has " +
               std::to_string(sections_.size()) + ")";
    return false;
  }
  const long rows = sections_[static_cast<std::size_t>(indexPath.section)].rows;
  if (indexPath.row < 0 || indexPath.row >= rows) {
    if (error)
      *error = who + " has no row " + indexPath.description() + ": section " + std::to_string(indexPath.section) +
               " has " + tableview::rowsText(rows);
    return false;
  }
  std::string why;
  // Checked before scrolling, so a table that cannot be touched is not moved by a failed tap.
  if (!isVisibleOnScreen() || !canReceiveTouches(&why)) {
    if (error) *error = who + " cannot be touched: " + (why.empty() ? "it is not shown" : why);
    return false;
  }
  // Scrolling comes first because only rows in view have cells; cellForRowAtIndexPath then runs
  // the layout that makes this one.
  scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
  auto cell = cellForRowAtIndexPath(indexPath);
  if (!cell) {
    if (error) *error = "row " + indexPath.description() + " of " + who + " is not shown (it has no height)";
    return false;
  }
  return cell->tap(error);
}

}  // namespace ui
