#include "platform/ui/OnScreen.h"

#include <algorithm>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// The part of `rect` within `area`, axis by axis; a side of no length (a view of no width) needs
// only to lie within the area. None when nothing is left.
std::optional<Rect> cut(const Rect& rect, const Rect& area) {
  const double x0 = std::max(rect.minX(), area.minX());
  const double x1 = std::min(rect.maxX(), area.maxX());
  const double y0 = std::max(rect.minY(), area.minY());
  const double y1 = std::min(rect.maxY(), area.maxY());
  const bool across = rect.width() > 0 ? x1 > x0 : x1 >= x0;
  const bool down = rect.height() > 0 ? y1 > y0 : y1 >= y0;
  if (!across || !down) return std::nullopt;
  return Rect{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// Whether the view shows only what lies within its bounds: scroll views (their content scrolled
// away does not show) and views that clip.
bool clips(const View& view) { return view.clipsToBounds() || dynamic_cast<const ScrollView*>(&view) != nullptr; }

// What a container's view leaves to its content (`child` and what lies in it) in window
// coordinates: the part below its navigation bar and above its tab bar where those show and are
// opaque (a translucent bar lets what lies beneath show through). None: the view is no container's,
// or `child` is a bar.
std::optional<Rect> leftByBars(const View& container, const View& child) {
  auto controller = container.viewController();
  if (!controller) return std::nullopt;
  Rect area = container.convertRect(container.bounds(), nullptr);
  std::shared_ptr<View> bar;
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller)) {
    auto navigationBar = nav->navigationBar();
    if (navigationBar->superview().get() != &container || navigationBar->isHidden() || navigationBar->isTranslucent())
      return std::nullopt;
    bar = navigationBar;
    const double top = std::min(area.maxY(), bar->convertRect(bar->bounds(), nullptr).maxY());
    area = {area.minX(), top, area.width(), area.maxY() - top};
  } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(controller)) {
    auto tabBar = tabs->tabBar();
    if (tabBar->superview().get() != &container || !tabBar->isShown() || tabBar->isTranslucent()) return std::nullopt;
    bar = tabBar;
    const double bottom = std::max(area.minY(), bar->convertRect(bar->bounds(), nullptr).minY());
    area = {area.minX(), area.minY(), area.width(), bottom - area.minY()};
  } else {
    return std::nullopt;
  }
  if (&child == bar.get()) return std::nullopt;
  return area;
}

}  // namespace

std::optional<Rect> onScreenRect(const View& view) { return onScreenRect(view, view.bounds()); }

std::optional<Rect> onScreenRect(const View& view, const Rect& rect) {
  std::optional<Rect> shown = view.convertRect(rect, nullptr);
  const View* child = &view;
  for (auto v = view.superview(); v && shown; child = v.get(), v = v->superview()) {
    if (auto area = leftByBars(*v, *child)) shown = cut(*shown, *area);
    if (!shown) break;
    const bool root = !v->superview();
    const Size size = v->bounds().size;
    if ((!root && !clips(*v)) || size.width <= 0 || size.height <= 0) continue;
    shown = cut(*shown, v->convertRect(v->bounds(), nullptr));
  }
  return shown;
}

}  // namespace ui
