// Beyond the fold: what a list or page holds below or above what shows, a row a table has not
// made, and the swipe that brings it into view.
#include "platform/drive/Driver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/drive/DriverInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace ui {

namespace driver {

namespace {

// The part of the scroll view that shows, in its own coordinates (its content's); none when
// nothing of it does.
std::optional<Rect> shownArea(const ScrollView& scroller) {
  auto area = onScreenRect(scroller);
  if (!area) return std::nullopt;
  const Point origin = scroller.convertPoint({0, 0}, nullptr);
  return Rect{area->minX() - origin.x, area->minY() - origin.y, area->width(), area->height()};
}

// How far the content must move up (down when negative) for `place` to lie within `area`: its
// top to the area's top when it lies above or is taller than the area, its bottom to the area's
// bottom when it lies below; 0 when it lies within.
double distanceIntoView(const Rect& place, const Rect& area) {
  constexpr double kSlack = 0.5;
  if (place.minY() >= area.minY() - kSlack && place.maxY() <= area.maxY() + kSlack) return 0;
  if (place.minY() < area.minY() || place.height() > area.height()) return place.minY() - area.minY();
  return place.maxY() - area.maxY();
}

// A list or page a finger scrolls up and down (a pager turns pages instead).
bool scrollsUpAndDown(const ScrollView& scroller) {
  return scroller.isScrollEnabled() && !scroller.isPagingEnabled() &&
         scroller.maximumContentOffset().y > scroller.minimumContentOffset().y;
}

std::string nameForNote(const View& view) {
  return view.name().empty() ? view.className() : view.name();
}

// Where the whole of what must show for `view` to be in view lies in the scroll view (its
// coordinates, asked anew after each swipe): the table row the view lies in, as a finger sees the
// row whole before it touches it, or the view itself where it lies in no row or the row is taller
// than what the scroll view shows (`area`).
std::function<std::optional<Rect>()> wholePlace(const std::shared_ptr<View>& view,
                                                const std::shared_ptr<ScrollView>& scroller, const Rect& area) {
  std::weak_ptr<ScrollView> weakScroller = scroller;
  for (auto v = view; v && v != scroller; v = v->superview()) {
    auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
    if (!cell) continue;
    std::shared_ptr<TableView> table;
    for (auto around = cell->superview(); around && !table; around = around->superview())
      table = std::dynamic_pointer_cast<TableView>(around);
    const auto row = table ? table->indexPathForCell(*cell) : std::nullopt;
    if (!row || !table->isDescendantOfView(scroller.get())) break;
    const Rect place = table->convertRect(table->rectForRowAtIndexPath(*row), scroller.get());
    if (place.height() > area.height()) break;
    return [inTable = rowPlace(table, *row), weakTable = std::weak_ptr<TableView>(table),
            weakScroller]() -> std::optional<Rect> {
      auto rowRect = inTable();
      auto t = weakTable.lock();
      auto around = weakScroller.lock();
      if (!rowRect || !t || !around || !t->isDescendantOfView(around.get())) return std::nullopt;
      return t->convertRect(*rowRect, around.get());
    };
  }
  std::weak_ptr<View> weakView = view;
  return [weakView, weakScroller]() -> std::optional<Rect> {
    auto shown = weakView.lock();
    auto around = weakScroller.lock();
    if (!shown || !around || !shown->isDescendantOfView(around.get())) return std::nullopt;
    return shown->convertRect(shown->bounds(), around.get());
  };
}

// The swipe that brings a made view into view, when a list or page it lies in holds it, or the row
// it lies in, wholly or in part below or above what shows (a row half scrolled away, a button at
// the foot of a long form); none when it is in view, or lies on a page beside the one shown.
std::optional<OutOfView> madeOutOfView(const std::shared_ptr<View>& view, const std::string& what) {
  for (auto v = view->superview(); v; v = v->superview()) {
    auto scroller = std::dynamic_pointer_cast<ScrollView>(v);
    if (!scroller || !scrollsUpAndDown(*scroller)) continue;
    auto area = shownArea(*scroller);
    if (!area) return std::nullopt;
    const Rect itself = view->convertRect(view->bounds(), scroller.get());
    if (itself.maxX() <= area->minX() || itself.minX() >= area->maxX()) return std::nullopt;  // a page beside
    auto place = wholePlace(view, scroller, *area);
    const auto whole = place();
    const double distance = whole ? distanceIntoView(*whole, *area) : 0;
    if (distance == 0) continue;  // this one shows it: one further out may hold it away
    return OutOfView{scroller, std::move(place), what, distance > 0};
  }
  return std::nullopt;
}

// The steps a path may name around a view of a row read out of view, nearest first: the named
// views within the row, the row, then the table and what lies around it.
std::vector<std::string> anchorsOutOfView(const View& view, const TableView& table, IndexPath row) {
  std::vector<std::string> anchors;
  for (const View* v = view.superview().get(); v; v = v->superview().get())
    if (!v->name().empty()) anchors.push_back(v->name());
  anchors.push_back("Row[" + std::to_string(row.section) + "," + std::to_string(row.row) + "]");
  if (!table.name().empty()) anchors.push_back(table.name());
  const auto around = anchorsOf(table);
  anchors.insert(anchors.end(), around.begin(), around.end());
  return anchors;
}

// Whether the steps (outermost first) are among the anchors (nearest first), in that order outwards.
bool hasAnchorsAmong(const std::vector<std::string>& anchors, const std::vector<std::string>& steps) {
  auto step = steps.rbegin();
  for (auto anchor = anchors.begin(); anchor != anchors.end() && step != steps.rend(); ++anchor)
    if (*anchor == *step) ++step;
  return step == steps.rend();
}

// Whether a view of a row read out of view shows there (nothing within the row hides it).
bool showsInRow(const View& view) {
  for (const View* v = &view; v; v = v->superview().get())
    if (v->isHidden() || v->alpha() < 0.01) return false;
  return true;
}

// The view of the cell (read out of view for `row`) that answers to the key as a view on the
// screen would: by name, shown title or picture, or by a path through the row ("Row[3,0]/name").
std::shared_ptr<View> answerOutOfView(TableViewCell& cell, const TableView& table, IndexPath row, const KeyPath& key,
                                      const Fits& fits) {
  const std::string rowKey = "Row[" + std::to_string(row.section) + "," + std::to_string(row.row) + "]";
  std::shared_ptr<View> found;
  std::function<void(const std::shared_ptr<View>&)> visit = [&](const std::shared_ptr<View>& view) {
    if (found || !showsInRow(*view)) return;
    const auto& subs = view->subviews();
    for (auto it = subs.rbegin(); it != subs.rend() && !found; ++it) visit(*it);
    if (found) return;
    const bool itself = view.get() == &cell;
    const bool answers = (itself && key.last == rowKey) || view->name() == key.last || titleAnswers(*view, key.last) ||
                         pictureKey(*view) == key.last;
    if (!answers || (fits && !fits(*view))) return;
    auto anchors = anchorsOutOfView(*view, table, row);
    if (itself) anchors.erase(anchors.begin());  // the row is no step around itself
    if (hasAnchorsAmong(anchors, key.steps)) found = view;
  };
  visit(cell.shared_from_this());
  return found;
}

// The rows of the tables that show which the tables have not made, nearest to what shows first
// (those below, then those above), until `visit` says it has found what it looked for.
void forEachRowOutOfView(const CurrentScreen& cs,
                         const std::function<bool(const std::shared_ptr<TableView>&, IndexPath, bool below)>& visit) {
  auto tables = collect(cs, [](const View& v) { return isKind<TableView>(v) && onScreen(v) && !foldedAway(v); });
  for (const auto& view : tables) {
    auto table = std::static_pointer_cast<TableView>(view);
    const auto shown = table->indexPathsForVisibleRows();
    std::vector<IndexPath> all;
    for (long section = 0; section < table->numberOfSections(); ++section)
      for (long row = 0; row < table->numberOfRowsInSection(section); ++row) all.push_back({section, row});
    if (all.empty()) continue;
    const IndexPath first = shown.empty() ? all.front() : shown.front();
    const IndexPath last = shown.empty() ? all.front() : shown.back();
    for (const auto& path : all)
      if ((shown.empty() || last < path) && visit(table, path, true)) return;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (!shown.empty() && *it < first && visit(table, *it, false)) return;
  }
}

}  // namespace

std::string pointsText(double points) {
  const long whole = std::lround(points);
  return std::to_string(whole) + (whole == 1 ? " point" : " points");
}

std::function<std::optional<Rect>()> rowPlace(const std::shared_ptr<TableView>& table, IndexPath row) {
  std::weak_ptr<TableView> weak = table;
  return [weak, row]() -> std::optional<Rect> {
    auto t = weak.lock();
    if (!t || row.section >= t->numberOfSections() || row.row >= t->numberOfRowsInSection(row.section))
      return std::nullopt;
    return t->rectForRowAtIndexPath(row);
  };
}

std::optional<OutOfView> locateOutOfView(const CurrentScreen& cs, const std::string& key, const Fits& fits) {
  auto path = splitKey(key);
  if (!path || path->index > 0) return std::nullopt;
  auto answers = [&](const View& v) {
    return (stepMatches(v, path->last) || titleAnswers(v, path->last) || pictureKey(v) == path->last) &&
           hasAnchors(v, path->steps) && (!fits || fits(v));
  };
  for (const auto& view : collect(cs, [&](const View& v) { return v.isVisibleOnScreen() && liesOffScreen(v) && answers(v); }))
    if (auto beyond = madeOutOfView(view, key)) return beyond;
  std::optional<OutOfView> found;
  forEachRowOutOfView(cs, [&](const std::shared_ptr<TableView>& table, IndexPath row, bool below) {
    table->readRowOutOfView(row, [&](TableViewCell& cell) {
      if (!answerOutOfView(cell, *table, row, *path, fits)) return;
      found = OutOfView{table, rowPlace(table, row), key, below};
    });
    return found.has_value();
  });
  return found;
}

std::string outOfViewError(const std::string& key, const OutOfView& beyond) {
  const std::string scroller = nameForNote(*beyond.scroller);
  return key + " lies " + (beyond.below ? "below" : "above") + " the fold of " + scroller + " (swipe " + scroller +
         (beyond.below ? " up" : " down") + " to bring it into view)";
}

Result swipeIntoView(const OutOfView& beyond, std::string& note) {
  constexpr int kMaxStrokes = 1000;
  auto& scroller = *beyond.scroller;
  if (!scrollsUpAndDown(scroller)) return Result::success();
  double moved = 0;
  for (int stroke = 0; stroke < kMaxStrokes; ++stroke) {
    Window::layoutAndDisplayAll();
    auto place = beyond.place();
    auto area = shownArea(scroller);
    if (!place || !area) break;
    const double distance = distanceIntoView(*place, *area);
    if (distance == 0) break;
    const double length = std::clamp(distance, -area->height(), area->height());
    const double before = scroller.contentOffset().y;
    // No finger swipes a list that what lies over it (the guide, the keyboard) hides wholly.
    if (stroke == 0)
      if (auto why = unreachable(scroller, nameForNote(scroller))) return Result::failure(*why);
    std::string error;
    // The finger moves against the content: up to bring up what lies below.
    if (!scroller.drag({0, -length}, std::nullopt, std::nullopt, &error)) return Result::failure(error);
    const double step = scroller.contentOffset().y - before;
    if (std::abs(step) < 0.5) break;
    moved += step;
  }
  Window::layoutAndDisplayAll();
  // Where the list goes no further (its foot under a bar, say), what it brought shows only in
  // part: the note says how much, rather than that it is in view.
  std::string part;
  auto place = beyond.place();
  auto area = shownArea(scroller);
  if (place && area && distanceIntoView(*place, *area) != 0 && place->height() <= area->height()) {
    const double shown = std::max(0.0, std::min(place->maxY(), area->maxY()) - std::max(place->minY(), area->minY()));
    part = " as far into view as " + nameForNote(scroller) + " goes (" + std::to_string(std::lround(shown)) + " of its " +
           pointsText(place->height()) + " show)";
  }
  const std::string said = note.empty() ? "" : "; ";
  if (std::abs(moved) >= 0.5) {
    note += said + "swiped " + nameForNote(scroller) + (moved > 0 ? " up " : " down ") + pointsText(std::abs(moved)) +
            " to bring " + beyond.what + (part.empty() ? " into view" : part);
  } else if (!part.empty()) {
    note += said + beyond.what + " lies" + part;
  }
  return Result::success();
}

Result scrollToReach(const std::string& key, const Fits& fits, std::string& note) {
  auto target = locate(key, nullptr, fits);
  auto beyond = target.outOfView;
  if (!beyond && target.view) beyond = madeOutOfView(target.view, key);
  if (!beyond) return Result::success();
  if (auto swiped = swipeIntoView(*beyond, note); !swiped) return swiped;
  // What a list does not scroll to stays where it is, and the call says so rather than where to swipe.
  if (locate(key, nullptr, fits).outOfView) {
    const std::string scroller = nameForNote(*beyond->scroller);
    return Result::failure(key + " lies " + (beyond->below ? "below" : "above") + " the fold of " + scroller +
                           ", which does not scroll it into view");
  }
  return Result::success();
}

}  // namespace driver

}  // namespace ui
