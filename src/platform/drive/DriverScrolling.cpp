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

// A made view that lies off the screen only because the list or page it is in holds it below or
// above what shows (a row half scrolled away, a button at the foot of a long form).
std::optional<OutOfView> madeOutOfView(const std::shared_ptr<View>& view, const std::string& what) {
  for (auto v = view->superview(); v; v = v->superview()) {
    auto scroller = std::dynamic_pointer_cast<ScrollView>(v);
    if (!scroller || !scrollsUpAndDown(*scroller)) continue;
    auto area = shownArea(*scroller);
    if (!area) return std::nullopt;
    const Rect place = view->convertRect(view->bounds(), scroller.get());
    if (place.maxX() <= area->minX() || place.minX() >= area->maxX()) return std::nullopt;  // a page beside
    const double distance = distanceIntoView(place, *area);
    if (distance == 0) continue;  // this one shows it: one further out holds it away
    std::weak_ptr<View> weakView = view;
    std::weak_ptr<ScrollView> weakScroller = scroller;
    return OutOfView{scroller,
                     [weakView, weakScroller]() -> std::optional<Rect> {
                       auto shown = weakView.lock();
                       auto around = weakScroller.lock();
                       if (!shown || !around || !shown->isDescendantOfView(around.get())) return std::nullopt;
                       return shown->convertRect(shown->bounds(), around.get());
                     },
                     what, distance > 0};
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
    const bool answers = (itself && key.last == rowKey) || view->name() == key.last || view->shownTitle() == key.last ||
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
    return (stepMatches(v, path->last) || v.shownTitle() == path->last || pictureKey(v) == path->last) &&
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
         (beyond.below ? " up" : " down") + " to bring it into view; tap, type and select scroll to it themselves)";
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
    std::string error;
    // The finger moves against the content: up to bring up what lies below.
    if (!scroller.drag({0, -length}, std::nullopt, std::nullopt, &error)) return Result::failure(error);
    const double step = scroller.contentOffset().y - before;
    if (std::abs(step) < 0.5) break;
    moved += step;
  }
  Window::layoutAndDisplayAll();
  if (std::abs(moved) >= 0.5) {
    const long points = std::lround(std::abs(moved));
    note += std::string(note.empty() ? "" : "; ") + "swiped " + nameForNote(scroller) + (moved > 0 ? " up " : " down ") +
            std::to_string(points) + (points == 1 ? " point" : " points") + " to bring " + beyond.what + " into view";
  }
  return Result::success();
}

Result scrollToReach(const std::string& key, const Fits& fits, std::string& note) {
  auto target = locate(key, nullptr, fits);
  if (!target.outOfView) return Result::success();
  return swipeIntoView(*target.outOfView, note);
}

}  // namespace driver

}  // namespace ui
