// Reuse: the registered kinds of cells and section views, the pools they wait in, and the
// self-sizing height helper.
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/ui/Nib.h"

namespace ui {

// Supplies cells and section views by identifier, taking a waiting one from a pool before calling
// the registered factory. Cells come back through enqueue, which takes them off the table, tells
// the delegate if asked and pools them. dropVisible does this for everything shown. The height
// helpers measure with a separate template cell per identifier. Registering an empty factory
// removes the identifier's registration.
void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
  if (factory) {
    factories_[identifier] = std::move(factory);
  } else {
    factories_.erase(identifier);
  }
}

// The nib is loaded when a cell is needed, not at registration. An identifier set in the nib is
// kept, and only a blank one is filled in.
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
    // Only cells from the pool are reset; one fresh from the factory is returned as it was made.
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
  // The path serves only this message; the lookup is the same as without it.
  if (!cell) updateError_ = "no cell is registered for \"" + identifier + "\" (row " + indexPath.description() + ")";
  return cell;
}

// Measures one template cell kept for the identifier, which is neither pooled nor shown by this
// method. The answer is 0 when nothing is registered or the factory gives no cell.
double TableView::heightForCellWithIdentifier(const std::string& identifier,
                                              const std::function<void(TableViewCell&)>& configuration) {
  auto& cell = templates_[identifier];
  if (!cell) {
    auto it = factories_.find(identifier);
    if (it == factories_.end()) return 0;
    cell = it->second(identifier);
    if (!cell) return 0;
  }
  // The template still holds what the previous measurement put in, so it is reset before each
  // configuration.
  cell->prepareForReuse();
  if (configuration) configuration(*cell);
  return cell->sizeThatFits({bounds().width(), 0}).height;
}

double TableView::heightForCellWithIdentifier(const std::string& identifier, IndexPath cacheByIndexPath,
                                              const std::function<void(TableViewCell&)>& configuration) {
  // The cache is keyed by path alone. Once a height is stored, configuration is not run again for
  // that path until the entry is removed.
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

// The order matters: the cell leaves visible_ and the table first, then the delegate is told, and
// only then is it pooled. A dequeue made from the delegate's call therefore cannot hand out the
// cell it is being told about.
void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell, std::optional<IndexPath> path, bool tell) {
  if (!cell) return;
  auto keep = cell;
  if (path) {
    // The entry goes only if it still holds this cell, as another cell may have been filed under
    // the same path.
    if (auto it = visible_.find(*path); it != visible_.end() && it->second == cell) visible_.erase(it);
  }
  if (cell->superview().get() == this) cell->removeFromSuperview();
  if (tell && path) {
    if (auto del = delegate_.lock()) del->didEndDisplayingCell(*this, *cell, *path);
  }
  // Without an identifier no dequeue could ask for the cell, so it is let go instead of pooled.
  if (cell->reuseIdentifier().empty()) return;
  auto& pool = pool_[cell->reuseIdentifier()];
  // A cell pooled twice would be handed to two rows, so one already waiting is not added again.
  if (std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
}

void TableView::releaseEdited(bool tell) {
  if (!edited_) return;
  // The kept cell is moved out and edited_ emptied before enqueue, so a delegate called from there
  // no longer finds it.
  const auto edited = std::move(*edited_);
  edited_.reset();
  enqueue(edited.cell, edited.path, tell);
}

void TableView::dropVisible(bool tell) {
  // A copy, because enqueue erases from visible_ while the loop runs.
  auto cells = visible_;
  for (const auto& [ip, cell] : cells) enqueue(cell, ip, tell);
  visible_.clear();
  // The kept cell goes too, even if its field still has the keyboard.
  releaseEdited(tell);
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

}  // namespace ui
