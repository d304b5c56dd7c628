// Swipe to delete: the sideways drag on a row, its delete button and the data source's commit.
#include "platform/ui/TableView.h"

#include <cmath>

namespace ui {

namespace {

// A sideways drag on a row opens its delete button, and pressing that button hands the deletion to
// the data source. performDrag finds the cell, asks the data source and delegate, and records the
// open row in editingRow_. The button calls commitDelete, and endEditingRow closes the row again.
// swipeToDelete takes the same path from code: it drags the cell and then reads editingRow_ to
// learn whether the row opened.
const char* const kDefaultDeleteTitle = "删除";

}  // namespace

bool TableView::swipeToDelete(IndexPath indexPath, std::string* error) {
  auto keep = weak_from_this().lock();
  ensureLoaded();
  if (numberOfRowsInSection(indexPath.section) <= indexPath.row || indexPath.row < 0) {
    if (error) *error = (name().empty() ? className() : name()) + " has no row " + indexPath.description();
    return false;
  }
  scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
  auto cell = cellForRowAtIndexPath(indexPath);
  if (!cell) {
    if (error) *error = "row " + indexPath.description() + " is not shown";
    return false;
  }
  // A third of the width to the left and nothing down: a table 300 wide gives {-100, 0}, which
  // passes performDrag's sideways test and goes on to open the button.
  if (!cell->drag({-bounds().width() / 3, 0}, std::nullopt, std::nullopt, error)) return false;
  // performDrag returns nothing when the row may not be edited, so editingRow_ is what shows
  // whether the button opened.
  if (editingRow_ != indexPath) {
    if (error)
      *error =
          "row " + indexPath.description() + " of " + (name().empty() ? className() : name()) + " cannot be deleted";
    return false;
  }
  return true;
}

void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  if (!editing) endEditingRow();
}

bool TableView::takesDrag(View& origin, Point translation) const {
  if (std::fabs(translation.x) > std::fabs(translation.y)) {
    for (View* at = &origin; at && at != this; at = at->superview().get()) {
      // Only a direct child of this table counts, so the cell of a table nested inside a row is
      // passed over and the walk goes on up.
      auto* cell = dynamic_cast<TableViewCell*>(at);
      if (cell && cell->superview().get() == this) return !dataSource_.expired();
    }
  }
  return ScrollView::takesDrag(origin, translation);
}

void TableView::performDrag(View& origin, Point start, Point translation, Point velocity) {
  auto keep = weak_from_this().lock();
  TableViewCell* cell = nullptr;
  if (std::fabs(translation.x) > std::fabs(translation.y)) {
    for (View* at = &origin; at && at != this; at = at->superview().get()) {
      if (auto* c = dynamic_cast<TableViewCell*>(at); c && c->superview().get() == this) cell = c;
    }
  }
  if (!cell) {
    endEditingRow();
    ScrollView::performDrag(origin, start, translation, velocity);
    return;
  }
  auto ip = indexPathForCell(*cell);
  if (!ip) return;
  if (translation.x > 0) {
    endEditingRow();
    return;
  }
  // A second leftward drag on the open row leaves its button as it is, and the delegate is not
  // told again.
  if (editingRow_ == ip) return;
  endEditingRow();
  auto ds = dataSource_.lock();
  auto del = delegate_.lock();
  if (!ds || !ds->canEditRowAtIndexPath(*this, *ip)) return;
  const auto style = del ? del->editingStyleForRowAtIndexPath(*this, *ip) : TableViewCellEditingStyle::Delete;
  if (style != TableViewCellEditingStyle::Delete) return;
  std::optional<std::string> title;
  if (del) title = del->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *ip);
  if (del) del->willBeginEditingRowAtIndexPath(*this, *ip);
  editingRow_ = ip;
  // The button's callback holds the table weakly; a shared pointer kept by the cell would tie
  // table and cell in a cycle.
  std::weak_ptr<View> weak = weak_from_this();
  const IndexPath row = *ip;
  cell->showDeleteConfirmation(title.value_or(kDefaultDeleteTitle), [weak, row] {
    if (auto self = std::static_pointer_cast<TableView>(weak.lock())) self->commitDelete(row);
  });
}

void TableView::endEditingRow() {
  if (!editingRow_) return;
  const auto row = *editingRow_;
  // Cleared before the delegate is told, so a delegate that calls back in here finds no open row
  // and is not told twice.
  editingRow_.reset();
  if (auto it = visible_.find(row); it != visible_.end()) it->second->hideDeleteConfirmation();
  if (auto del = delegate_.lock()) del->didEndEditingRowAtIndexPath(*this, row);
}

void TableView::commitDelete(IndexPath indexPath) {
  auto keep = weak_from_this().lock();
  if (auto ds = dataSource_.lock()) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, indexPath);
  if (editingRow_) {
    endEditingRow();
  } else if (auto del = delegate_.lock()) {
    // The data source reloaded the table, which put the button away.
    del->didEndEditingRowAtIndexPath(*this, indexPath);
  }
}

}  // namespace ui
