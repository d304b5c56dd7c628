#include "platform/drive/ScreenPainter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/drive/Driver.h"
#include "platform/drive/DriverInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/render/ImageContext.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// What the names go on: the views `show` lists, and the views it lists over the screen that take
// the touches meant for what lies beneath them (the first-run guide, a lock).
struct Listing {
  std::vector<const View*> views;
  std::vector<std::shared_ptr<View>> covers;
};

// Whether the named thing is one that `show` lists (the view itself, or the bar it lies on) and that
// no view listed over the screen hides from a finger: one that lies over it in the order of the
// screen (a guide laid on the app's window hides the app's names, not those of a lock over it).
bool listedName(const painting::NamedArea& area, const Listing& listing, double scale) {
  auto has = [&](const View* v) { return v && std::find(listing.views.begin(), listing.views.end(), v) != listing.views.end(); };
  if (!has(area.view.get()) && !has(area.bar)) return false;
  const View* named = area.view ? area.view.get() : area.bar;
  for (const auto& cover : listing.covers) {
    if (!driver::liesOver(*cover, *named)) continue;
    const Rect r = cover->convertRect(cover->bounds(), nullptr);
    const Rect& a = area.device;
    if (a.minX() >= r.minX() * scale && a.minY() >= r.minY() * scale && a.maxX() <= r.maxX() * scale &&
        a.maxY() <= r.maxY() * scale)
      return false;
  }
  return true;
}

// The names over the picture: each named thing outlined, its name on a tag at its top left
// (moved down past the tags already placed).
void paintNames(painting::Paint& paint, double scale, const Listing& listing) {
  painting::Painter& p = paint.painter;
  std::vector<Rect> tags;
  const Font font = Font::systemFontOfSize(9);
  const Color outline = Color::rgba(1, 0, 0.5, 0.75);
  for (const auto& area : paint.names) {
    if (!listedName(area, listing, scale)) continue;
    std::string name = area.name;
    if (area.view) name = Driver::idOf(area.view).value_or(area.view->name());
    if (name.empty()) continue;
    const Rect r{area.device.minX() / scale, area.device.minY() / scale, area.device.width() / scale,
                 area.device.height() / scale};
    p.strokeRect(r, outline, 1 / scale);
    const double width = painting::Painter::textWidth(name, font) + 4;
    const double height = TextMetrics::lineHeight(font) + 1;
    Rect tag{r.minX(), r.minY(), width, height};
    for (int tries = 0; tries < 8; ++tries) {
      bool overlaps = false;
      for (const auto& t : tags) overlaps = overlaps || t.intersects(tag);
      if (!overlaps) break;
      tag = tag.offsetBy(0, height);
    }
    tags.push_back(tag);
    p.fillRect(tag, Color::rgba(1, 0.9, 0.1, 0.88), 2);
    p.textLine(name, font, Color::blackColor(), tag.insetBy(2, 0));
  }
}

}  // namespace

Picture ScreenPainter::paintScreen(const PaintOptions& options) {
  const double scale = options.scale > 0 ? options.scale : 1;
  if (!options.names) return painting::paintScreen(scale);
  Window::layoutAndDisplayAll();
  // Names go only on what `show` lists and a finger reaches: what a command can reach by them.
  Listing listing;
  listing.views = Renderer::listedViews();
  for (const auto& over : CurrentScreen::capture().overViews)
    if (over->isVisibleOnScreen() && over->isUserInteractionEnabled()) listing.covers.push_back(over);
  return painting::paintScreen(scale, [&](painting::Paint& paint) { paintNames(paint, scale, listing); });
}

Picture ScreenPainter::paintView(View& view, double scale) {
  ImageContext context(view.bounds().size, scale);
  context.renderView(view);
  return context.picture();
}

}  // namespace ui
