#include "platform/render/ViewPainting.h"

#include "platform/render/DrawingLibraries.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/AlertStack.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Stacking.h"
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

Color Paint::inked(const View& view, const Color& colour) const {
  return &view == textOf ? textColour.value_or(Color::clearColor()) : colour;
}

void Paint::ownText(const View* owner, std::string what, const std::string& text, const Font& font, const Rect& rect,
                    const std::function<void(Painter&)>& draw) {
  const std::size_t order = drawn++;
  if (ownTexts && !text.empty()) {
    const Rect device = painter.shownOnDevice(rect);
    if (!device.isEmpty())
      ownTexts->push_back({std::move(what), text, font, owner, order, device, painter.placement(), draw});
  }
  draw(painter);
}

void Paint::placeCaret(const View& field, const Rect& rect) {
  if (!places) return;
  if (auto owned = std::const_pointer_cast<View>(field.weak_from_this().lock()))
    places->carets.push_back({std::move(owned), painter.toDevice(rect), bar, painter.placement()});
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

// A recorded rectangle as the platform's drawing takes it: a negative width or height reaches
// to the left of or above its origin.
Rect standardized(const Rect& r) { return {r.minX(), r.minY(), std::abs(r.width()), std::abs(r.height())}; }

// The drawing steps a view that draws itself recorded, in its bounds' coordinates.
void replay(Painter& p, const GraphicsContext& context) {
  for (const auto& op : context.ops()) {
    const Color color = op.color.value_or(Color::blackColor());
    // A line keeps the direction it was drawn in (its size may be negative); the shapes take
    // their rectangle whichever way round it was given.
    const Rect r = op.kind == "line" ? op.rect : standardized(op.rect);
    if (op.kind == "fillRect") {
      p.fillRect(r, color);
    } else if (op.kind == "strokeRect") {
      p.strokeRect(r, color, op.lineWidth);
    } else if (op.kind == "fillEllipse") {
      p.fillEllipse(r, color);
    } else if (op.kind == "strokeEllipse") {
      p.strokeEllipse(r, color, op.lineWidth);
    } else if (op.kind == "line") {
      const Point from = r.origin;
      p.line(from, {from.x + r.width(), from.y + r.height()}, color, op.lineWidth, op.roundCaps);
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
  if (paint.places) {
    // Its content is drawn in its bounds, which a place narrower than its frame (a bar's title
    // view) does not narrow.
    const Rect drawn{0, 0, std::max(local.width(), shown.bounds.width()), std::max(local.height(), shown.bounds.height())};
    if (auto owned = view.weak_from_this().lock())
      paint.places->views.push_back({std::move(owned), p.toDevice(drawn), outerBar, p.placement()});
  }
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
  if (!onDevice.isEmpty() && showsSomething(view)) paint.shown.push_back({order, onDevice, &view, laysOver(view, shown.alpha)});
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

// A drawing recorded rather than drawn, within `extents` (device pixels): it costs what is drawn,
// not the pixels it covers, and says what lies where as a drawing onto pixels of that extent would.
struct Recording {
  explicit Recording(const cairo_rectangle_t& extents)
      : surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents)), cr(cairo_create(surface)) {}
  ~Recording() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
};

// Everything on the screen, drawn in window points onto the context: the glass, then what lies on
// it bottom to top (Stacking): the windows, the keyboard where it is up, the toast, the alerts, and
// the windows laid over the alerts (a lock) with the alerts their screens raised.
void paintWindows(cairo_t* cr, painting::Paint& paint, const CurrentScreen& current) {
  const Rect screen = Screen::mainScreen().bounds();
  cairo_set_source_rgb(cr, 0, 0, 0);  // the glass where no window shows
  cairo_paint(cr);
  paint.shownTabBar = current.tabs ? current.tabs->tabBar().get() : nullptr;
  for (const auto& item : Stacking::items()) {
    switch (item.kind) {
      case Stacking::Item::Kind::Window: painting::paintTree(paint, *item.window); break;
      case Stacking::Item::Kind::Keyboard: painting::paintKeyboard(paint); break;
      case Stacking::Item::Kind::Notices:
        if (auto toast = Toast::current()) painting::paintToast(paint, *toast, screen);
        break;
      case Stacking::Item::Kind::Alert: painting::paintAlert(paint, *item.alert, screen); break;
    }
  }
}

using ShownViews = std::vector<painting::Paint::Shown>;

// What lies over a placeholder's name in a drawing, as the drawing itself found it; none when
// nothing does.
std::optional<ShownViews> overNames(painting::Paint& paint) {
  if (!paint.nameUnderOthers()) return std::nullopt;
  return std::move(paint.shown);
}

// A picture `width` by `height` drawn by `draw`, drawn again afresh when `over` finds from the
// first drawing what lies over a placeholder's name: the second drawing knows where that is, and
// leaves the name out.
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
  picture = Picture(width, height);
  {
    Surface s(picture);
    draw(s.cr, &*shown);
  }
  return picture;
}

}  // namespace

int painting::pixels(double points, double scale) {
  return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-6)));
}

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
        Recording recording({-region.minX() * scale, -region.minY() * scale,
                             Screen::mainScreen().bounds().width() * scale, Screen::mainScreen().bounds().height() * scale});
        painting::Paint whole = draw(recording.cr, nullptr, false);
        if (!painting::Paint::namesUnder(named, whole.shown)) return std::nullopt;
        return std::move(whole.shown);
      });
}

namespace {

// The whole screen as shown: `begin` sets up each painting of it, `end` follows it.
Picture paintWholeScreen(double scale, const std::function<painting::Paint(painting::Painter&, const ShownViews*)>& begin,
                         const std::function<void(painting::Paint&)>& end) {
  if (scale <= 0) scale = 1;
  Window::layoutAndDisplayAll();
  const auto current = CurrentScreen::capture();
  const Rect screen = Screen::mainScreen().bounds();
  std::optional<painting::Painter> painter;
  return drawnKeepingNamesUncovered(
      painting::pixels(screen.width(), scale), painting::pixels(screen.height(), scale),
      [&](cairo_t* cr, const ShownViews* over) {
        cairo_scale(cr, scale, scale);
        painter.emplace(cr, scale);
        painting::Paint paint = begin(*painter, over);
        paintWindows(cr, paint, current);
        end(paint);
        return paint;
      },
      overNames);
}

}  // namespace

Picture painting::paintScreenShowing(double scale, std::vector<Paint::Shown>& shown, std::vector<Paint::OwnText>* ownTexts,
                                     Paint::Places* places) {
  std::optional<ShownViews> drawn;
  Picture picture = paintWholeScreen(
      scale,
      [&](Painter& painter, const ShownViews* over) {
        // The texts and places of the last drawing, which is the picture's.
        if (ownTexts) ownTexts->clear();
        if (places) *places = {};
        return Paint{.painter = painter, .over = over, .ownTexts = ownTexts, .places = places};
      },
      [&](Paint& paint) { drawn = paint.shown; });
  shown = drawn ? std::move(*drawn) : ShownViews{};
  return picture;
}

painting::Paint::Places painting::placesOnScreen(double scale) {
  Paint::Places places;
  paintWholeScreen(
      scale,
      [&](Painter& painter, const ShownViews* over) {
        places = {};  // those of the last drawing
        return Paint{.painter = painter, .over = over, .places = &places};
      },
      [](Paint&) {});
  return places;
}

Picture painting::paintScreen(double scale, const std::function<void(Paint&)>& over) {
  return paintWholeScreen(
      scale,
      [&](Painter& painter, const ShownViews* shown) {
        return Paint{.painter = painter, .collectNames = static_cast<bool>(over), .over = shown};
      },
      [&](Paint& paint) {
        if (over) over(paint);
      });
}

Picture painting::paintViewOnto(Picture picture, double scale, View& view, Point origin) {
  if (scale <= 0) scale = 1;
  view.layoutIfNeeded();
  view.displayIfNeeded();
  const Rect b = view.bounds();
  std::optional<painting::Painter> painter;
  const auto draw = [&](cairo_t* cr, const ShownViews* over) {
    cairo_scale(cr, scale, scale);
    painter.emplace(cr, scale);
    painting::Paint paint{.painter = *painter, .over = over};
    painting::paintTreeAt(paint, view, {origin.x, origin.y, b.width(), b.height()});
    return paint;
  };
  // What lies over a placeholder's name comes from a recording of the drawing, so that the picture
  // is drawn once, in place, rather than kept whole to be drawn again: a picture views are drawn
  // into one by one (a list's rows under each other) would otherwise cost a copy of all it holds
  // for each of them.
  std::optional<ShownViews> over;
  {
    Recording recording({0, 0, static_cast<double>(picture.width()), static_cast<double>(picture.height())});
    painting::Paint paint = draw(recording.cr, nullptr);
    over = overNames(paint);
  }
  {
    Surface s(picture);
    draw(s.cr, over ? &*over : nullptr);
  }
  return picture;
}

}  // namespace ui
