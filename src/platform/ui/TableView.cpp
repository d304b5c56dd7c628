#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Refresh.h"

namespace ui {

namespace {

const char* const kDefaultDeleteTitle = "删除";

double usable(double height, double fallback) {
  if (!std::isfinite(height) || height < 0) return fallback;
  return height;
}

std::string rowsText(long rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  const double section = style == TableViewStyle::Plain ? kDefaultPlainSectionHeight : kDefaultGroupedSectionHeight;
  sectionHeaderHeight_ = section;
  sectionFooterHeight_ = section;
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color::rgb255(239, 239, 244));
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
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
  auto keep = weak_from_this().lock();
  auto ds = dataSource_.lock();
  auto del = delegate_.lock();
  loaded_ = true;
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
        sec.rowHeights[static_cast<std::size_t>(r)] = usable(h, usable(rowHeight_, kDefaultRowHeight));
      }
    }
    indexTitles_ = ds->sectionIndexTitlesForTableView(*this);
  }
  computeOffsets();
}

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
  if (updateDepth_ > 0) {
    pending_.sections = true;
    return;
  }
  dropVisible(true);
  selected_.clear();
  highlighted_.reset();
  editingRow_.reset();
  loadData();
  setNeedsLayout();
}

void TableView::reloadSectionIndexTitles() {
  if (auto ds = dataSource_.lock()) indexTitles_ = ds->sectionIndexTitlesForTableView(*this);
}

long TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<long>(sections_.size());
}

long TableView::numberOfRowsInSection(long section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return 0;
  return sections_[static_cast<std::size_t>(section)].rows;
}

Rect TableView::rectForSection(long section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<long>(sections_.size())) return {};
  const auto& sec = sections_[static_cast<std::size_t>(section)];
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
      if (point.y >= y && point.y < y + h) return IndexPath{s, r};
      y += h;
    }
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [ip, c] : visible_) {
    if (c.get() == &cell) return ip;
  }
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath indexPath) {
  layoutIfNeeded();
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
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

// ---- reuse ----

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  if (factory) {
    factories_[identifier] = std::move(factory);
  } else {
    factories_.erase(identifier);
  }
}

void TableView::registerNib(const std::string& nibName, const std::string& identifier) {
  registerCellFactory(identifier, [nibName](const std::string& id) {
    auto cell = Nib::loadFirst<TableViewCell>(nibName);
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(id);
    return cell;
  });
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  if (auto it = factories_.find(identifier); it != factories_.end()) {
    auto cell = it->second(identifier);
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
  }
  return nullptr;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            IndexPath indexPath) {
  auto cell = dequeueReusableCellWithIdentifier(identifier);
  if (!cell) updateError_ = "no cell is registered for \"" + identifier + "\" (row " + indexPath.description() + ")";
  return cell;
}

double TableView::heightForCellWithIdentifier(const std::string& identifier,
                                              const std::function<void(TableViewCell&)>& configuration) {
  auto& cell = templates_[identifier];
  if (!cell) {
    auto it = factories_.find(identifier);
    if (it == factories_.end()) return 0;
    cell = it->second(identifier);
    if (!cell) return 0;
  }
  cell->prepareForReuse();
  if (configuration) configuration(*cell);
  return cell->sizeThatFits({bounds().width(), 0}).height;
}

double TableView::heightForCellWithIdentifier(const std::string& identifier, IndexPath cacheByIndexPath,
                                              const std::function<void(TableViewCell&)>& configuration) {
  if (auto it = heightCache_.find(cacheByIndexPath); it != heightCache_.end()) return it->second;
  const double height = heightForCellWithIdentifier(identifier, configuration);
  heightCache_[cacheByIndexPath] = height;
  return height;
}

void TableView::registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory) {
  if (factory) {
    headerFactories_[identifier] = std::move(factory);
  } else {
    headerFactories_.erase(identifier);
  }
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
  auto& pool = headerPool_[identifier];
  if (!pool.empty()) {
    auto view = pool.back();
    pool.pop_back();
    view->prepareForReuse();
    return view;
  }
  if (auto it = headerFactories_.find(identifier); it != headerFactories_.end()) return it->second(identifier);
  return nullptr;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell, std::optional<IndexPath> path, bool tell) {
  if (!cell) return;
  auto keep = cell;
  if (path) {
    if (auto it = visible_.find(*path); it != visible_.end() && it->second == cell) visible_.erase(it);
  }
  if (cell->superview().get() == this) cell->removeFromSuperview();
  if (tell && path) {
    if (auto del = delegate_.lock()) del->didEndDisplayingCell(*this, *cell, *path);
  }
  if (cell->reuseIdentifier().empty()) return;
  auto& pool = pool_[cell->reuseIdentifier()];
  if (std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
}

void TableView::dropVisible(bool tell) {
  auto cells = visible_;
  for (const auto& [ip, cell] : cells) enqueue(cell, ip, tell);
  visible_.clear();
  for (auto* map : {&visibleHeaders_, &visibleFooters_}) {
    for (const auto& [s, view] : *map) {
      if (!view) continue;
      view->removeFromSuperview();
      if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view); hf && !hf->reuseIdentifier().empty()) {
        headerPool_[hf->reuseIdentifier()].push_back(hf);
      }
    }
    map->clear();
  }
}

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath indexPath) {
  auto ds = dataSource_.lock();
  auto cell = ds ? ds->cellForRowAtIndexPath(*this, indexPath) : nullptr;
  if (!cell) {
    // The platform stops the app here; an empty row keeps it going and the error is kept.
    updateError_ = "the data source gave no cell for row " + indexPath.description();
    cell = std::make_shared<TableViewCell>();
  }
  // A cell shown for another row moves to this one.
  for (auto it = visible_.begin(); it != visible_.end(); ++it) {
    if (it->second == cell) {
      visible_.erase(it);
      break;
    }
  }
  return cell;
}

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
  auto shows = [&](double y, double h) { return h > 0 && y < bottom && y + h > top; };

  if (backgroundView_) backgroundView_->setFrame(b);
  if (tableHeaderView_) {
    tableHeaderView_->setFrame({0, 0, b.width(), tableHeaderView_->bounds().height()});
  }
  if (tableFooterView_) {
    const double h = tableFooterView_->bounds().height();
    tableFooterView_->setFrame({0, contentSize().height - h, b.width(), h});
  }

  std::set<IndexPath> rows;
  std::set<long> headers;
  std::set<long> footers;
  for (long s = 0; s < static_cast<long>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<std::size_t>(s)];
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

  // What left the view goes first.
  auto shown = visible_;
  for (const auto& [ip, cell] : shown) {
    if (!rows.count(ip)) enqueue(cell, ip, true);
  }
  for (auto [map, wanted] : {std::pair{&visibleHeaders_, &headers}, std::pair{&visibleFooters_, &footers}}) {
    for (auto it = map->begin(); it != map->end();) {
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
      auto cell = makeCell(ip);
      cell->setFrame(rectForRowAtIndexPath(ip));
      applySelection(cell, ip);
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
  for (const auto& [s, view] : visibleHeaders_) {
    if (view) view->setFrame(rectForHeaderInSection(s));
  }
  for (const auto& [s, view] : visibleFooters_) {
    if (view) view->setFrame(rectForFooterInSection(s));
  }
  orderSubviews();
}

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
    for (auto it = visible_.lower_bound({s, 0}); it != visible_.end() && it->first.section == s; ++it) add(it->second);
    if (auto it = visibleFooters_.find(s); it != visibleFooters_.end()) add(it->second);
  }
  add(tableFooterView_);
  add(refreshFooter());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i < subviews().size() && subviews()[i] == order[i]) continue;
    insertSubview(order[i], i);
  }
}

// ---- updates ----

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  auto update = std::move(pending_);
  pending_ = Update{};
  applyUpdate(update);
}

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
      const long expected = old[s].rows - countIn(u.deleted) + countIn(u.inserted);
      if (expected != sections_[s].rows) {
        updateError_ = "section " + std::to_string(s) + " has " + rowsText(sections_[s].rows) + " after the update, " +
                       "but " + rowsText(old[s].rows) + " before it less " + std::to_string(countIn(u.deleted)) +
                       " deleted plus " + std::to_string(countIn(u.inserted)) + " inserted";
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
  std::set<IndexPath> selection;
  for (const auto& ip : selected_) {
    if (auto to = map(ip)) selection.insert(*to);
  }
  selected_ = std::move(selection);
  if (editingRow_) {
    auto to = map(*editingRow_);
    if (!to) {
      if (auto it = shown.find(*editingRow_); it != shown.end()) it->second->hideDeleteConfirmation();
    }
    editingRow_ = to;
  }
  setNeedsLayout();
}

// ---- selection ----

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                     TableViewScrollPosition position) {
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
  if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool animated) {
  selected_.erase(indexPath);
  if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
  ensureLoaded();
  computeOffsets();
  if (numberOfRowsInSection(indexPath.section) <= indexPath.row || indexPath.row < 0) return;
  const Rect row = rectForRowAtIndexPath(indexPath);
  const double h = bounds().height();
  Point offset = contentOffset();
  switch (position) {
    case TableViewScrollPosition::Top: offset.y = row.minY(); break;
    case TableViewScrollPosition::Middle: offset.y = row.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: offset.y = row.maxY() - h; break;
    case TableViewScrollPosition::None:
      if (row.minY() < offset.y) {
        offset.y = row.minY();
      } else if (row.maxY() > offset.y + h) {
        offset.y = row.maxY() - h;
      }
      break;
  }
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset, animated);
}

void TableView::scrollToNearestSelectedRowAtScrollPosition(TableViewScrollPosition position, bool animated) {
  if (auto ip = indexPathForSelectedRow()) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::userSelect(IndexPath indexPath) {
  auto keep = weak_from_this().lock();
  auto del = delegate_.lock();
  std::optional<IndexPath> target = indexPath;
  if (del) target = del->willSelectRowAtIndexPath(*this, indexPath);
  if (!target || numberOfRowsInSection(target->section) <= target->row || target->row < 0) return;
  if (allowsMultipleSelection_ && selected_.count(*target)) {
    auto d = del ? del->willDeselectRowAtIndexPath(*this, *target) : target;
    if (!d) return;
    deselectRowAtIndexPath(*d, false);
    if (del) del->didDeselectRowAtIndexPath(*this, *d);
    return;
  }
  if (!allowsMultipleSelection_) {
    for (auto previous : std::set<IndexPath>(selected_)) {
      if (previous == *target) continue;
      auto d = del ? del->willDeselectRowAtIndexPath(*this, previous) : std::optional<IndexPath>(previous);
      if (!d) continue;
      deselectRowAtIndexPath(*d, false);
      if (del) del->didDeselectRowAtIndexPath(*this, *d);
    }
  }
  selected_.insert(*target);
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true, false);
  if (del) del->didSelectRowAtIndexPath(*this, *target);
}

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
    if (auto ip = indexPathForCell(*cell); ip && *ip == *highlighted) userSelect(*ip);
  }
  // As a scroll view that is not dragging, the table passes the touch on.
  ScrollView::touchesEnded(touches);
}

void TableView::touchesCancelled(const std::vector<Touch>& touches) {
  if (highlighted_) {
    if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false, false);
    if (auto del = delegate_.lock()) del->didUnhighlightRowAtIndexPath(*this, *highlighted_);
    highlighted_.reset();
  }
  ScrollView::touchesCancelled(touches);
}

// ---- a user's doing ----

bool TableView::tapRow(IndexPath indexPath, std::string* error) {
  auto keep = weak_from_this().lock();
  ensureLoaded();
  const std::string who = name().empty() ? className() : name();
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
               " has " + rowsText(rows);
    return false;
  }
  std::string why;
  if (!isVisibleOnScreen() || !canReceiveTouches(&why)) {
    if (error) *error = who + " cannot be touched: " + (why.empty() ? "it is not shown" : why);
    return false;
  }
  scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
  auto cell = cellForRowAtIndexPath(indexPath);
  if (!cell) {
    if (error) *error = "row " + indexPath.description() + " of " + who + " is not shown (it has no height)";
    return false;
  }
  return cell->tap(error);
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
  const long section =
      ds ? ds->sectionForSectionIndexTitle(*this, indexTitles_[static_cast<std::size_t>(index)], index) : index;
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
  auto it = std::find(indexTitles_.begin(), indexTitles_.end(), title);
  if (it == indexTitles_.end()) {
    if (error) *error = (name().empty() ? className() : name()) + " has no section index title \"" + title + "\"";
    return false;
  }
  return tapSectionIndex(static_cast<long>(it - indexTitles_.begin()), error);
}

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
  if (!cell->drag({-bounds().width() / 3, 0}, std::nullopt, std::nullopt, error)) return false;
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
  std::weak_ptr<View> weak = weak_from_this();
  const IndexPath row = *ip;
  cell->showDeleteConfirmation(title.value_or(kDefaultDeleteTitle), [weak, row] {
    if (auto self = std::static_pointer_cast<TableView>(weak.lock())) self->commitDelete(row);
  });
}

void TableView::endEditingRow() {
  if (!editingRow_) return;
  const auto row = *editingRow_;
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

// ---- views and looks ----

void TableView::setTableHeaderView(const std::shared_ptr<View>& view) {
  if (tableHeaderView_ == view) return;
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = view;
  if (view) addSubview(view);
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
  if (view) insertSubview(view, 0);
  setNeedsLayout();
}

void TableView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Table";
  long rows = 0;
  for (const auto& sec : sections_) rows += sec.rows;
  d.details.push_back(rowsText(rows));
  if (!indexTitles_.empty()) {
    std::string index = "index [";
    for (std::size_t i = 0; i < indexTitles_.size(); ++i) index += (i ? " " : "") + indexTitles_[i];
    d.details.push_back(index + "]");
  }
  if (!allowsSelection_) d.flags.push_back("unselectable");
}

}  // namespace ui
