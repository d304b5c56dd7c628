#include "platform/render/ScreenPainter.h"

#include "platform/render/DrawingLibraries.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace ui {

namespace painting {

void Paint::nameItem(const Rect& local, const std::string& name) {
  if (collectNames && !name.empty()) names.push_back({painter.toDevice(local), nullptr, name, bar});
}

bool Paint::nameUnderOthers() const { return namesUnder(painter.namedPlaceholders(), shown); }

bool Paint::namesUnder(const std::vector<Painter::NamedPlaceholder>& named, const std::vector<Shown>& shown) {
  for (const auto& name : named) {
    for (const auto& later : shown) {
      if (later.order > name.order && later.device.intersects(name.device)) return true;
    }
  }
  return false;
}

StyledText Paint::inked(const View& view, StyledText text) const {
  if (&view != textOf) return text;
  for (auto& look : text.looks) look.color = textColour.value_or(Color::clearColor());
  return text;
}

namespace {

// Where what is drawn after the view numbered `order` shows inside its area.
std::vector<Rect> drawnOver(const std::vector<Paint::Shown>& shown, std::size_t order, const Rect& area) {
  std::vector<Rect> over;
  for (const auto& later : shown) {
    if (later.order > order && later.device.intersects(area)) over.push_back(later.device);
  }
  return over;
}

// The drawing steps a view that draws itself recorded, in its bounds' coordinates.
void replay(Painter& p, const GraphicsContext& context) {
  for (const auto& op : context.ops()) {
    const Color color = op.color.value_or(Color::blackColor());
    const Rect& r = op.rect;
    if (op.kind == "fillRect") {
      p.fillRect(r, color);
    } else if (op.kind == "strokeRect") {
      p.strokeRect(r, color, op.lineWidth);
    } else if (op.kind == "fillEllipse") {
      p.fillEllipse(r, color);
    } else if (op.kind == "strokeEllipse") {
      p.strokeEllipse(r, color, op.lineWidth);
    } else if (op.kind == "line") {
      p.line(r.origin, {r.maxX(), r.maxY()}, color, op.lineWidth, op.roundCaps);
    } else if (op.kind == "text") {
      TextBox box;
      box.rect = r;
      box.numberOfLines = 0;
      box.vertical = TextBox::Vertical::Top;
      box.clip = false;
      p.text(StyledText::plain(op.text, op.font.value_or(Font{}), color), box);
    } else if (op.kind == "image") {
      p.placeholder(r, op.text);
    } else if (op.kind == "strokeArc" || op.kind == "fillArc") {
      const Point centre = r.center();
      const double radius = r.width() / 2;
      if (op.kind == "strokeArc") {
        p.arc(centre, radius, op.startAngle, op.endAngle, op.clockwise, color, op.lineWidth, op.roundCaps);
      } else {
        p.fillArc(centre, radius, op.startAngle, op.endAngle, op.clockwise, color);
      }
    }
  }
}

void paintPlaced(Paint& paint, View& view, const Rect& frame) {
  // As it shows now: animations under way move its alpha, transform, bounds and colour.
  const View::Presentation shown = view.presentation();
  if (view.isHidden() || shown.alpha < 0.01) return;
  const bool isTabBar = dynamic_cast<TabBar*>(&view) != nullptr;
  if (isTabBar && paint.shownTabBar && &view != *paint.shownTabBar) return;
  const View* outerBar = paint.bar;
  if (isTabBar || dynamic_cast<NavigationBar*>(&view)) paint.bar = &view;
  const std::size_t order = paint.drawn++;
  Painter& p = paint.painter;
  p.save();
  p.translate(frame.minX(), frame.minY());
  const Rect local{0, 0, frame.width(), frame.height()};
  if (!shown.transform.isIdentity()) {
    const Point anchor = view.layer().anchorPoint();
    p.transform(shown.transform, {local.width() * anchor.x, local.height() * anchor.y});
  }
  const bool group = shown.alpha < 0.999;
  if (group) p.beginGroup();
  const double radius = view.cornerRadius();
  if (shown.backgroundColor) p.fillRect(local, *shown.backgroundColor, radius);
  if (view.clipsToBounds()) p.clip(local, radius);
  const bool shows = p.touchesClip(local);
  const Rect onDevice = shows ? p.shownOnDevice(local) : Rect{};
  const Painter::ViewDrawn outer = p.viewDrawn();
  // What lies over its whole area counts, shown or not: a name may run out of what the picture
  // draws (a region of the screen), as nameUnderOthers() judged it.
  p.setViewDrawn({order, paint.over && shows ? drawnOver(*paint.over, order, p.toDevice(local)) : std::vector<Rect>{}});
  if (shows) paintContent(paint, view);
  const Rect b = view.bounds();
  if (!view.drawing().ops().empty() && shows) {
    p.save();
    p.translate(-b.minX(), -b.minY());
    replay(p, view.drawing());
    p.restore();
  }
  p.setViewDrawn(outer);
  if (!onDevice.isEmpty() && showsSomething(view)) paint.shown.push_back({order, onDevice, &view});
  if (!view.subviews().empty()) {
    p.save();
    p.translate(-shown.bounds.minX(), -shown.bounds.minY());
    for (const auto& child : view.subviews()) {
      if (!drawnByParent(view, *child)) paintTree(paint, *child);
    }
    p.restore();
  }
  if (shows) paintOver(paint, view);
  if (view.borderWidth() > 0 && view.borderColor()) p.strokeRect(local, *view.borderColor(), view.borderWidth(), radius);
  if (paint.collectNames && !view.name().empty()) {
    if (auto owned = view.weak_from_this().lock()) paint.names.push_back({p.toDevice(local), owned, {}, paint.bar});
  }
  if (group) p.endGroup(shown.alpha);
  p.restore();
  paint.bar = outerBar;
}

// What the names go on: the views `show` lists, and the views it lists over the screen that take
// the touches meant for what lies beneath them (the first-run guide, a lock).
struct Listing {
  std::vector<const View*> views;
  std::vector<std::shared_ptr<View>> covers;
};

// Whether the named thing is one that `show` lists (the view itself, or the bar it lies on) and that
// no view listed over the screen hides from a finger.
bool listedName(const NamedArea& area, const Listing& listing, double scale) {
  auto has = [&](const View* v) { return v && std::find(listing.views.begin(), listing.views.end(), v) != listing.views.end(); };
  if (!has(area.view.get()) && !has(area.bar)) return false;
  const View* named = area.view ? area.view.get() : area.bar;
  for (const auto& cover : listing.covers) {
    if (named->isDescendantOfView(cover.get())) continue;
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
void paintNames(Paint& paint, double scale, const Listing& listing) {
  Painter& p = paint.painter;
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
    const double width = Painter::textWidth(name, font) + 4;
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

void paintTree(Paint& paint, View& view) { paintPlaced(paint, view, view.presentation().frame()); }

void paintTreeAt(Paint& paint, View& view, const Rect& at) { paintPlaced(paint, view, at); }

}  // namespace painting

namespace {

struct Surface {
  explicit Surface(Picture& picture)
      : surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.data()),
                                                    CAIRO_FORMAT_ARGB32, picture.width(), picture.height(),
                                                    picture.width() * 4)),
        cr(cairo_create(surface)) {}
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-6))); }

// Everything on the screen, drawn in window points onto the context: the glass, the windows, the
// toast and the alerts.
void paintWindows(cairo_t* cr, painting::Paint& paint, const CurrentScreen& current) {
  const Rect screen = Screen::mainScreen().bounds();
  cairo_set_source_rgb(cr, 0, 0, 0);  // the glass where no window shows
  cairo_paint(cr);
  paint.shownTabBar = current.tabs ? current.tabs->tabBar().get() : nullptr;
  for (const auto& window : Window::windows()) {
    if (!window->superview()) painting::paintTree(paint, *window);
  }
  if (auto toast = Toast::current()) painting::paintToast(paint, *toast, screen);
  for (const auto& alert : AlertStack::shown()) painting::paintAlert(paint, *alert, screen);
}

using ShownViews = std::vector<painting::Paint::Shown>;

// What lies over a placeholder's name in a drawing, as the drawing itself found it; none when
// nothing does.
std::optional<ShownViews> overNames(painting::Paint& paint) {
  if (!paint.nameUnderOthers()) return std::nullopt;
  return std::move(paint.shown);
}

// The picture drawn by `draw`, drawn again when `over` finds from the first drawing that what
// lies over a placeholder's name: the second drawing knows where that is, and leaves the name out.
template <class Draw, class Over>
Picture drawnKeepingNamesUncovered(int width, int height, Draw draw, Over over) {
  Picture picture(width, height);
  std::optional<ShownViews> shown;
  {
    Surface s(picture);
    painting::Paint paint = draw(s.cr, nullptr);
    shown = over(paint);
  }
  if (!shown) return picture;
  Picture uncovered(width, height);
  {
    Surface s(uncovered);
    draw(s.cr, &*shown);
  }
  return uncovered;
}

}  // namespace

Picture painting::paintRegion(const Rect& region, double scale, const View* textOf, std::optional<Color> textColour) {
  if (scale <= 0) scale = 1;
  Window::layoutAndDisplayAll();
  const auto current = CurrentScreen::capture();
  const int width = pixels(region.width(), scale);
  const int height = pixels(region.height(), scale);
  std::optional<painting::Painter> painter;
  // The screen in the region's device pixels; only what falls in the region is drawn when
  // `clipped` (the rest of the tree is walked, not painted).
  auto draw = [&](cairo_t* cr, const ShownViews* over, bool clipped) {
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -region.minX(), -region.minY());
    if (clipped) {
      cairo_rectangle(cr, region.minX(), region.minY(), region.width(), region.height());
      cairo_clip(cr);
    }
    painter.emplace(cr, scale);
    painting::Paint paint{.painter = *painter, .over = over, .textOf = textOf, .textColour = textColour};
    paintWindows(cr, paint, current);
    return paint;
  };
  return drawnKeepingNamesUncovered(
      width, height, [&](cairo_t* cr, const ShownViews* over) { return draw(cr, over, true); },
      [&](painting::Paint& paint) -> std::optional<ShownViews> {
        const std::vector<painting::Painter::NamedPlaceholder> named = painter->namedPlaceholders();
        const bool allInRegion = std::all_of(named.begin(), named.end(), [&](const auto& name) {
          const Rect& d = name.device;
          return d.minX() >= 0 && d.minY() >= 0 && d.maxX() <= width && d.maxY() <= height;
        });
        if (allInRegion) return overNames(paint);
        // A name that runs out of the region may lie under what is drawn outside it: the whole
        // screen, recorded rather than drawn, says what lies where.
        cairo_rectangle_t screen{-region.minX() * scale, -region.minY() * scale,
                                 Screen::mainScreen().bounds().width() * scale, Screen::mainScreen().bounds().height() * scale};
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &screen);
        cairo_t* cr = cairo_create(recording);
        painting::Paint whole = draw(cr, nullptr, false);
        cairo_destroy(cr);
        cairo_surface_destroy(recording);
        if (!painting::Paint::namesUnder(named, whole.shown)) return std::nullopt;
        return std::move(whole.shown);
      });
}

Picture painting::paintScreenShowing(double scale, std::vector<Paint::Shown>& shown) {
  std::optional<ShownViews> drawn;
  Picture picture = [&] {
    Window::layoutAndDisplayAll();
    const auto current = CurrentScreen::capture();
    const Rect screen = Screen::mainScreen().bounds();
    std::optional<painting::Painter> painter;
    return drawnKeepingNamesUncovered(
        pixels(screen.width(), scale), pixels(screen.height(), scale),
        [&](cairo_t* cr, const ShownViews* over) {
          cairo_scale(cr, scale, scale);
          painter.emplace(cr, scale);
          painting::Paint paint{.painter = *painter, .over = over};
          paintWindows(cr, paint, current);
          drawn = paint.shown;
          return paint;
        },
        overNames);
  }();
  shown = drawn ? std::move(*drawn) : ShownViews{};
  return picture;
}

Picture ScreenPainter::paintScreen(const PaintOptions& options) {
  const double scale = options.scale > 0 ? options.scale : 1;
  Window::layoutAndDisplayAll();
  const auto current = CurrentScreen::capture();
  // Names go only on what `show` lists and a finger reaches: what a command can reach by them.
  painting::Listing listing;
  if (options.names) {
    listing.views = Renderer::listedViews();
    for (const auto& over : current.overViews)
      if (over->isVisibleOnScreen() && over->isUserInteractionEnabled()) listing.covers.push_back(over);
  }
  const Rect screen = Screen::mainScreen().bounds();
  std::optional<painting::Painter> painter;
  return drawnKeepingNamesUncovered(
      pixels(screen.width(), scale), pixels(screen.height(), scale),
      [&](cairo_t* cr, const ShownViews* over) {
        cairo_scale(cr, scale, scale);
        painter.emplace(cr, scale);
        painting::Paint paint{.painter = *painter, .collectNames = options.names, .over = over};
        paintWindows(cr, paint, current);
        if (options.names) painting::paintNames(paint, scale, listing);
        return paint;
      },
      overNames);
}

Picture ScreenPainter::paintView(View& view, double scale) {
  if (scale <= 0) scale = 1;
  view.layoutIfNeeded();
  view.displayIfNeeded();
  const Rect b = view.bounds();
  std::optional<painting::Painter> painter;
  return drawnKeepingNamesUncovered(pixels(b.width(), scale), pixels(b.height(), scale),
                                    [&](cairo_t* cr, const ShownViews* over) {
                                      cairo_scale(cr, scale, scale);
                                      painter.emplace(cr, scale);
                                      painting::Paint paint{.painter = *painter, .over = over};
                                      painting::paintTreeAt(paint, view, {0, 0, b.width(), b.height()});
                                      return paint;
                                    },
                                    overNames);
}

}  // namespace ui
