// Row and section updates: gathered between beginUpdates and endUpdates, checked against the
// data source's new counts, and carried over to the rows shown, the selection and the delete button.
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/ui/TableViewInternal.h"

namespace ui {

// Batches nest: this only raises a depth, and the endUpdates that brings it back to zero applies
// everything gathered. An endUpdates with no open batch does nothing.
void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  // The batch is taken out and reset before it is applied, so changes gathered meanwhile start a
  // new one. The explicit reset matters because a move leaves the `sections` flag set.
  auto update = std::move(pending_);
  pending_ = Update{};
  applyUpdate(update);
}

// Outside a batch the inner begin and end apply the rows at once; inside one they only add to it.
// Paths go into a set, so a duplicate counts once.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  pending_.inserted.insert(paths.begin(), paths.end());
  endUpdates();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  pending_.deleted.insert(paths.begin(), paths.end());
  endUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  pending_.reloaded.insert(paths.begin(), paths.end());
  endUpdates();
}

// The section numbers are not kept: the flag alone makes applyUpdate give up carrying rows over
// and start afresh.
void TableView::insertSections(const std::set<long>&, TableViewRowAnimation) {
  beginUpdates();
  pending_.sections = true;
  endUpdates();
}

void TableView::deleteSections(const std::set<long>&, TableViewRowAnimation) {
  beginUpdates();
  pending_.sections = true;
  endUpdates();
}

void TableView::reloadSections(const std::set<long>&, TableViewRowAnimation) {
  beginUpdates();
  pending_.sections = true;
  endUpdates();
}

void TableView::applyUpdate(const Update& u) {
  auto keep = weak_from_this().lock();
  if (!loaded_) {
    loadData();
    setNeedsLayout();
    return;
  }
  // loadData renews the counts, so the earlier ones are copied first for the comparison.
  const auto old = sections_;
  loadData();
  bool consistent = !u.sections && old.size() == sections_.size();
  if (consistent) {
    for (std::size_t s = 0; s < old.size(); ++s) {
      const long section = static_cast<long>(s);
      auto countIn = [&](const std::set<IndexPath>& set) {
        return static_cast<long>(
            std::count_if(set.begin(), set.end(), [&](const IndexPath& p) { return p.section == section; }));
      };
      // A section of 5 rows with 2 deleted and 1 inserted must now have 4.
      const long expected = old[s].rows - countIn(u.deleted) + countIn(u.inserted);
      if (expected != sections_[s].rows) {
        updateError_ = "section " + std::to_string(s) + " has " + tableview::rowsText(sections_[s].rows) +
                       " after the update, but " + tableview::rowsText(old[s].rows) + " before it less " +
                       std::to_string(countIn(u.deleted)) + " deleted plus " + std::to_string(countIn(u.inserted)) +
                       " inserted";
        consistent = false;
        break;
      }
    }
  }
  if (!consistent) {
    dropVisible(true);
    selected_.clear();
    editingRow_.reset();
    setNeedsLayout();
    return;
  }
  // Turns a row's old path into its new one, or none if deleted. Deleted paths use the old
  // numbering, so they are compared with p.row; inserted ones use the new, so they are compared
  // with the running r and must come in ascending order. Old row 5 with 1 and 3 deleted becomes 3;
  // inserts at 0 and 4 then push it to 4 and 5.
  auto map = [&](IndexPath p) -> std::optional<IndexPath> {
    if (u.deleted.count(p)) return std::nullopt;
    long r = p.row;
    for (const auto& d : u.deleted) {
      if (d.section == p.section && d.row < p.row) --r;
    }
    for (const auto& i : u.inserted) {
      if (i.section == p.section && i.row <= r) ++r;
    }
    return IndexPath{p.section, r};
  };
  // Works from a copy, since a moved row may land on a path another row still holds.
  auto shown = visible_;
  visible_.clear();
  for (const auto& [ip, cell] : shown) {
    auto to = map(ip);
    if (!to || u.reloaded.count(ip)) {
      enqueue(cell, ip, true);
      continue;
    }
    visible_[*to] = cell;
  }
  if (edited_) {
    const auto to = map(edited_->path);
    if (!to || u.reloaded.count(edited_->path)) {
      releaseEdited(true);
    } else {
      edited_->path = *to;
    }
  }
  std::set<IndexPath> selection;
  // Reloaded rows stay selected; only deleted ones drop out.
  for (const auto& ip : selected_) {
    if (auto to = map(ip)) selection.insert(*to);
  }
  selected_ = std::move(selection);
  if (editingRow_) {
    auto to = map(*editingRow_);
    if (!to) {
      // Looked up in the earlier rows, because visible_ no longer holds the deleted path.
      if (auto it = shown.find(*editingRow_); it != shown.end()) it->second->hideDeleteConfirmation();
    }
    editingRow_ = to;
  }
  setNeedsLayout();
}

}  // namespace ui
