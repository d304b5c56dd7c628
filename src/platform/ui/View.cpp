#include "platform/ui/View.h"

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Under this alpha a view does not show.
constexpr double kShownAlpha = 0.01;

}  // namespace

// ---- Touch and Responder ----

Point Touch::locationInView(const View* target) const {
  if (!target) return locationInWindow;
  // From window coordinates into the view's own.
  Point origin = target->convertPoint({0, 0}, nullptr);
  return {locationInWindow.x - origin.x, locationInWindow.y - origin.y};
}

void Responder::touchesBegan(const std::vector<Touch>& touches) {
  if (auto* next = nextResponder()) next->touchesBegan(touches);
}
void Responder::touchesMoved(const std::vector<Touch>& touches) {
  if (auto* next = nextResponder()) next->touchesMoved(touches);
}
void Responder::touchesEnded(const std::vector<Touch>& touches) {
  if (auto* next = nextResponder()) next->touchesEnded(touches);
}
void Responder::touchesCancelled(const std::vector<Touch>& touches) {
  if (auto* next = nextResponder()) next->touchesCancelled(touches);
}

// ---- names and descriptions ----

std::string classNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Drop template arguments, then namespaces.
  if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

namespace {

// Whether a character, printed as it is, would act on the terminal rather than show: the C0 and
// C1 controls and DEL (ring, move, retitle, break the line), and the bidirectional controls and
// the line and paragraph separators, with which a text from outside (a seller's title) would
// reorder what follows it on the line.
bool actsOnTerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Every such character as its escape, as JSON writes it (\n \r \t \b \f, the others as \uXXXX),
// and a byte of 0x80 to 0x9F that stands alone (in no whole UTF-8 sequence) as the C1 control it is
// to a terminal of 8-bit characters, so that no text from outside (a server's title, release
// notes) rings, moves, retitles or reorders the terminal a line is printed on, and a line stays
// one line; within quotes the quote and the backslash too.
std::string escapedForLine(const std::string& text, bool quotes) {
  static const char* const kHex = "0123456789abcdef";
  const auto escaped = [](char32_t code) {
    return std::string("\\u") + kHex[(code >> 12) & 0xF] + kHex[(code >> 8) & 0xF] + kHex[(code >> 4) & 0xF] +
           kHex[code & 0xF];
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const auto byte = static_cast<unsigned char>(text[at]);
    const char32_t c = platform::text::nextCodePoint(text, i);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '"': out += quotes ? "\\\"" : "\""; continue;
      case '\\': out += quotes ? "\\\\" : "\\"; continue;
      default: break;
    }
    if (i - at == 1 && byte >= 0x80) {
      // A byte in no whole sequence: kept as it came, but for one that is a C1 control.
      if (byte <= 0x9F) out += escaped(byte);
      else out += static_cast<char>(byte);
    } else if (actsOnTerminal(c)) {
      out += escaped(c);
    } else {
      out.append(text, at, i - at);
    }
  }
  return out;
}

}  // namespace

std::string quoted(const std::string& text) { return "\"" + escapedForLine(text, true) + "\""; }

std::string oneLine(const std::string& text) { return escapedForLine(text, false); }

// ---- layout scheduling ----

namespace {

// One layout and display pass per loop turn, however many views ask for it.
struct PassScheduler {
  bool scheduled = false;
};

void schedulePass() {
  auto scheduler = platform::sharedInstance<PassScheduler>();
  if (scheduler->scheduled) return;
  scheduler->scheduled = true;
  platform::RunLoop::main().post([weak = std::weak_ptr<PassScheduler>(scheduler)] {
    if (auto s = weak.lock()) s->scheduled = false;
    Window::layoutAndDisplayAll();
  });
}

}  // namespace

// ---- View ----

View::View(const Rect& frame) { setFrame(frame); }

View::~View() = default;

Rect View::frame() const {
  return {center_.x - bounds_.size.width / 2, center_.y - bounds_.size.height / 2, bounds_.size.width,
          bounds_.size.height};
}

void View::setFrame(const Rect& frame) {
  Rect f{frame.minX(), frame.minY(), frame.maxX() - frame.minX(), frame.maxY() - frame.minY()};
  const Size old = bounds_.size;
  const bool resized = f.size != old;
  if (Animations::capturing()) {
    const Point centre = f.center();
    if (centre != center_)
      Animations::noteChange(*this, PropertyFlight::Property::Center, {center_.x - centre.x, center_.y - centre.y});
    if (resized)
      Animations::noteChange(*this, PropertyFlight::Property::Bounds,
                             {0, 0, old.width - f.size.width, old.height - f.size.height});
  }
  const bool moved = resized || f.center() != center_;
  bounds_.size = f.size;
  center_ = f.center();
  if (resized) {
    resizeSubviews(old);
    setNeedsLayout();
    if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  }
  // A picture let go may have come on the screen with it.
  if (moved) RemoteImages::viewsMoved();
}

void View::setBounds(const Rect& bounds) {
  const Size old = bounds_.size;
  const bool resized = bounds.size != old;
  if (Animations::capturing() && bounds != bounds_)
    Animations::noteChange(*this, PropertyFlight::Property::Bounds,
                           {bounds_.origin.x - bounds.origin.x, bounds_.origin.y - bounds.origin.y,
                            old.width - bounds.size.width, old.height - bounds.size.height});
  const bool moved = bounds != bounds_;
  bounds_ = bounds;
  if (resized) {
    resizeSubviews(old);
    setNeedsLayout();
  }
  if (moved) RemoteImages::viewsMoved();
}

namespace {

// One axis of an autoresized view: the flexible ones of its leading margin, its length and its
// trailing margin share the change of the superview's length in proportion to their lengths
// (equally when those are all nought).
void followSuperview(double& origin, double& length, double oldSpan, double change, bool leading, bool flexible,
                     bool trailing) {
  const int parts = int{leading} + int{flexible} + int{trailing};
  if (parts == 0 || change == 0) return;
  const double lead = std::max(0.0, origin);
  const double own = std::max(0.0, length);
  const double trail = std::max(0.0, oldSpan - origin - length);
  const double total = (leading ? lead : 0) + (flexible ? own : 0) + (trailing ? trail : 0);
  auto share = [&](bool flexiblePart, double partLength) {
    if (!flexiblePart) return 0.0;
    return total > 0 ? change * partLength / total : change / parts;
  };
  origin += share(leading, lead);
  length = std::max(0.0, length + share(flexible, own));
}

}  // namespace

void View::resizeSubviews(Size oldSize) {
  if (!autoresizesSubviews_) return;
  const Size size = bounds_.size;
  auto children = subviews_;
  for (const auto& child : children) {
    const unsigned mask = child->autoresizingMask_;
    if (mask == Autoresizing::None) continue;
    Rect f = child->frame();
    followSuperview(f.origin.x, f.size.width, oldSize.width, size.width - oldSize.width,
                    mask & Autoresizing::FlexibleLeftMargin, mask & Autoresizing::FlexibleWidth,
                    mask & Autoresizing::FlexibleRightMargin);
    followSuperview(f.origin.y, f.size.height, oldSize.height, size.height - oldSize.height,
                    mask & Autoresizing::FlexibleTopMargin, mask & Autoresizing::FlexibleHeight,
                    mask & Autoresizing::FlexibleBottomMargin);
    child->setFrame(f);
  }
}

void View::setCenter(Point center) {
  if (Animations::capturing() && center != center_)
    Animations::noteChange(*this, PropertyFlight::Property::Center, {center_.x - center.x, center_.y - center.y});
  const bool moved = center != center_;
  center_ = center;
  if (moved) RemoteImages::viewsMoved();
}

void View::setAlpha(double alpha) {
  if (Animations::capturing() && alpha != alpha_)
    Animations::noteChange(*this, PropertyFlight::Property::Alpha, {alpha_ - alpha});
  const bool appears = alpha_ < kShownAlpha && alpha >= kShownAlpha;
  alpha_ = alpha;
  if (appears) RemoteImages::viewsMoved();
}

void View::setTransform(const AffineTransform& transform) {
  if (Animations::capturing() && transform != transform_) {
    const AffineTransform& t = transform_;
    Animations::noteChange(*this, PropertyFlight::Property::Transform,
                           {t.a - transform.a, t.b - transform.b, t.c - transform.c, t.d - transform.d,
                            t.tx - transform.tx, t.ty - transform.ty});
  }
  const bool moved = transform != transform_;
  transform_ = transform;
  if (moved) RemoteImages::viewsMoved();
}

void View::setBackgroundColor(std::optional<Color> color) {
  // Only from one colour to another: none is no colour to start or end at.
  if (Animations::capturing() && color && backgroundColor_ && *color != *backgroundColor_) {
    const Color& c = *backgroundColor_;
    Animations::noteChange(*this, PropertyFlight::Property::BackgroundColor,
                           {c.red - color->red, c.green - color->green, c.blue - color->blue, c.alpha - color->alpha});
  }
  backgroundColor_ = color;
}

Point View::convertPoint(Point point, const View* toView) const {
  // Up to window (root) coordinates.
  Point p = point;
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    Rect f = v->frame();
    p = {p.x - v->bounds_.origin.x + f.origin.x, p.y - v->bounds_.origin.y + f.origin.y};
    if (dynamic_cast<const Window*>(v)) break;
  }
  if (!toView) return p;
  Point origin = toView->convertPoint({0, 0}, nullptr);
  return {p.x - origin.x, p.y - origin.y};
}

Rect View::convertRect(const Rect& rect, const View* toView) const {
  return {convertPoint(rect.origin, toView), rect.size};
}

Window* View::windowRaw() const {
  const View* v = this;
  while (v) {
    if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
    auto parent = v->superview_.lock();
    v = parent.get();
  }
  return nullptr;
}

std::shared_ptr<Window> View::window() const {
  Window* w = windowRaw();
  return w ? std::static_pointer_cast<Window>(w->weak_from_this().lock()) : nullptr;
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  auto keep = view;  // removing it from its old superview may drop the last other owner
  Window* oldWindow = view->windowRaw();
  auto oldSuper = view->superview_.lock();
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  // One of its own, added while this view was being made (so without a link back yet), counts
  // too: it must not be put in a second time.
  if (oldSuper.get() == this || (!oldSuper && it != subviews_.end())) {
    // Moving within this view: only the order changes.
    if (!oldSuper) view->superview_ = weak_from_this();
    std::size_t from = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    return;
  }
  view->willMoveToSuperview(this);
  if (oldSuper) {
    oldSuper->willRemoveSubview(view.get());
    auto& list = oldSuper->subviews_;
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
  }
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
  view->superview_ = weak_from_this();
  // Subviews added while `view` was being made, before anything owned it (a cell's constructor
  // adding its labels), could not point back to it then; they can now. Without it they would
  // count as views of their own: placed at the window's corner, shown under a hidden cell.
  std::function<void(const std::shared_ptr<View>&)> adopt = [&adopt](const std::shared_ptr<View>& parent) {
    for (const auto& child : parent->subviews_) {
      if (!child->superview_.expired()) continue;
      child->superview_ = parent;
      adopt(child);
      // What waits inside it could not mark the chain above it either.
      parent->layoutBelow_ = parent->layoutBelow_ || child->layoutBelow_;
      parent->displayBelow_ = parent->displayBelow_ || child->displayBelow_;
    }
  };
  adopt(view);
  Window* newWindow = windowRaw();
  if (oldWindow != newWindow) view->moveToWindow(oldWindow, newWindow);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  // A bar inside it may have shown the field being edited, which it does not hold; a field that
  // waits for a window may have come into one; a picture let go may have come on the screen.
  if (oldWindow != newWindow) Keyboard::settle();
  if (newWindow && oldWindow != newWindow) RemoteImages::viewsMoved();
  view->setNeedsLayout();
  view->setNeedsDisplay();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  attach(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
  auto parent = superview_.lock();
  if (!parent) return;
  parent->detach(this);
}

void View::detach(View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;  // alive until its hooks have run
  Window* oldWindow = keep->windowRaw();
  willRemoveSubview(view);
  keep->willMoveToSuperview(nullptr);
  std::erase(subviews_, keep);
  keep->superview_.reset();
  if (oldWindow) {
    keep->moveToWindow(oldWindow, nullptr);
    // A bar inside it may have shown the field being edited, which it does not hold.
    Keyboard::settle();
  }
  keep->didMoveToSuperview();
}

void View::moveToWindow(Window* oldWindow, Window* newWindow) {
  willMoveToWindow(newWindow);
  if (!newWindow && isFirstResponder()) forceResignFirstResponder();
  // Copy: hooks may change the tree.
  auto children = subviews_;
  for (auto& child : children) child->moveToWindow(oldWindow, newWindow);
  didMoveToWindow();
  if (auto controller = viewController_.lock()) controller->rootViewMovedToWindow(newWindow != nullptr);
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
}

bool View::isDescendantOfView(const View* view) const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

const View& View::outermost() const {
  const View* root = this;
  while (auto above = root->superview_.lock()) root = above.get();
  return *root;
}

std::shared_ptr<View> View::viewWithTag(long tag) {
  if (tag_ == tag) return weak_from_this().lock();
  for (auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

std::shared_ptr<View> View::find(const std::string& name) {
  if (name.empty()) return nullptr;
  if (name_ == name) return weak_from_this().lock();
  for (auto& child : subviews_) {
    if (auto found = child->find(name)) return found;
  }
  return nullptr;
}

void View::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (hidden && isFirstResponder()) forceResignFirstResponder();
  hiddenDidChange();
  if (!hidden) RemoteImages::viewsMoved();
}

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v->tintColor_) return *v->tintColor_;
  }
  return Color::rgba(0, 122 / 255.0, 1.0);
}

bool View::isVisibleOnScreen() const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v->hidden_ || v->alpha_ < kShownAlpha) return false;
  }
  return true;
}

bool View::canReceiveTouches(std::string* why) const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    std::string who = v == this ? "it" : "its superview " + v->className();
    if (v->hidden_ || v->alpha_ < 0.01) {
      if (why) *why = who + " is hidden";
      return false;
    }
    if (!v->userInteractionEnabled_) {
      if (why) *why = who + " takes no touches";
      return false;
    }
  }
  return true;
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  for (View* v = this; v; v = v->superview_.lock().get()) v->layoutBelow_ = true;
  schedulePass();
}

void View::layoutIfNeeded() {
  // Lay out from the outermost view that waits, as the platform does.
  layoutTree();
}

void View::layoutTree() {
  // A branch where nothing waits is passed over: a page turning in a banner lays out that banner,
  // not every screen of every window.
  if (!layoutBelow_) return;
  layoutBelow_ = false;
  auto keep = weak_from_this().lock();
  if (needsLayout_) {
    needsLayout_ = false;
    auto controller = viewController_.lock();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) {
      controller->layoutChildViews();
      controller->viewDidLayoutSubviews();
    }
  }
  auto children = subviews_;
  for (auto& child : children) child->layoutTree();
}

void View::sizeToFit() {
  Size s = sizeThatFits(bounds_.size);
  Rect f = frame();
  setFrame({f.origin, s});
}

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  for (View* v = this; v; v = v->superview_.lock().get()) v->displayBelow_ = true;
  schedulePass();
}

void View::displayIfNeeded() { displayTree(); }

void View::displayTree() {
  if (!displayBelow_) return;
  displayBelow_ = false;
  if (needsDisplay_) {
    needsDisplay_ = false;
    drawing_.clear();
    drawRect(bounds_, drawing_);
  }
  auto children = subviews_;
  for (auto& child : children) child->displayTree();
}

Responder* View::nextResponder() const {
  if (auto controller = viewController_.lock()) return controller.get();
  return superview_.lock().get();
}

bool View::isFirstResponder() const { return Keyboard::firstResponder().get() == this; }

void View::forceResignFirstResponder() {
  Keyboard::clearFirstResponder(this);
  Keyboard::hide();
}

bool View::endEditing(bool force) {
  auto responder = Keyboard::firstResponder();
  // A window ends the editing of every view it shows, the fields a navigation bar shows without
  // holding them (a search field as the bar's title view) included.
  const bool within = responder && (responder->isDescendantOfView(this) ||
                                    (dynamic_cast<const Window*>(this) && Window::holding(*responder).get() == this));
  if (!within) return true;
  if (responder->resignFirstResponder()) return true;
  if (!force) return false;
  responder->forceResignFirstResponder();
  return true;
}

namespace {

// The view that takes a touch aimed at `view`: a view that takes no touches lets them through
// to the view beneath, as hit-testing does, so the nearest superview that takes them gets it.
View* touchTarget(View& view, std::string* error) {
  const std::string who = view.name().empty() ? view.className() : view.name();
  if (!view.isVisibleOnScreen()) {
    if (error) *error = who + " is not shown";
    return nullptr;
  }
  // A view that blocks touches lying over it (a later sibling of it or of a superview) takes the
  // touch instead.
  for (View* at = &view; at; at = at->superview().get()) {
    auto parent = at->superview();
    if (!parent) break;
    bool above = false;
    for (const auto& sibling : parent->subviews()) {
      if (sibling.get() == at) {
        above = true;
        continue;
      }
      if (above && sibling->blocksTouchesBeneath() && sibling->isVisibleOnScreen() && sibling->isUserInteractionEnabled()) {
        if (error) *error = who + " is covered by " + (sibling->name().empty() ? sibling->className() : sibling->name());
        return nullptr;
      }
    }
  }
  View* target = &view;
  std::string why;
  while (target && !target->canReceiveTouches(&why)) {
    if (target->isUserInteractionEnabled()) {
      if (error) *error = who + " cannot be touched: " + why;
      return nullptr;
    }
    target = target->superview().get();
  }
  if (!target && error) *error = who + " takes no touches";
  return target;
}

}  // namespace

bool View::tap(std::string* error) {
  auto keep = weak_from_this().lock();
  View* target = touchTarget(*this, error);
  if (!target) return false;
  Point centre{bounds_.origin.x + bounds_.size.width / 2, bounds_.origin.y + bounds_.size.height / 2};
  return TouchDriver::tap(*target, convertPoint(centre, nullptr), error);
}

bool View::tapAt(Point point, std::string* error) {
  auto keep = weak_from_this().lock();
  View* target = touchTarget(*this, error);
  if (!target) return false;
  // A point off the view's centre lands on whatever subview lies there.
  std::shared_ptr<View> hit;
  if (target == this) hit = hitTest(point);
  if (hit) target = hit.get();
  return TouchDriver::tap(*target, convertPoint(point, nullptr), error);
}

bool View::longPress(std::string* error) { return longPress(PressHold{}, std::nullopt, error); }

bool View::longPress(const PressHold& hold, std::optional<Point> point, std::string* error) {
  auto keep = weak_from_this().lock();
  View* target = touchTarget(*this, error);
  if (!target) return false;
  if (point && target == this) {
    if (auto hit = hitTest(*point)) target = hit.get();
  }
  const Point at = point.value_or(Point{bounds_.origin.x + bounds_.size.width / 2, bounds_.origin.y + bounds_.size.height / 2});
  return TouchDriver::longPress(*target, convertPoint(at, nullptr), hold, error);
}

bool View::drag(Point translation, std::optional<Point> velocity, std::optional<Point> start, std::string* error) {
  auto keep = weak_from_this().lock();
  View* target = touchTarget(*this, error);
  if (!target) return false;
  Point from = start.value_or(Point{bounds_.origin.x + bounds_.size.width / 2, bounds_.origin.y + bounds_.size.height / 2});
  if (start && target == this) {
    if (auto hit = hitTest(*start)) target = hit.get();
  }
  Point speed = velocity.value_or(Point{translation.x / 0.25, translation.y / 0.25});
  return TouchDriver::drag(*target, convertPoint(from, nullptr), translation, speed, error);
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
  if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !pointInside(point)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    const auto& child = *it;
    Rect f = child->frame();
    Point inChild{point.x - f.origin.x + child->bounds_.origin.x, point.y - f.origin.y + child->bounds_.origin.y};
    if (auto hit = child->hitTest(inChild)) return hit;
  }
  return weak_from_this().lock();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  recognizers_.push_back(recognizer);
  recognizer->view_ = weak_from_this();
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_.reset();
  recognizers_.erase(it);
}

void View::describe(ViewDescription& d) const {
  d.kind = className();
  if (tag_ != 0) d.details.push_back("tag=" + std::to_string(tag_));
}

std::string View::className() const { return classNameOf(typeid(*this)); }

std::string View::description() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(this));
  return "<" + className() + ": " + buf + ">";
}

}  // namespace ui
