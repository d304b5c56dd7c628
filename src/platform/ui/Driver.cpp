#include "platform/ui/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

using Result = Driver::Result;

// Every view of the screen, topmost first: the window-level views, then the screen's own, each
// tree searched front to back (later subviews lie on top), then the title view of the navigation
// bar that shows (a search field there).
std::vector<std::shared_ptr<View>> roots(const CurrentScreen& cs) {
  std::vector<std::shared_ptr<View>> out(cs.overViews.rbegin(), cs.overViews.rend());
  out.insert(out.end(), cs.screenViews.rbegin(), cs.screenViews.rend());
  if (cs.navigation) {
    if (auto item = cs.navigation->navigationBar()->topItem(); item && item->titleView()) out.push_back(item->titleView());
  }
  return out;
}

std::shared_ptr<View> findIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match) {
  const auto& subs = view->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (auto found = findIn(*it, match)) return found;
  }
  return match(*view) ? view : nullptr;
}

// A view that a list or page holds below (or above) the fold, where no finger reaches it until
// it is scrolled into view: the scroll view a finger swipes for it, and its place there (in the
// scroll view's own coordinates, asked anew after each swipe; none once it is gone).
struct OutOfView {
  std::shared_ptr<ScrollView> scroller;
  std::function<std::optional<Rect>()> place;
  std::string what;  // what comes into view: the key, or the row ("Row [3,0]")
  bool below = true;
};

struct Target {
  std::shared_ptr<View> view;
  std::shared_ptr<BarButtonItem> item;
  bool back = false;
  long segment = -1;  // a segment of a segmented control, found by its title
  std::optional<OutOfView> outOfView = std::nullopt;  // nothing on the screen answers, but this out of view does
};

Result alertBlocks() {
  if (auto alert = AlertStack::top()) return Result::failure("an alert is on screen: " + alert->renderLine());
  return Result::success();
}

// Every view under `view` that matches, in the order findIn looks (topmost first).
void collectIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match,
               std::vector<std::shared_ptr<View>>& out) {
  const auto& subs = view->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) collectIn(*it, match, out);
  if (match(*view)) out.push_back(view);
}

std::vector<std::shared_ptr<View>> collect(const CurrentScreen& cs, const std::function<bool(const View&)>& match) {
  std::vector<std::shared_ptr<View>> out;
  for (const auto& root : roots(cs)) collectIn(root, match, out);
  return out;
}

// "Row[2,1]": a table row's cell as a path step.
std::optional<IndexPath> rowStep(const std::string& step) {
  long section = 0;
  long row = 0;
  int consumed = 0;
  if (std::sscanf(step.c_str(), "Row[%ld,%ld]%n", &section, &row, &consumed) != 2 ||
      static_cast<std::size_t>(consumed) != step.size())
    return std::nullopt;
  return IndexPath{section, row};
}

std::string rowStepOf(const TableViewCell& cell) {
  auto path = cell.indexPath();
  return path ? "Row[" + std::to_string(path->section) + "," + std::to_string(path->row) + "]" : std::string();
}

// The steps a path may name between the screen and a view, nearest first: table rows (as
// Row[S,R]) and named views.
std::vector<std::string> anchorsOf(const View& view) {
  std::vector<std::string> anchors;
  for (auto v = view.superview(); v; v = v->superview()) {
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v); cell && !rowStepOf(*cell).empty()) {
      anchors.push_back(rowStepOf(*cell));
    } else if (!v->name().empty()) {
      anchors.push_back(v->name());
    }
  }
  return anchors;
}

bool stepMatches(const View& view, const std::string& step) {
  if (auto row = rowStep(step)) {
    auto cell = dynamic_cast<const TableViewCell*>(&view);
    auto path = cell ? cell->indexPath() : std::nullopt;
    return path && path->section == row->section && path->row == row->row;
  }
  return view.name() == step;
}

// Whether the steps (outermost first) are ancestors of the view, in that order outwards.
bool hasAnchors(const View& view, const std::vector<std::string>& steps) {
  auto step = steps.rbegin();
  for (auto v = view.superview(); v && step != steps.rend(); v = v->superview()) {
    if (stepMatches(*v, *step)) ++step;
  }
  return step == steps.rend();
}

// The shortest path that tells `view` apart from the other candidates: the anchors that
// narrow them down, nearest first, then "#N" (from 1) among those still left.
std::string pathAmong(const std::shared_ptr<View>& view, const std::string& key,
                      const std::vector<std::shared_ptr<View>>& candidates) {
  std::vector<std::string> steps;
  auto left = candidates;
  for (const auto& anchor : anchorsOf(*view)) {
    if (left.size() <= 1) break;
    std::vector<std::string> tried = steps;
    tried.insert(tried.begin(), anchor);
    std::vector<std::shared_ptr<View>> narrowed;
    for (const auto& c : left)
      if (hasAnchors(*c, tried)) narrowed.push_back(c);
    if (narrowed.size() < left.size()) {
      steps = std::move(tried);
      left = std::move(narrowed);
    }
  }
  std::string path;
  for (const auto& step : steps) path += step + "/";
  path += key;
  if (left.size() > 1) {
    auto at = std::find(left.begin(), left.end(), view);
    path += "#" + std::to_string(at - left.begin() + 1);
  }
  return path;
}

std::string screenName(const CurrentScreen& cs) {
  return cs.controller ? cs.controller->className() : std::string("the screen");
}

std::string ambiguity(const CurrentScreen& cs, const std::string& key, const std::vector<std::shared_ptr<View>>& found,
                      bool byTitle) {
  std::string text = "\"" + key + "\" " + (byTitle ? "is the title of " : "names ") + std::to_string(found.size()) +
                     " views on " + screenName(cs) + "; say which: ";
  for (std::size_t i = 0; i < found.size(); ++i) text += (i ? ", " : "") + pathAmong(found[i], key, found);
  return text;
}

// Shown and on the screen: what a user can see, and so what a name or title may reach.
bool onScreen(const View& v) { return v.isVisibleOnScreen() && !liesOffScreen(v); }

bool shownTitled(const View& v, const std::string& key) { return onScreen(v) && v.shownTitle() == key; }

// What a picture-only button or a picture shows, as a person refers to it: the picture's name,
// or the last part of its address ("home-card-1.png").
std::string pictureKey(const View& v) {
  std::shared_ptr<Image> image;
  if (auto button = dynamic_cast<const Button*>(&v); button && button->currentTitle().empty()) {
    image = button->currentImage();
  } else if (auto picture = dynamic_cast<const ImageView*>(&v)) {
    image = picture->image();
  }
  if (!image) return {};
  std::string text = image->description();
  if (text.find("://") != std::string::npos) text = text.substr(text.rfind('/') + 1);
  return text;
}

bool showsPicture(const View& v, const std::string& key) { return onScreen(v) && pictureKey(v) == key; }

// The segment of a shown segmented control titled `key`.
long segmentTitled(const View& v, const std::string& key) {
  auto control = dynamic_cast<const SegmentedControl*>(&v);
  if (!control || !onScreen(v)) return -1;
  for (long i = 0; i < control->numberOfSegments(); ++i)
    if (control->titleForSegmentAtIndex(i) == key) return i;
  return -1;
}

// What a call can act on (a table, a text field, ...); none: any view.
using Fits = std::function<bool(const View&)>;

template <class T>
bool isKind(const View& v) {
  return dynamic_cast<const T*>(&v) != nullptr;
}
bool isTextEntry(const View& v) { return isKind<TextField>(v) || isKind<TextView>(v); }
bool isTableOrPicker(const View& v) { return isKind<TableView>(v) || isKind<PickerView>(v); }

// Whether the view covers no area of the screen: itself, or a panel it lies in, folded to
// nothing. Such a view is shown but no finger can reach it.
bool foldedAway(const View& view) {
  for (const View* v = &view; v; v = v->superview().get()) {
    const Size size = v->bounds().size;
    if (size.width <= 0 || size.height <= 0) return true;
  }
  return false;
}

// Whether `inner` is `outer` or lies inside it.
bool within(const View* inner, const View* outer) {
  for (const View* v = inner; v; v = v->superview().get())
    if (v == outer) return true;
  return false;
}

// Whether something else lies over the view's centre, so that a finger there meets it rather
// than the view (a panel dropped over a list).
bool covered(const View& view) {
  std::shared_ptr<View> top = view.superview();
  if (!top) return false;
  while (auto up = top->superview()) top = up;
  const Rect bounds = view.bounds();
  const Point centre = view.convertPoint({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2},
                                         top.get());
  auto hit = top->hitTest(centre);
  return hit && !within(hit.get(), &view) && !within(&view, hit.get());
}

// Several views answer to a key: the ones a finger can reach, and of those the ones the call
// can act on, when that leaves one.
std::vector<std::shared_ptr<View>> narrowed(std::vector<std::shared_ptr<View>> found, const Fits& fits) {
  if (found.size() < 2) return found;
  for (const auto& keep : {Fits([](const View& v) { return !foldedAway(v) && !covered(v); }), fits}) {
    if (!keep) continue;
    std::vector<std::shared_ptr<View>> left;
    for (const auto& v : found)
      if (keep(*v)) left.push_back(v);
    if (!left.empty()) found = std::move(left);
    if (found.size() == 1) break;
  }
  return found;
}

// A key split as a path: the steps before the last (outermost first), the last (a name, title or
// picture, or a row step), and the N of a trailing "#N" (0 without one). None when a step is empty.
struct KeyPath {
  std::vector<std::string> steps;
  std::string last;
  long index = 0;
};

std::optional<KeyPath> splitKey(const std::string& key) {
  KeyPath path;
  for (std::size_t at = 0;;) {
    auto slash = key.find('/', at);
    path.steps.push_back(key.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  path.last = path.steps.back();
  path.steps.pop_back();
  for (const auto& step : path.steps)
    if (step.empty()) return std::nullopt;
  if (auto hash = path.last.rfind('#'); hash != std::string::npos && hash + 1 < path.last.size()) {
    char* end = nullptr;
    const long n = std::strtol(path.last.c_str() + hash + 1, &end, 10);
    if (*end == '\0' && n >= 1) {
      path.index = n;
      path.last = path.last.substr(0, hash);
    }
  }
  if (path.last.empty()) return std::nullopt;
  return path;
}

// A path: steps separated by '/' ending in a name or title, maybe with "#N". None when the key
// is no path or names nothing; `error` says when it names several.
std::optional<Target> locatePath(const CurrentScreen& cs, const std::string& key, std::string& error,
                                 const Fits& fits) {
  if (key.find('/') == std::string::npos && key.find('#') == std::string::npos && !rowStep(key)) return std::nullopt;
  auto path = splitKey(key);
  if (!path) return std::nullopt;
  const auto& steps = path->steps;
  const std::string& last = path->last;
  const long index = path->index;
  auto within = [&](const std::function<bool(const View&)>& match) {
    return collect(cs, [&](const View& v) { return match(v) && hasAnchors(v, steps); });
  };
  bool byTitle = false;
  auto found = within([&](const View& v) { return onScreen(v) && stepMatches(v, last); });
  if (found.empty()) {
    byTitle = true;
    found = within([&](const View& v) { return shownTitled(v, last); });
  }
  if (found.empty()) found = within([&](const View& v) { return showsPicture(v, last); });
  if (found.empty()) return std::nullopt;
  found = narrowed(std::move(found), fits);
  if (index > 0) {
    if (static_cast<std::size_t>(index) > found.size()) {
      error = key + ": there are only " + std::to_string(found.size()) + " of them";
      return Target{};
    }
    return Target{found[static_cast<std::size_t>(index - 1)], nullptr, false};
  }
  if (found.size() > 1) {
    error = ambiguity(cs, key, found, byTitle);
    return Target{};
  }
  return Target{found.front(), nullptr, false};
}

// ---- beyond the fold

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

// Where a row lies in its table (none once the table or the row is gone).
std::function<std::optional<Rect>()> rowPlace(const std::shared_ptr<TableView>& table, IndexPath row) {
  std::weak_ptr<TableView> weak = table;
  return [weak, row]() -> std::optional<Rect> {
    auto t = weak.lock();
    if (!t || row.section >= t->numberOfSections() || row.row >= t->numberOfRowsInSection(row.section))
      return std::nullopt;
    return t->rectForRowAtIndexPath(row);
  };
}

// What out of view answers to the key, when nothing on the screen does: a made view that a list
// holds below or above what shows, else a row a table has not made.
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

// What a command that does not scroll says of a view out of view.
std::string outOfViewError(const std::string& key, const OutOfView& beyond) {
  const std::string scroller = nameForNote(*beyond.scroller);
  return key + " lies " + (beyond.below ? "below" : "above") + " the fold of " + scroller + " (swipe " + scroller +
         (beyond.below ? " up" : " down") + " to bring it into view; tap, type and select scroll to it themselves)";
}

Target locate(const std::string& key, std::string* error, const Fits& fits = nullptr) {
  auto cs = CurrentScreen::capture();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return Target{};
  };
  if (!cs.controller && cs.overViews.empty()) return fail("no screen is shown");
  // By name: only views that show count (pages of a panel that stay folded away may share the
  // names of the screen's own views); several that show are an error naming each by its path.
  auto named = narrowed(collect(cs, [&](const View& v) { return v.name() == key && onScreen(v); }), fits);
  if (named.size() == 1) return {named.front(), nullptr, false};
  if (named.size() > 1) return fail(ambiguity(cs, key, named, false));
  const bool hiddenMatch = !collect(cs, [&](const View& v) { return v.name() == key; }).empty();
  const bool offMatch =
      !collect(cs, [&](const View& v) { return v.isVisibleOnScreen() && (v.name() == key || v.shownTitle() == key); })
           .empty();
  for (const auto& item : cs.barItems()) {
    if (item->name() == key) return {nullptr, item, false};
  }
  if (cs.navigation && cs.controller) {
    auto bar = cs.navigation->navigationBar();
    if (auto back = bar->shownBackItem(); back && !back->name().empty() && back->name() == key) return {nullptr, back, true};
  }
  std::string pathError;
  if (auto target = locatePath(cs, key, pathError, fits)) {
    if (!target->view) return fail(pathError);
    return *target;
  }
  // By shown title (or a segment's).
  auto titled =
      narrowed(collect(cs, [&](const View& v) { return shownTitled(v, key) || segmentTitled(v, key) >= 0; }), fits);
  if (titled.size() == 1) return {titled.front(), nullptr, false, segmentTitled(*titled.front(), key)};
  if (titled.size() > 1) return fail(ambiguity(cs, key, titled, true));
  // By the picture a picture-only button or a picture shows.
  auto pictured = narrowed(collect(cs, [&](const View& v) { return showsPicture(v, key); }), fits);
  if (pictured.size() == 1) return {pictured.front(), nullptr, false};
  if (pictured.size() > 1) return fail(ambiguity(cs, key, pictured, true));
  for (const auto& item : cs.barItems()) {
    if (item->shownTitle() == key) return {nullptr, item, false};
  }
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (auto back = bar->shownBackItem(); back && back->shownTitle() == key) return {nullptr, back, true};
  }
  if (auto beyond = locateOutOfView(cs, key, fits)) {
    Target target = fail(outOfViewError(key, *beyond));
    target.outOfView = std::move(beyond);
    return target;
  }
  if (offMatch) {
    return fail(key + " lies off the screen on " + screenName(cs) +
                " (swipe to bring it into view; show --all lists what lies off the screen)");
  }
  if (hiddenMatch) return fail(key + " is on " + screenName(cs) + " but not shown");
  return fail("nothing named or titled \"" + key + "\" on " + screenName(cs) + ", nor below the fold");
}

// Swipes the scroll view as a finger would, a stroke at most the height of what shows at a time,
// until the place lies within what shows or the content goes no further; says what it did in
// `note`.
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

// A finger scrolls first: when nothing on the screen answers to the key but a view out of view
// does, swipes it into view (said in `note`); the call that follows finds it on the screen.
Result scrollToReach(const std::string& key, const Fits& fits, std::string& note) {
  auto target = locate(key, nullptr, fits);
  if (!target.outOfView) return Result::success();
  return swipeIntoView(*target.outOfView, note);
}

Result withNote(Result result, const std::string& note) {
  result.note = note;
  return result;
}

// ---- where a finger lands

// The view a finger at `point` (window coordinates) meets: the topmost one that takes touches,
// over every window. The bars take the touches on them, as on the phone: a screen's content lies
// below an opaque bar, and under a translucent one only where the bar lets it show.
std::shared_ptr<View> viewAt(Point point) {
  const auto all = Window::windows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const auto& window = *it;
    if (window->superview() || !window->isVisibleOnScreen()) continue;
    if (auto hit = window->hitTest(point)) return hit;
  }
  return nullptr;
}

// The views from the outermost down to `view`.
std::vector<const View*> lineage(const View& view) {
  std::vector<const View*> chain;
  for (const View* v = &view; v; v = v->superview().get()) chain.insert(chain.begin(), v);
  return chain;
}

// Whether `a` lies over `b` (neither inside the other): a later subview of their nearest common
// view, or in a window higher up.
bool liesOver(const View& a, const View& b) {
  const auto up = lineage(a);
  const auto down = lineage(b);
  if (up.front() != down.front()) {
    const auto all = Window::windows();
    auto rank = [&](const View* root) {
      for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == root) return static_cast<long>(i);
      return -1L;
    };
    return rank(up.front()) >= rank(down.front());
  }
  std::size_t i = 0;
  while (i < up.size() && i < down.size() && up[i] == down[i]) ++i;
  if (i == up.size() || i == down.size()) return false;  // one holds the other
  const auto& siblings = up[i - 1]->subviews();
  auto at = [&](const View* v) {
    return std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; }) - siblings.begin();
  };
  return at(up[i]) > at(down[i]);
}

bool related(const View& a, const View& b) { return within(&a, &b) || within(&b, &a); }

std::string whoIs(const View& view) {
  std::string who = view.name().empty() ? view.className() : view.name();
  for (const View* v = &view; v; v = v->superview().get())
    if (auto owner = v->viewController()) return who + " of " + owner->className();
  return who;
}

// Where a finger touches the view: the centre of what shows of it, else another point of it,
// whichever the topmost view that takes touches there is the view itself, a view in it or one it
// lies in. A view that takes no touches lets them through to what lies beneath it (a label over
// its button, a row's text).
struct Landing {
  std::optional<Point> at;           // window coordinates
  std::shared_ptr<View> beneath;     // the view beneath that the touch goes to, when not the view's own
  std::shared_ptr<View> over;        // what covers the view where a finger would touch it
};

Landing landingOn(const View& view) {
  Landing landing;
  const auto area = onScreenRect(view);
  if (!area) return landing;
  // A view in no window is the navigation bar's title view, which the bar shows: what covers the
  // bar covers it, and a touch that reaches the bar reaches it at its centre.
  const View* target = &view;
  std::optional<Rect> targetArea = area;
  if (!view.window()) {
    auto cs = CurrentScreen::capture();
    auto bar = cs.navigation ? std::static_pointer_cast<View>(cs.navigation->navigationBar()) : nullptr;
    if (!bar || !bar->window() || !(targetArea = onScreenRect(*bar))) {
      landing.at = area->center();
      return landing;
    }
    target = bar.get();
  }
  const double fractions[][2] = {{0.5, 0.5},   {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75},
                                 {0.5, 0.25},  {0.5, 0.75},  {0.25, 0.5},  {0.75, 0.5},  {0.1, 0.1},
                                 {0.9, 0.9}};
  for (const auto& f : fractions) {
    const Point point{targetArea->minX() + targetArea->width() * f[0], targetArea->minY() + targetArea->height() * f[1]};
    auto hit = viewAt(point);
    if (!hit) continue;
    if (related(*hit, *target)) {
      landing.at = target == &view ? point : area->center();
      return landing;
    }
    if (liesOver(*hit, *target)) {
      if (!landing.over) landing.over = hit;
      continue;
    }
    if (target != &view) continue;  // beneath the bar: the bar does not take it, nor its title view
    landing.at = point;
    landing.beneath = hit;
    return landing;
  }
  return landing;
}

// Why a finger cannot reach the view (`key` names it), or none when it can.
std::optional<std::string> unreachable(const View& view, const std::string& key) {
  if (!view.isVisibleOnScreen()) return std::nullopt;  // the view's own call says why
  if (liesOffScreen(view)) return key + " lies off the screen";
  const auto landing = landingOn(view);
  if (landing.at || !landing.over) return std::nullopt;
  return key + " is under " + whoIs(*landing.over) + ", which takes the touch a finger there would make";
}

// A tap where a finger would make it (see landingOn).
Result fingerTap(const std::shared_ptr<View>& view, const std::string& key) {
  std::string error;
  if (view->isVisibleOnScreen()) {
    if (liesOffScreen(*view)) return Result::failure(key + " lies off the screen");
    const auto landing = landingOn(*view);
    if (!landing.at && landing.over)
      return Result::failure(key + " is under " + whoIs(*landing.over) + ", which takes the touch a finger there would make");
    if (landing.beneath) {
      if (!TouchDriver::tap(*landing.beneath, *landing.at, &error)) return Result::failure(error);
      return Result::success();
    }
    const Rect bounds = view->bounds();
    const Point centre = view->convertPoint({bounds.midX(), bounds.midY()}, nullptr);
    if (landing.at && (std::abs(landing.at->x - centre.x) > 0.5 || std::abs(landing.at->y - centre.y) > 0.5)) {
      const Point origin = view->convertPoint({0, 0}, nullptr);
      if (!view->tapAt({landing.at->x - origin.x, landing.at->y - origin.y}, &error)) return Result::failure(error);
      return Result::success();
    }
  }
  if (!view->tap(&error)) return Result::failure(error);
  return Result::success();
}

// The view a finger put down on `view` at `point` (window coordinates) touches: the view itself
// when the topmost view there that takes touches is the view or lies in it, else the view beneath
// that takes them; none, with the reason, when something lies over it there, or when a disabled
// control is what the finger meets.
View* touchedAt(View& view, Point point, const std::string& key, std::string& error) {
  auto hit = viewAt(point);
  if (!hit) {
    error = key + " takes no touches there";
    return nullptr;
  }
  if (!within(hit.get(), &view) && liesOver(*hit, view)) {
    error = key + " is under " + whoIs(*hit) + ", which takes the touch a finger there would make";
    return nullptr;
  }
  View* touched = within(hit.get(), &view) ? &view : hit.get();
  for (View* v = hit.get(); v; v = v->superview().get()) {
    if (auto control = dynamic_cast<Control*>(v); control && !control->isEnabled()) {
      error = key + " takes no touches: " + (v == &view ? "it" : whoIs(*v)) + " is disabled";
      return nullptr;
    }
    if (v == touched) break;
  }
  return touched;
}

}  // namespace

namespace {

std::shared_ptr<TextField> locateField(const std::string& name, Result& result) {
  std::string error;
  auto target = locate(name, &error, isTextEntry);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a text field" : error);
    return nullptr;
  }
  auto field = std::dynamic_pointer_cast<TextField>(target.view);
  if (!field) {
    result = Result::failure(name + " is a " + target.view->className() + ", not a text field");
    return nullptr;
  }
  return field;
}

// A text view of that name (typing goes to text views as to text fields); none, without a
// failure, when the name is something else.
std::shared_ptr<TextView> locateTextView(const std::string& name) {
  auto target = locate(name, nullptr, isTextEntry);
  return std::dynamic_pointer_cast<TextView>(target.view);
}

Result focusTextView(const std::shared_ptr<TextView>& view, const std::string& name) {
  if (view->isFirstResponder()) return Result::success();
  if (auto tapped = fingerTap(view, name); !tapped) return tapped;
  if (!view->isFirstResponder()) return Result::failure(name + " does not begin editing");
  return Result::success();
}

Result focus(const std::shared_ptr<TextField>& field, const std::string& name) {
  if (field->isEditing()) return Result::success();
  if (auto tapped = fingerTap(field, name); !tapped) return tapped;
  if (!field->isEditing()) return Result::failure(name + " does not begin editing");
  return Result::success();
}

}  // namespace

std::shared_ptr<View> Driver::findOnScreen(const std::string& nameOrTitle, std::string* error,
                                           const std::function<bool(const View&)>& fits) {
  auto target = locate(nameOrTitle, error, fits);
  if (!target.view && target.item && error) *error = nameOrTitle + " is a bar item";
  return target.view;
}

namespace {

Result tapOnScreen(const std::string& nameOrTitle) {
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (target.back) {
    auto cs = CurrentScreen::capture();
    if (!cs.navigation || !cs.navigation->navigationBar()->tapBackItem(&error)) return Result::failure(error);
    return Result::success();
  }
  if (target.item) {
    if (!target.item->tap(&error)) return Result::failure(error);
    return Result::success();
  }
  if (!target.view) return Result::failure(error);
  if (auto control = std::dynamic_pointer_cast<SegmentedControl>(target.view)) {
    if (target.segment < 0) {
      return Result::failure(nameOrTitle + " is a segmented control: tap one of its segments (segment " + nameOrTitle +
                             " INDEX|TITLE, or its title)");
    }
    if (auto why = unreachable(*control, nameOrTitle)) return Result::failure(*why);
    if (!control->canReceiveTouches(&error) || !control->tapSegment(target.segment, &error)) return Result::failure(error);
    return Result::success();
  }
  return fingerTap(target.view, nameOrTitle);
}

Result tapSegmentOnScreen(const std::string& name, const std::string& indexOrTitle) {
  std::string error;
  auto target = locate(name, &error, isKind<SegmentedControl>);
  if (!target.view) return Result::failure(target.item ? name + " is a bar item" : error);
  auto control = std::dynamic_pointer_cast<SegmentedControl>(target.view);
  if (!control) return Result::failure(name + " is a " + target.view->className() + ", not a segmented control");
  long index = -1;
  for (long i = 0; i < control->numberOfSegments(); ++i)
    if (control->titleForSegmentAtIndex(i) == indexOrTitle) index = i;
  if (index < 0) {
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(indexOrTitle.data(), indexOrTitle.data() + indexOrTitle.size(), n);
    if (ec != std::errc() || end != indexOrTitle.data() + indexOrTitle.size() ||
        n >= static_cast<std::size_t>(control->numberOfSegments())) {
      std::string titles;
      for (long i = 0; i < control->numberOfSegments(); ++i) titles += (i ? " | " : "") + control->titleForSegmentAtIndex(i);
      return Result::failure(name + " has no segment " + indexOrTitle + " (its segments, from 0: " + titles + ")");
    }
    index = static_cast<long>(n);
  }
  if (auto why = unreachable(*control, name)) return Result::failure(*why);
  if (!control->canReceiveTouches(&error) || !control->tapSegment(index, &error)) return Result::failure(error);
  return Result::success();
}

// The view's path among the candidates of its key, as locate() narrows them.
std::string pathAmongReachable(const std::shared_ptr<View>& view, const std::string& key,
                               const std::vector<std::shared_ptr<View>>& candidates) {
  auto reachable = narrowed(candidates, nullptr);
  const bool among = std::find(reachable.begin(), reachable.end(), view) != reachable.end();
  return pathAmong(view, key, among ? reachable : candidates);
}

}  // namespace

Result Driver::tap(const std::string& nameOrTitle) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(nameOrTitle, nullptr, note); !swiped) return swiped;
  return withNote(tapOnScreen(nameOrTitle), note);
}

Result Driver::tapSegment(const std::string& name, const std::string& indexOrTitle) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isKind<SegmentedControl>, note); !swiped) return swiped;
  return withNote(tapSegmentOnScreen(name, indexOrTitle), note);
}

std::optional<std::string> Driver::idOf(const std::shared_ptr<View>& view) {
  if (!view || !view->isVisibleOnScreen()) return std::nullopt;
  auto cs = CurrentScreen::capture();
  // A view off the screen (listed by show --all) has its key, though no command reaches it.
  const bool off = liesOffScreen(*view);
  auto reach = [off](const View& v) { return off ? v.isVisibleOnScreen() : onScreen(v); };
  if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view); cell && view->name().empty()) {
    const std::string step = rowStepOf(*cell);
    if (step.empty()) return std::nullopt;
    auto rows = collect(cs, [&](const View& v) { return reach(v) && stepMatches(v, step); });
    return pathAmongReachable(view, step, rows);
  }
  if (!view->name().empty()) {
    auto named = collect(cs, [&](const View& v) { return v.name() == view->name() && reach(v); });
    return pathAmongReachable(view, view->name(), named);
  }
  const std::string title = view->shownTitle();
  if (!title.empty()) {
    auto titled = collect(cs, [&](const View& v) { return reach(v) && v.shownTitle() == title; });
    return pathAmongReachable(view, title, titled);
  }
  const std::string picture = pictureKey(*view);
  if (picture.empty()) return std::nullopt;
  auto pictured = collect(cs, [&](const View& v) { return reach(v) && pictureKey(v) == picture; });
  return pathAmongReachable(view, picture, pictured);
}

namespace {

Result typeOnScreen(const std::string& name, const std::string& text) {
  if (auto view = locateTextView(name)) {
    if (auto focused = focusTextView(view, name); !focused) return focused;
    std::string error;
    if (!view->typeText(text, &error)) return Result::failure(error);
    return Result::success();
  }
  Result result;
  auto field = locateField(name, result);
  if (!field) return result;
  if (auto focused = focus(field, name); !focused) return focused;
  std::string error;
  if (!field->typeText(text, &error)) return Result::failure(error);
  return Result::success();
}

Result clearOnScreen(const std::string& name) {
  if (auto view = locateTextView(name)) {
    if (view->text().empty()) return Result::success();
    if (auto focused = focusTextView(view, name); !focused) return focused;
    std::string error;
    if (!view->deleteAll(&error)) return Result::failure(error);
    return Result::success();
  }
  Result result;
  auto field = locateField(name, result);
  if (!field) return result;
  if (field->text().empty()) return Result::success();
  std::string error;
  if (field->clearButtonMode() != TextFieldViewMode::Never) {
    if (auto focused = focus(field, name); !focused) return focused;
    if (field->tapClearButton(&error)) return Result::success();
  }
  if (auto focused = focus(field, name); !focused) return focused;
  field->setSelectedRange({0, utf16::length(field->text())});
  if (!field->deleteBackward(&error)) return Result::failure(error);
  return Result::success();
}

}  // namespace

std::optional<std::string> Driver::idOfRowOutOfView(const View& view, IndexPath row) {
  const std::string rowKey = "Row[" + std::to_string(row.section) + "," + std::to_string(row.row) + "]";
  if (!view.superview() && dynamic_cast<const TableViewCell*>(&view)) return rowKey;
  std::string key = view.name();
  if (key.empty()) key = view.shownTitle();
  if (key.empty()) key = pictureKey(view);
  if (key.empty()) return std::nullopt;
  return rowKey + "/" + key;
}

Result Driver::type(const std::string& name, const std::string& text) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isTextEntry, note); !swiped) return swiped;
  return withNote(typeOnScreen(name, text), note);
}

Result Driver::clear(const std::string& name) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isTextEntry, note); !swiped) return swiped;
  return withNote(clearOnScreen(name), note);
}

Result Driver::pressReturn(const std::string& name) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::shared_ptr<TextField> field;
  if (name.empty()) {
    field = std::dynamic_pointer_cast<TextField>(Keyboard::firstResponder());
    if (!field) return Result::failure("no text field is being edited");
  } else {
    Result result;
    field = locateField(name, result);
    if (!field) return result;
  }
  std::string error;
  if (!field->pressReturn(&error)) return Result::failure(error);
  return Result::success();
}

Result Driver::answerAlert(const std::string& buttonTitle) {
  std::string error;
  if (!AlertStack::answer(buttonTitle, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::back() {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.controller) return Result::failure("no screen is shown");
  std::string error;
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (bar->shownBackItem()) {
      if (!bar->tapBackItem(&error)) return Result::failure(error);
      return Result::success();
    }
    auto item = cs.controller->navigationItem();
    if (!item->leftBarButtonItems().empty()) {
      if (!item->leftBarButtonItems().front()->tap(&error)) return Result::failure(error);
      return Result::success();
    }
  }
  return Result::failure("no back or close item on " + cs.controller->className());
}

namespace {

// The table of that name, or the first shown table when no name is given.
std::shared_ptr<TableView> locateTable(const std::string& name, Result& result) {
  if (name.empty()) {
    auto cs = CurrentScreen::capture();
    for (const auto& root : roots(cs)) {
      auto found = findIn(root, [](const View& v) { return onScreen(v) && dynamic_cast<const TableView*>(&v); });
      if (found) return std::static_pointer_cast<TableView>(found);
    }
    result = Result::failure("no table is shown");
    return nullptr;
  }
  std::string error;
  auto target = locate(name, &error, isKind<TableView>);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a table" : error);
    return nullptr;
  }
  auto table = std::dynamic_pointer_cast<TableView>(target.view);
  if (!table) result = Result::failure(name + " is a " + target.view->className() + ", not a table");
  return table;
}

std::optional<Point> directionOf(const std::string& direction, double distance) {
  if (direction == "left") return Point{-distance, 0};
  if (direction == "right") return Point{distance, 0};
  if (direction == "up") return Point{0, -distance};
  if (direction == "down") return Point{0, distance};
  return std::nullopt;
}

}  // namespace

Result Driver::selectRow(const std::string& name, long section, long row) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  if (!name.empty()) {
    std::string error;
    auto target = locate(name, &error, isTableOrPicker);
    if (auto picker = std::dynamic_pointer_cast<PickerView>(target.view)) {
      if (!picker->spinToRow(row, section, &error)) return Result::failure(error);
      return Result::success();
    }
  }
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  if (auto why = unreachable(*table, name.empty() ? table->className() : name)) return Result::failure(*why);
  // A finger swipes the row into view before it taps it.
  std::string note;
  const IndexPath path{section, row};
  if (section < table->numberOfSections() && row < table->numberOfRowsInSection(section)) {
    const auto shown = table->indexPathsForVisibleRows();
    const bool below = shown.empty() || shown.back() < path;
    if (auto swiped = swipeIntoView({table, rowPlace(table, path), "Row " + path.description(), below}, note); !swiped)
      return swiped;
  }
  std::string error;
  if (!table->tapRow(path, &error)) return withNote(Result::failure(error), note);
  return withNote(Result::success(), note);
}

Result Driver::swipe(const std::string& nameOrTitle, const std::string& direction, double distance) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (!target.view) return Result::failure(target.item ? nameOrTitle + " is a bar item" : error);
  const Size size = target.view->bounds().size;
  const bool horizontal = direction == "left" || direction == "right";
  if (distance <= 0) distance = (horizontal ? size.width : size.height) * 2 / 3;
  auto translation = directionOf(direction, distance);
  if (!translation) return Result::failure("a swipe goes left, right, up or down, not " + direction);
  if (auto why = unreachable(*target.view, nameOrTitle)) return Result::failure(*why);
  if (!target.view->drag(*translation, std::nullopt, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::trace(const std::string& name, const std::vector<std::string>& through) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto target = locate(name, &error);
  if (!target.view) return Result::failure(target.item ? name + " is a bar item" : error);
  if (through.empty()) return Result::failure("a trace goes through at least one point");
  if (auto why = unreachable(*target.view, name)) return Result::failure(*why);
  std::vector<Point> path;
  for (const auto& pointName : through) {
    auto point = target.view->find(pointName);
    if (!point || point == target.view) return Result::failure(name + " has no " + pointName);
    const Size size = point->bounds().size;
    path.push_back(point->convertPoint(Point{size.width / 2, size.height / 2}, nullptr));
  }
  // The finger goes down on the first point, where it meets the topmost view that takes touches,
  // as a tap's does: the view or one in it draws; a view that takes no touches (a gesture grid
  // locked out) lets them through to what lies beneath it.
  auto touched = touchedAt(*target.view, path.front(), name, error);
  if (!touched) return Result::failure(error);
  if (touched != target.view.get()) {
    if (!TouchDriver::trace(*touched, path, &error))
      return Result::failure(name + " takes no touches, and " + whoIs(*touched) + " beneath it takes no trace");
    return Result::success();
  }
  if (!TouchDriver::trace(*target.view, path, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::swipeRow(const std::string& name, long section, long row, const std::string& direction) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  std::string error;
  if (direction == "left") {
    if (!table->swipeToDelete({section, row}, &error)) return Result::failure(error);
    return Result::success();
  }
  if (direction != "right") return Result::failure("a row is swiped left or right, not " + direction);
  auto cell = table->cellForRowAtIndexPath({section, row});
  if (!cell) return Result::failure("row " + IndexPath{section, row}.description() + " is not shown");
  if (!cell->drag({table->bounds().width() / 3, 0}, std::nullopt, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::followLink(const std::string& name, const std::string& url) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto web = std::dynamic_pointer_cast<WebView>(findOnScreen(name, &error, isKind<WebView>));
  if (!web) return Result::failure(error.empty() ? name + " is not a web view" : error);
  if (web->pageURL().empty()) return Result::failure(name + " shows no page yet");
  web->clickLink(url);
  return Result::success();
}

Result Driver::tab(std::size_t index) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.tabs) return Result::failure("no tab bar is shown");
  std::string error;
  if (!cs.tabs->tapTab(index, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::tab(const std::string& indexOrTitle) {
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(indexOrTitle.data(), indexOrTitle.data() + indexOrTitle.size(), index);
  if (ec == std::errc() && end == indexOrTitle.data() + indexOrTitle.size()) return tab(index);
  auto cs = CurrentScreen::capture();
  if (!cs.tabs) return Result::failure("no tab bar is shown");
  const auto controllers = cs.tabs->viewControllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    auto item = controllers[i]->tabBarItem();
    if (item->title() == indexOrTitle || item->name() == indexOrTitle || controllers[i]->title() == indexOrTitle) {
      return tab(i);
    }
  }
  return Result::failure("no tab titled \"" + indexOrTitle + "\"");
}

}  // namespace ui
