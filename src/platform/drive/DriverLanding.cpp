// Where a finger lands: the topmost view at its point that takes touches, over every window.
#include "platform/drive/Driver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/drive/DriverInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/render/TextInk.h"
#include "platform/ui/Control.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/Window.h"

namespace ui {

namespace driver {

namespace {

// The keyboard where it is up, as a finger meets it: it lies over every window of the app and takes
// every touch on it.
class KeyboardCover : public View {
 public:
  KeyboardCover() : View(Keyboard::frame()) { setName("the keyboard"); }
};

bool isKeyboard(const View& view) { return isKind<KeyboardCover>(view); }

// The view a finger at `point` (window coordinates) meets, from the top of what lies on the
// screen (Stacking): an alert, which takes every touch over the dimmed screen; the keyboard where it
// is up; else the topmost view of a window that takes touches (a toast takes none). The bars take
// the touches on them, as on the phone: a screen's content lies below an opaque bar, and under a
// translucent one only where the bar lets it show.
std::shared_ptr<View> viewAt(Point point) {
  const auto items = Stacking::items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    switch (it->kind) {
      case Stacking::Item::Kind::Alert: return it->alert;
      case Stacking::Item::Kind::Keyboard:
        if (Keyboard::frame().contains(point)) return std::make_shared<KeyboardCover>();
        break;
      case Stacking::Item::Kind::Notices: break;
      case Stacking::Item::Kind::Window:
        if (!it->window->isVisibleOnScreen()) break;
        if (auto hit = it->window->hitTest(point)) return hit;
        break;
    }
  }
  return nullptr;
}

// The views from the outermost down to `view`.
std::vector<const View*> lineage(const View& view) {
  std::vector<const View*> chain;
  for (const View* v = &view; v; v = v->superview().get()) chain.insert(chain.begin(), v);
  return chain;
}

bool related(const View& a, const View& b) { return within(&a, &b) || within(&b, &a); }

// Whether a finger put on the view, which takes no touches itself, meets what lies over it there:
// the view shows through it (a label under the clear button laid over it to take its taps), as the
// painting of the screen tells. Where more of it lies hidden than shows (under another screen, a
// panel, a picture), a person does not see it there.
bool showsThroughWhatTakesItsTouches(View& view) {
  if (view.canReceiveTouches()) return false;
  const auto shown = measureShownInk({view.shared_from_this()});
  return !shown.empty() && shown.front().drawnPixels > shown.front().hiddenPixels;
}

// Where a finger touches the view: the centre of what shows of it, else another point of it,
// whichever the topmost view that takes touches there is the view itself, a view in it or one it
// lies in. A view that takes no touches lets them through to what lies beneath it (a label over
// its button, a row's text), and is touched through what lies over it where it shows through that.
struct Landing {
  std::optional<Point> at;           // window coordinates
  std::shared_ptr<View> beneath;     // the view that takes the touch, when not the view's own: beneath it, or over it
  std::shared_ptr<View> over;        // what covers the view where a finger would touch it
  Point overAt{};                    // where (window coordinates)
};

Landing landingOn(View& view, const std::optional<Rect>& part = std::nullopt) {
  Landing landing;
  const auto area = part ? onScreenRect(view, *part) : onScreenRect(view);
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
  std::optional<bool> showsThrough;  // asked once, when something that takes touches lies over it
  for (const auto& f : fractions) {
    const Point point{targetArea->minX() + targetArea->width() * f[0], targetArea->minY() + targetArea->height() * f[1]};
    auto hit = viewAt(point);
    if (!hit) continue;
    if (related(*hit, *target)) {
      landing.at = target == &view ? point : area->center();
      return landing;
    }
    if (liesOver(*hit, *target)) {
      if (target == &view && !isKeyboard(*hit)) {
        if (!showsThrough) showsThrough = showsThroughWhatTakesItsTouches(view);
        if (*showsThrough) {
          landing.at = point;
          landing.beneath = hit;
          return landing;
        }
      }
      if (!landing.over) {
        landing.over = hit;
        landing.overAt = point;
      }
      continue;
    }
    if (target != &view) continue;  // beneath the bar: the bar does not take it, nor its title view
    landing.at = point;
    landing.beneath = hit;
    return landing;
  }
  return landing;
}

}  // namespace

bool liesOver(const View& a, const View& b) {
  if (isKeyboard(a)) return true;
  if (&a.outermost() != &b.outermost()) {
    const auto items = Stacking::items();
    auto rank = [&](const View& root) {
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].window.get() == &root || items[i].alert.get() == &root) return static_cast<long>(i);
      return -1L;
    };
    return rank(a.outermost()) >= rank(b.outermost());
  }
  const auto up = lineage(a);
  const auto down = lineage(b);
  std::size_t i = 0;
  while (i < up.size() && i < down.size() && up[i] == down[i]) ++i;
  if (i == up.size() || i == down.size()) return false;  // one holds the other
  const auto& siblings = up[i - 1]->subviews();
  auto at = [&](const View* v) {
    return std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; }) - siblings.begin();
  };
  return at(up[i]) > at(down[i]);
}

std::string whoIs(const View& view) {
  std::string who = view.name().empty() ? view.className() : view.name();
  for (const View* v = &view; v; v = v->superview().get())
    if (auto owner = v->viewController()) return who + " of " + owner->className();
  return who;
}

std::optional<std::string> unreachable(View& view, const std::string& key, const std::optional<Rect>& part) {
  if (!view.isVisibleOnScreen()) return std::nullopt;  // the view's own call says why
  if (liesOffScreen(view)) return key + " lies off the screen";
  const auto landing = landingOn(view, part);
  if (landing.at || !landing.over) return std::nullopt;
  return underWhat(key, *landing.over);
}

std::string underWhat(const std::string& key, const View& over) {
  return key + " is under " + whoIs(over) + ", which takes the touch a finger there would make";
}

Result fingerTouch(const std::shared_ptr<View>& view, const std::string& key, const Finger& finger) {
  std::string error;
  if (view->isVisibleOnScreen()) {
    if (liesOffScreen(*view)) return Result::failure(key + " lies off the screen");
    const auto landing = landingOn(*view);
    if (!landing.at && landing.over) return Result::failure(underWhat(key, *landing.over));
    if (landing.beneath) {
      if (!finger.beneath(*landing.beneath, *landing.at, &error)) return Result::failure(error);
      return Result::success();
    }
    const Rect bounds = view->bounds();
    const Point centre = view->convertPoint({bounds.midX(), bounds.midY()}, nullptr);
    if (landing.at && (std::abs(landing.at->x - centre.x) > 0.5 || std::abs(landing.at->y - centre.y) > 0.5)) {
      const Point origin = view->convertPoint({0, 0}, nullptr);
      if (!finger.onView(*view, Point{landing.at->x - origin.x, landing.at->y - origin.y}, &error)) return Result::failure(error);
      return Result::success();
    }
  }
  if (!finger.onView(*view, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

Result fingerTap(const std::shared_ptr<View>& view, const std::string& key) {
  return fingerTouch(view, key,
                     {[](View& beneath, Point at, std::string* error) { return TouchDriver::tap(beneath, at, error); },
                      [](View& touched, std::optional<Point> at, std::string* error) {
                        return at ? touched.tapAt(*at, error) : touched.tap(error);
                      }});
}

std::shared_ptr<View> coverOf(View& view) {
  if (!view.isVisibleOnScreen() || liesOffScreen(view)) return nullptr;
  const auto landing = landingOn(view);
  return landing.at ? nullptr : landing.over;
}

Result tapWhereShown(const std::shared_ptr<View>& view, const std::string& key, std::shared_ptr<View>& touched) {
  touched.reset();
  if (view->isVisibleOnScreen() && !liesOffScreen(*view)) {
    auto landing = landingOn(*view);
    // The keyboard types; a touch on it begins no field's editing.
    if (!landing.at && landing.over && isKeyboard(*landing.over)) return Result::failure(underWhat(key, *landing.over));
    if (!landing.at && landing.over) {
      std::string error;
      if (!TouchDriver::tap(*landing.over, landing.overAt, &error)) return Result::failure(error);
      touched = landing.over;
      return Result::success();
    }
  }
  return fingerTap(view, key);
}

View* touchedAt(View& view, Point point, const std::string& key, std::string& error) {
  auto hit = viewAt(point);
  if (!hit) {
    error = key + " takes no touches there";
    return nullptr;
  }
  if (!within(hit.get(), &view) && liesOver(*hit, view) && (isKeyboard(*hit) || !showsThroughWhatTakesItsTouches(view))) {
    error = underWhat(key, *hit);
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

}  // namespace driver

}  // namespace ui
