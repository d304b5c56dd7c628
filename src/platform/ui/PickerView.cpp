/*
 * Turns the answers of a data source and a delegate into cached wheels: row counts, selections,
 * row sizes, and titles or views. load() fills the counts and empties the text caches, and runs by
 * itself on the first count query or layout. askTitles() then fetches the rows near each
 * selection, while shownWheels() and describe() read the caches without asking anybody. A changed
 * selection therefore needs a layout pass or askTitles() before its new rows have text.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

#include "platform/ui/ScreenLines.h"

namespace ui {

namespace {

// The texts a view shows, its own and its shown subviews' in order, as a row given that view reads.
void appendShownTexts(const View& view, std::string& out) {
  // A hidden or almost transparent view silences its whole branch, not just itself.
  if (view.isHidden() || view.alpha() < 0.01) return;
  ViewDescription d;
  view.describe(d);
  if (d.text && !d.text->empty()) out += (out.empty() ? "" : " ") + *d.text;
  if (!d.showSubviews) return;
  for (const auto& child : view.subviews()) appendShownTexts(*child, out);
}

// A row's view reads as the texts it shows; one that shows none (a picture) as its description.
std::string rowViewTitle(const View& view) {
  std::string texts;
  appendShownTexts(view, texts);
  return texts.empty() ? ScreenLines::inlineDescription(view) : texts;
}

}  // namespace

// Only a frame with both sides zero gets the default size, and it keeps its origin.
PickerView::PickerView(const Rect& frame) : View(frame.size == Size{} ? Rect{frame.origin, {320, 216}} : frame) {}

void PickerView::load() {
  // Holds the picker alive while the data source runs, in case a callback drops its last outside
  // owner.
  auto keep = weak_from_this().lock();
  // Set before the data source is asked: a callback that queries the counts would otherwise start
  // load() again without end.
  loaded_ = true;
  auto ds = dataSource_.lock();
  const long count = ds ? std::max(0l, ds->numberOfComponentsInPickerView(*this)) : 0;
  rows_.assign(static_cast<std::size_t>(count), 0);
  rowSizes_.assign(static_cast<std::size_t>(count), Size{0, kDefaultRowHeight});
  // Resized rather than reassigned, so selections survive a reload and new components start at row
  // 0. The clamp below then fits them: row 7 becomes 4 when 5 rows are left.
  selected_.resize(static_cast<std::size_t>(count), 0);
  for (long c = 0; c < count; ++c) {
    rows_[static_cast<std::size_t>(c)] = std::max(0l, ds->numberOfRowsInComponent(*this, c));
    auto& sel = selected_[static_cast<std::size_t>(c)];
    sel = std::clamp(sel, 0l, std::max(0l, rows_[static_cast<std::size_t>(c)] - 1));
  }
  titles_.clear();
  rowViews_.clear();
  setNeedsLayout();
}

long PickerView::numberOfComponents() {
  if (!loaded_) load();
  return static_cast<long>(rows_.size());
}

long PickerView::numberOfRowsInComponent(long component) {
  if (!loaded_) load();
  if (component < 0 || component >= static_cast<long>(rows_.size())) return 0;
  return rows_[static_cast<std::size_t>(component)];
}

Size PickerView::rowSizeForComponent(long component) {
  const long count = numberOfComponents();
  auto del = delegate_.lock();
  double width = del ? del->widthForComponent(*this, component) : -1;
  // A negative answer means the delegate has no preference, so the components share the width: 320
  // points over 2 components give 160 each.
  if (width < 0) width = count > 0 ? bounds().width() / static_cast<double>(count) : 0;
  double height = del ? del->rowHeightForComponent(*this, component) : -1;
  if (height < 0) height = kDefaultRowHeight;
  return {width, height};
}

long PickerView::selectedRowInComponent(long component) {
  // An unknown component also counts 0 rows, so this check guards the index below too.
  if (numberOfRowsInComponent(component) == 0) return -1;
  return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(long row, long component, bool) {
  const long rows = numberOfRowsInComponent(component);
  if (rows == 0) return;
  // A row out of range moves to the nearest end, and the delegate is not told of the selection.
  selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0l, rows - 1);
  setNeedsLayout();
}

void PickerView::reloadAllComponents() { load(); }

void PickerView::reloadComponent(long component) {
  // Only load() resizes the per-component lists, so a component they do not cover needs a full
  // load.
  if (!loaded_ || component < 0 || component >= static_cast<long>(rows_.size())) {
    load();
    return;
  }
  auto ds = dataSource_.lock();
  const auto c = static_cast<std::size_t>(component);
  rows_[c] = ds ? std::max(0l, ds->numberOfRowsInComponent(*this, component)) : 0;
  selected_[c] = std::clamp(selected_[c], 0l, std::max(0l, rows_[c] - 1));
  // Keys are (component, row), so the other wheels keep their cached titles and views.
  std::erase_if(titles_, [&](const auto& t) { return t.first.first == component; });
  std::erase_if(rowViews_, [&](const auto& t) { return t.first.first == component; });
  setNeedsLayout();
}

std::optional<std::string> PickerView::titleForRow(long row, long component) {
  auto del = delegate_.lock();
  if (!del || row < 0 || row >= numberOfRowsInComponent(component)) return std::nullopt;
  // Asked afresh, not read from titles_: for a row drawn by a view this is the delegate's title,
  // not the text read from that view.
  return del->titleForRow(*this, row, component);
}

// Turns a wheel as a user would. Unlike selectRow(), it refuses a row out of range instead of
// clamping it, needs the picker to be shown and touchable, and tells the delegate, even when the
// row was already selected. A refused turn leaves the selection alone.
bool PickerView::spinToRow(long row, long component, std::string* error) {
  auto keep = weak_from_this().lock();
  const std::string who = name().empty() ? className() : name();
  if (component < 0 || component >= numberOfComponents()) {
    if (error) *error = who + " has no component " + std::to_string(component);
    return false;
  }
  const long rows = numberOfRowsInComponent(component);
  if (row < 0 || row >= rows) {
    if (error)
      *error = who + " has no row " + std::to_string(row) + " in component " + std::to_string(component) + " (it has " +
               std::to_string(rows) + ")";
    return false;
  }
  std::string why;
  if (!isVisibleOnScreen() || !canReceiveTouches(&why)) {
    if (error) *error = who + " cannot be turned: " + (why.empty() ? "it is not shown" : why);
    return false;
  }
  selected_[static_cast<std::size_t>(component)] = row;
  // Fetches the rows around the new selection first, so a delegate that describes the picker from
  // didSelectRow finds their titles.
  askTitles();
  if (auto del = delegate_.lock()) del->didSelectRow(*this, row, component);
  return true;
}

void PickerView::askTitles() {
  for (std::size_t c = 0; c < rowSizes_.size(); ++c) rowSizes_[c] = rowSizeForComponent(static_cast<long>(c));
  auto del = delegate_.lock();
  if (!del) return;
  for (long c = 0; c < static_cast<long>(rows_.size()); ++c) {
    const long sel = selected_[static_cast<std::size_t>(c)];
    // Two rows either side of the selection, cut to the wheel: row 1 of 10 fetches 0 to 3, row 9
    // fetches 7 to 9. An empty wheel has an upper end of -1 and fetches nothing.
    for (long r = std::max(0l, sel - 2); r <= std::min(rows_[static_cast<std::size_t>(c)] - 1, sel + 2); ++r) {
      const auto key = std::make_pair(c, r);
      if (titles_.count(key) || rowViews_.count(key)) continue;
      auto view = del->viewForRow(*this, r, c, nullptr);
      if (view) {
        // Laid out before its texts are read, since a view may fill or show its labels only during
        // layout.
        view->layoutIfNeeded();
        rowViews_[key] = view;
        titles_[key] = rowViewTitle(*view);
      } else {
        // A missing title is cached as empty text, so the row is not asked for again until a
        // reload.
        titles_[key] = del->titleForRow(*this, r, c).value_or("");
      }
    }
  }
}

void PickerView::layoutSubviews() {
  if (!loaded_) load();
  askTitles();
}

// Being const, it never loads: before the first load the list is empty, and each wheel holds only
// the rows fetched so far.
std::vector<PickerView::Wheel> PickerView::shownWheels() const {
  std::vector<Wheel> wheels(rows_.size());
  for (std::size_t c = 0; c < rows_.size(); ++c) {
    wheels[c].rows = rows_[c];
    wheels[c].selected = selected_[c];
    if (c < rowSizes_.size()) wheels[c].rowSize = rowSizes_[c];
  }
  for (const auto& [key, title] : titles_) {
    if (key.first >= 0 && static_cast<std::size_t>(key.first) < wheels.size()) wheels[static_cast<std::size_t>(key.first)].titles[key.second] = title;
  }
  for (const auto& [key, view] : rowViews_) {
    const auto c = static_cast<std::size_t>(key.first);
    if (key.first >= 0 && c < wheels.size()) wheels[c].views[key.second] = view;
  }
  return wheels;
}

void PickerView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Picker";
  for (std::size_t c = 0; c < rows_.size(); ++c) {
    if (rows_[c] == 0) {
      d.details.push_back("[]");
      continue;
    }
    const long sel = selected_[c];
    auto it = titles_.find({static_cast<long>(c), sel});
    // Rows count from 0 inside and from 1 in the text: selected row 2 of 5 reads 3/5. A title not
    // fetched yet shows as empty quotes.
    d.details.push_back("[" + quoted(it == titles_.end() ? std::string() : it->second) + " " + std::to_string(sel + 1) +
                        "/" + std::to_string(rows_[c]) + "]");
  }
}

}  // namespace ui
