#include "platform/ui/OnScreen.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"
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

}  // namespace

std::optional<Rect> onScreenRect(const View& view) {
  std::optional<Rect> shown = view.convertRect(view.bounds(), nullptr);
  for (auto v = view.superview(); v && shown; v = v->superview()) {
    const bool root = !v->superview();
    const Size size = v->bounds().size;
    if ((!root && !clips(*v)) || size.width <= 0 || size.height <= 0) continue;
    shown = cut(*shown, v->convertRect(v->bounds(), nullptr));
  }
  return shown;
}

}  // namespace ui
