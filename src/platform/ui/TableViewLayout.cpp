// What the table shows: the layout that brings cells and section views into view and puts away
// what left it, and the calls that read what is shown.
#include "platform/ui/TableView.h"

#include <set>
#include <utility>

#include "platform/ui/Keyboard.h"
#include "platform/ui/Refresh.h"

namespace ui {

namespace {

// Keeps cells and section views only for the part of the table in view. layoutSubviews works out
// which rows, headers and footers show, puts away those that left, makes the missing ones, then
// sets frames and subview order. visible_ maps row paths to shown cells, while edited_ holds one
// cell that scrolled away with the keyboard's focus still inside it. Readers such as visibleCells
// run layoutIfNeeded first, so they answer from settled maps.
bool holdsFirstResponder(const TableViewCell& cell) {
  auto responder = Keyboard::firstResponder();
  return responder && responder->isDescendantOfView(&cell);
}

}  // namespace

// Compares addresses among the shown cells and the kept edited one; a cell waiting in a pool has
// no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [ip, c] : visible_) {
    if (c.get() == &cell) return ip;
  }
  if (edited_ && edited_->cell.get() == &cell) return edited_->path;
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) {
  layoutIfNeeded();
  auto it = visible_.find(indexPath);
  if (it != visible_.end()) return it->second;
  return edited_ && edited_->path == indexPath ? edited_->cell : nullptr;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  layoutIfNeeded();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (const auto& [ip, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  layoutIfNeeded();
  std::vector<IndexPath> out;
  for (const auto& [ip, cell] : visible_) out.push_back(ip);
  return out;
}

// Null has two sources: the header is out of view, or it is in view and neither delegate nor data
// source gave anything for it, in which case the map holds a null entry.
std::shared_ptr<View> TableView::headerViewForSection(long section) {
  layoutIfNeeded();
  auto it = visibleHeaders_.find(section);
  return it == visibleHeaders_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) {
  layoutIfNeeded();
  auto it = visibleFooters_.find(section);
  return it == visibleFooters_.end() ? nullptr : it->second;
}

// Borrows a cell for a row that is not shown, lets the caller read it, and pools it again. The
// cell never becomes a subview and the delegate hears nothing. False means the row does not exist,
// already has a cell, or got none that could be used.
bool TableView::readRowOutOfView(IndexPath indexPath, const std::function<void(TableViewCell&)>& read) {
  auto keep = weak_from_this().lock();
  layoutIfNeeded();
  if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size()) || indexPath.row < 0 ||
      indexPath.row >= sections_[static_cast<std::size_t>(indexPath.section)].rows || visible_.count(indexPath) ||
      (edited_ && edited_->path == indexPath))
    return false;
  auto ds = dataSource_.lock();
  auto cell = ds ? ds->cellForRowAtIndexPath(*this, indexPath) : nullptr;
  // A data source that answers with a cell standing elsewhere (shown for another row) is not read:
  // moving that cell would change what shows.
  if (!cell || cell->superview()) return false;
  const Rect row = rectForRowAtIndexPath(indexPath);
  // Only the size matters for laying out the cell's contents, so it sits at the origin rather than
  // at the row's place.
  cell->setFrame({0, 0, row.width(), row.height()});
  cell->layoutIfNeeded();
  read(*cell);
  enqueue(cell, std::nullopt, false);
  return true;
}

// Asks the data source for the row's cell and frees that cell from any other row it stands for, so
// the caller can file it under the new path.
std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath indexPath) {
  auto ds = dataSource_.lock();
  auto cell = ds ? ds->cellForRowAtIndexPath(*this, indexPath) : nullptr;
  if (!cell) {
    // The platform stops the app here; an empty row keeps it going and the error is kept.
    updateError_ = "the data source gave no cell for row " + indexPath.description();
    cell = std::make_shared<TableViewCell>();
  }
  // A cell shown (or kept) for another row moves to this one.
  for (auto it = visible_.begin(); it != visible_.end(); ++it) {
    if (it->second == cell) {
      // The loop stops right after the erase, because the iterator is no longer valid.
      visible_.erase(it);
      break;
    }
  }
  if (edited_ && edited_->cell == cell) edited_.reset();
  return cell;
}

// The delegate's own view comes first, and a title from the data source is used only when there is
// none. With neither the result is null, which the layout stores as well.
std::shared_ptr<View> TableView::makeSectionView(long section, bool footer) {
  auto del = delegate_.lock();
  std::shared_ptr<View> view;
  if (del) view = footer ? del->viewForFooterInSection(*this, section) : del->viewForHeaderInSection(*this, section);
  if (!view) {
    auto ds = dataSource_.lock();
    std::optional<std::string> title;
    if (ds) title = footer ? ds->titleForFooterInSection(*this, section) : ds->titleForHeaderInSection(*this, section);
    if (title && !title->empty()) {
      auto hf = dequeueReusableHeaderFooterViewWithIdentifier("");
      if (!hf) hf = std::make_shared<TableViewHeaderFooterView>();
      hf->textLabel()->setText(*title);
      view = hf;
    }
  }
  if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view)) {
    hf->section_ = section;
    hf->footer_ = footer;
  }
  return view;
}

void TableView::applySelection(const std::shared_ptr<TableViewCell>& cell, IndexPath indexPath) {
  // A pooled cell may still carry the look of its last row. Selection is kept by path in
  // selected_, so it is put on the cell afresh here.
  cell->setHighlighted(false, false);
  cell->setSelected(selected_.count(indexPath) > 0, false);
}

// ---- layout ----

void TableView::layoutSubviews() {
  auto keep = weak_from_this().lock();
  ensureLoaded();
  computeOffsets();
  const Rect b = bounds();
  const double top = b.minY();
  const double bottom = b.maxY();
  // Touching an edge is not showing: with bounds from 100 to 500, a row at 56 of height 44 ends at
  // 100 and is out, and a row at 500 is out too. Rows of no height are never shown.
  auto shows = [&](double y, double h) { return h > 0 && y < bottom && y + h > top; };

  if (backgroundView_) backgroundView_->setFrame(b);
  if (tableHeaderView_) {
    tableHeaderView_->setFrame({0, 0, b.width(), tableHeaderView_->bounds().height()});
  }
  if (tableFooterView_) {
    const double h = tableFooterView_->bounds().height();
    // The footer ends where the content ends: a content height of 1000 and a footer of 50 put it
    // at 950.
    tableFooterView_->setFrame({0, contentSize().height - h, b.width(), h});
  }

  std::set<IndexPath> rows;
  std::set<long> headers;
  std::set<long> footers;
  for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<std::size_t>(s)];
    // y runs down the section: with top 100, a header of 30 and rows of 44, the rows start at 130
    // and 174. Hidden parts advance y too.
    double y = sec.top;
    if (shows(y, sec.header)) headers.insert(s);
    y += sec.header;
    for (long r = 0; r < sec.rows; ++r) {
      const double h = sec.rowHeights[static_cast<std::size_t>(r)];
      if (shows(y, h)) rows.insert({s, r});
      y += h;
    }
    if (shows(y, sec.footer)) footers.insert(s);
  }

  // The edited cell kept out of view shows again as it is when its row comes back, and goes once
  // its field no longer holds the keyboard.
  if (edited_ && rows.count(edited_->path)) {
    // The cell goes back into visible_ without passing through makeCell, so the field keeps its
    // text and focus, and the loop below does not ask the data source for this row.
    visible_[edited_->path] = edited_->cell;
    edited_.reset();
  } else if (edited_ && !holdsFirstResponder(*edited_->cell)) {
    releaseEdited(true);
  }
  // What left the view goes, but for the cell of the field being edited, which the table keeps.
  auto shown = visible_;
  // Walks a copy, since both enqueue and the erase below take entries out of visible_.
  for (const auto& [ip, cell] : shown) {
    if (rows.count(ip)) continue;
    // There is room for one kept cell. It stays a subview, because removing it would take the
    // field being edited out of the window.
    if (!edited_ && holdsFirstResponder(*cell)) {
      visible_.erase(ip);
      edited_ = EditedCell{ip, cell};
      continue;
    }
    enqueue(cell, ip, true);
  }
  for (auto [map, wanted] : {std::pair{&visibleHeaders_, &headers}, std::pair{&visibleFooters_, &footers}}) {
    for (auto it = map->begin(); it != map->end();) {
      // An entry with a null view is dropped here as well, so the delegate and data source are
      // asked again when the section returns.
      if (wanted->count(it->first)) {
        ++it;
        continue;
      }
      if (it->second) {
        it->second->removeFromSuperview();
        if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(it->second);
            hf && !hf->reuseIdentifier().empty()) {
          headerPool_[hf->reuseIdentifier()].push_back(hf);
        }
      }
      it = map->erase(it);
    }
  }

  // What came into view, top to bottom.
  auto del = delegate_.lock();
  for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<std::size_t>(s)];
    if (headers.count(s) && !visibleHeaders_.count(s)) {
      auto view = makeSectionView(s, false);
      // Stored even when null; otherwise each layout would ask again for a section that has no
      // header view.
      visibleHeaders_[s] = view;
      if (view) {
        view->setFrame(rectForHeaderInSection(s));
        addSubview(view);
        if (del) del->willDisplayHeaderView(*this, *view, s);
      }
    }
    for (long r = 0; r < sec.rows; ++r) {
      const IndexPath ip{s, r};
      if (!rows.count(ip) || visible_.count(ip)) continue;
      // Cells that left were pooled above, before this loop, so the data source can dequeue them
      // for the rows coming in.
      auto cell = makeCell(ip);
      cell->setFrame(rectForRowAtIndexPath(ip));
      applySelection(cell, ip);
      // Filed before the delegate is told, so indexPathForCell already works inside
      // willDisplayCell.
      visible_[ip] = cell;
      addSubview(cell);
      cell->layoutIfNeeded();
      if (del) del->willDisplayCell(*this, *cell, ip);
    }
    if (footers.count(s) && !visibleFooters_.count(s)) {
      auto view = makeSectionView(s, true);
      visibleFooters_[s] = view;
      if (view) {
        view->setFrame(rectForFooterInSection(s));
        addSubview(view);
        if (del) del->willDisplayFooterView(*this, *view, s);
      }
    }
  }
  // Rows that stay may have moved (an update above them).
  for (const auto& [ip, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(ip));
  // The kept cell follows its row even out of view, as rows above it may have been added, removed
  // or resized.
  if (edited_) edited_->cell->setFrame(rectForRowAtIndexPath(edited_->path));
  for (const auto& [s, view] : visibleHeaders_) {
    if (view) view->setFrame(rectForHeaderInSection(s));
  }
  for (const auto& [s, view] : visibleFooters_) {
    if (view) view->setFrame(rectForFooterInSection(s));
  }
  orderSubviews();
}

// Puts the table's subviews in reading order: background, refresh header, table header, each
// section from header to footer, table footer, refresh footer. Views that are not children of this
// table are left out.
void TableView::orderSubviews() {
  std::vector<std::shared_ptr<View>> order;
  auto add = [&](const std::shared_ptr<View>& v) {
    if (v && v->superview().get() == this) order.push_back(v);
  };
  add(backgroundView_);
  add(refreshHeader());
  add(tableHeaderView_);
  for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
    if (auto it = visibleHeaders_.find(s); it != visibleHeaders_.end()) add(it->second);
    const bool keptHere = edited_ && edited_->path.section == s;
    bool keptAdded = false;
    for (auto it = visible_.lower_bound({s, 0}); it != visible_.end() && it->first.section == s; ++it) {
      // The kept cell takes its place by path: with row 2 kept and rows 5 to 9 shown, it goes
      // before row 5. If no shown row of the section follows it, the check after the loop adds it
      // last.
      if (keptHere && !keptAdded && edited_->path < it->first) {
        add(edited_->cell);
        keptAdded = true;
      }
      add(it->second);
    }
    if (keptHere && !keptAdded) add(edited_->cell);
    if (auto it = visibleFooters_.find(s); it != visibleFooters_.end()) add(it->second);
  }
  add(tableFooterView_);
  add(refreshFooter());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Views already in place are not touched, so a layout that changes nothing moves no subviews.
    if (i < subviews().size() && subviews()[i] == order[i]) continue;
    insertSubview(order[i], i);
  }
}

}  // namespace ui
