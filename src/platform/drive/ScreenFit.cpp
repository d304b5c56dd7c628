#include "platform/drive/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Far beyond any screen: the area a view that does not clip leaves to what it holds.
constexpr double kBeyond = 100000;

// Along one axis: how much of [from, from + length) lies in [areaFrom, areaTo).
double overlapAlong(double from, double length, double areaFrom, double areaTo) {
  return std::max(0.0, std::min(from + length, areaTo) - std::max(from, areaFrom));
}

// Along one axis: the offset in [least, most] at which the part (at `from` at offset `now`) shows
// most of itself in [areaFrom, areaTo), the nearest to `now` among equals.
double bestOffset(double from, double length, double now, double least, double most, double areaFrom, double areaTo) {
  // From `low` to `high` the part shows as much as it can (wholly, or filling the area).
  const double a = from + now + length - areaTo;
  const double b = from + now - areaFrom;
  const double low = std::min(a, b);
  const double high = std::max(a, b);
  double best = std::clamp(std::clamp(now, low, high), least, most);
  double shown = overlapAlong(from + now - best, length, areaFrom, areaTo);
  for (double candidate : {std::clamp(low, least, most), std::clamp(high, least, most)}) {
    const double s = overlapAlong(from + now - candidate, length, areaFrom, areaTo);
    if (s > shown + 1e-9) {
      best = candidate;
      shown = s;
    }
  }
  return best;
}

// Along one axis: whether the part shows whole in the area. One as long as the area or longer (a
// backdrop, a list) needs only to reach across the area from where it starts to the area's end.
bool shownWhole(double from, double length, double areaFrom, double areaTo) {
  const double shown = overlapAlong(from, length, areaFrom, areaTo);
  if (length < areaTo - areaFrom - 0.5) return shown >= length - 0.5;
  const double start = std::max(from, areaFrom);
  return start < areaTo && shown >= areaTo - start - 0.5;
}

std::string spanText(double from, double to) {
  char text[64];
  std::snprintf(text, sizeof text, "%g–%g", std::round(from * 10) / 10, std::round(to * 10) / 10);
  return text;
}

// Whether `inner` lies within `outer`, give or take half a point.
bool liesWithin(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - 0.5 && inner.maxX() <= outer.maxX() + 0.5 && inner.minY() >= outer.minY() - 0.5 &&
         inner.maxY() <= outer.maxY() + 0.5;
}

// Whether the view lies in one of the roots (or is one).
bool liesIn(const View& view, const std::vector<std::shared_ptr<View>>& roots) {
  for (const auto& root : roots)
    if (&view == root.get() || view.isDescendantOfView(root.get())) return true;
  return false;
}

}  // namespace

std::string placeText(const Rect& r) { return "y " + spanText(r.minY(), r.maxY()) + " (x " + spanText(r.minX(), r.maxX()) + ")"; }

std::optional<std::string> typedOutOfSight(const View& entry) {
  const auto shows = onScreenRect(entry);
  if (!shows) return "lies off the screen";
  Rect seen = entry.convertRect(entry.bounds(), nullptr);
  std::string what = "lies";
  if (auto* text = dynamic_cast<const TextView*>(&entry)) {
    const Rect line = text->convertRect(text->caretLineRect(), nullptr);
    if (line.height() > 0) {
      seen = line;
      what = "has the line being typed";
    }
  }
  const auto cs = CurrentScreen::capture();
  // A view on a bar (no window holds it) or put over the screen shows wherever the screen does;
  // the screen's own views between its bars.
  const Rect screen = Screen::mainScreen().bounds();
  Rect area = entry.window() && liesIn(entry, cs.screenViews) ? barsBand(cs) : screen;
  const bool keyboard = Keyboard::isVisible();
  const Rect board = Keyboard::frame();
  if (keyboard) area = {area.minX(), area.minY(), area.width(), std::max(0.0, std::min(area.maxY(), board.minY()) - area.minY())};
  const std::string at = what + " at " + placeText(seen);
  if (keyboard && seen.maxY() > board.minY() + 0.5 && seen.minY() < board.maxY())
    return at + ", under the keyboard at " + placeText(board);
  if (!liesWithin(seen, area)) return at + ", outside the part of the screen that shows it, " + placeText(area);
  if (!liesWithin(seen, *shows)) return at + ", of which what holds it shows only " + placeText(*shows);
  return std::nullopt;
}

std::string Reach::describe() const {
  std::string text = placeText(now);
  if (!area) return text + " lies where nothing of the screen shows";
  text += " lies outside the visible " + placeText(*area);
  if (scroller) {
    const auto id = Driver::idOf(scroller);
    const std::string name = id ? *id : scroller->className();
    text += best == now ? ", and swiping " + name + " moves it no further"
                        : ", and swiping " + name + " brings it no further than " + placeText(best);
  }
  return text;
}

Rect barsBand(const CurrentScreen& screen) {
  Rect band = Screen::mainScreen().bounds();
  if (screen.navigation) {
    auto bar = screen.navigation->navigationBar();
    const double foot = bar->convertRect(bar->bounds(), nullptr).maxY();
    band = {band.minX(), foot, band.width(), std::max(0.0, band.maxY() - foot)};
  }
  if (screen.tabs) {
    auto bar = screen.tabs->tabBar();
    const double top = bar->convertRect(bar->bounds(), nullptr).minY();
    band = {band.minX(), band.minY(), band.width(), std::max(0.0, top - band.minY())};
  }
  return band;
}

Reach reachOf(const View& container, const Rect& rect, const Rect& band) {
  Reach reach;
  reach.now = container.convertRect(rect, nullptr);
  reach.best = reach.now;
  for (auto v = std::const_pointer_cast<View>(container.weak_from_this().lock()); v; v = v->superview()) {
    auto scroller = std::dynamic_pointer_cast<ScrollView>(v);
    if (!scroller) continue;
    if (scroller->isScrollEnabled()) {
      reach.scroller = scroller;
      break;
    }
    // One that does not scroll (a list as long as its rows, on a page) moves with the scroll view
    // around it, and the part with it, as long as the part lies within it; else it cuts the part.
    const Rect inside = container.convertRect(rect, scroller.get());
    const Rect held = scroller->bounds().insetBy(-0.5, -0.5);
    if (inside.minX() < held.minX() || inside.maxX() > held.maxX() || inside.minY() < held.minY() ||
        inside.maxY() > held.maxY())
      break;
  }
  // The area the content shows in: the scroll view's own, else what the views around the
  // container leave it (and the container's bounds, when it clips).
  const View& frame = reach.scroller ? static_cast<const View&>(*reach.scroller) : container;
  const bool clips = reach.scroller || frame.clipsToBounds() || dynamic_cast<const ScrollView*>(&frame);
  const Rect wide = clips ? frame.bounds() : frame.bounds().insetBy(-kBeyond, -kBeyond);
  if (auto shown = onScreenRect(frame, wide)) reach.area = shown->intersection(band);
  if (!reach.area) return reach;
  const Rect& area = *reach.area;
  if (reach.scroller) {
    const Point now = reach.scroller->contentOffset();
    const Point least = reach.scroller->minimumContentOffset();
    const Point most = reach.scroller->maximumContentOffset();
    // The part's place at offset 0, and the best offsets.
    const double x = bestOffset(reach.now.minX(), reach.now.width(), now.x, std::min(least.x, now.x),
                                std::max(most.x, now.x), area.minX(), area.maxX());
    const double y = bestOffset(reach.now.minY(), reach.now.height(), now.y, std::min(least.y, now.y),
                                std::max(most.y, now.y), area.minY(), area.maxY());
    reach.best = reach.now.offsetBy(now.x - x, now.y - y);
  }
  reach.whole = shownWhole(reach.best.minX(), reach.best.width(), area.minX(), area.maxX()) &&
                shownWhole(reach.best.minY(), reach.best.height(), area.minY(), area.maxY());
  return reach;
}

}  // namespace ui
