#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

// The platform's list of windows: every visible one is kept here, one of them is key.
struct WindowRegistry {
  std::vector<std::shared_ptr<Window>> visible;
  std::weak_ptr<Window> key;
  std::uint64_t shown = 0;
};

std::shared_ptr<WindowRegistry> windowRegistry() { return platform::sharedInstance<WindowRegistry>(); }

}  // namespace

Window::Window(const Rect& frame) : View(frame) { hidden_ = true; }

Window::Window() : Window(Screen::mainScreen().bounds()) {}

Window::~Window() = default;

std::shared_ptr<Window> Window::keyWindow() {
  auto key = windowRegistry()->key.lock();
  return key && !key->isHidden() ? key : nullptr;
}

std::vector<std::shared_ptr<Window>> Window::windows() {
  auto list = windowRegistry()->visible;
  // Nothing lies over the lock: at its level a window set there lies under the cover, and a
  // second cover (a fault, logged as it shows) under the one that was there first.
  const auto placeAtCover = [](const Window& w) {
    if (w.windowLevel_ < kWindowLevelCover || !w.coversTheScreen()) return std::make_pair(0, w.shownOrder_);
    return std::make_pair(1, ~w.shownOrder_);
  };
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    if (a->windowLevel_ != b->windowLevel_) return a->windowLevel_ < b->windowLevel_;
    return placeAtCover(*a) < placeAtCover(*b);
  });
  return list;
}

bool Window::coversTheScreen() const {
  if (superview() || isHidden() || alpha() < 0.01 || !isUserInteractionEnabled()) return false;
  const Rect screen = Screen::mainScreen().bounds();
  const Rect f = frame();
  return f.minX() <= screen.minX() && f.minY() <= screen.minY() && f.maxX() >= screen.maxX() && f.maxY() >= screen.maxY();
}

std::shared_ptr<Window> Window::coverAbove(double level) {
  const auto all = windows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->windowLevel_ <= level) break;
    if ((*it)->coversTheScreen()) return *it;
  }
  return nullptr;
}

std::shared_ptr<Window> Window::makeKeyWindowWithRoot(const std::shared_ptr<ViewController>& root) {
  auto window = std::make_shared<Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  return window;
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

void Window::makeKeyWindow() { windowRegistry()->key = std::static_pointer_cast<Window>(weak_from_this().lock()); }

void Window::resignKeyWindow() {
  auto r = windowRegistry();
  if (r->key.lock().get() == this) r->key.reset();
}

bool Window::isKeyWindow() const { return keyWindow().get() == this; }

void Window::setWindowLevel(double level) {
  // Nothing may lie over the lock: a window asked to is held just under its level, where the lock
  // lies over it even where that window came first.
  if (level > kWindowLevelCover) {
    char text[96];
    std::snprintf(text, sizeof text, "a window asked for level %g, above the cover's (%g)", level, kWindowLevelCover);
    platform::logError(std::string(text) + ": nothing may lie over a lock laid over everything");
    level = kWindowLevelUnderCover;
  }
  windowLevel_ = level;
}

void Window::hiddenDidChange() {
  auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
  auto r = windowRegistry();
  if (!isHidden()) {
    if (windowLevel_ >= kWindowLevelCover && coversTheScreen() &&
        std::ranges::any_of(r->visible, [&](const auto& other) {
          return other != self && other->windowLevel_ >= kWindowLevelCover && other->coversTheScreen();
        })) {
      char text[128];
      std::snprintf(text, sizeof text, "a second window laid over the whole screen at the cover's level (%g)", kWindowLevelCover);
      platform::logError(std::string(text) + ": the one there first stays over it");
    }
    if (std::find(r->visible.begin(), r->visible.end(), self) == r->visible.end()) r->visible.push_back(self);
    shownOrder_ = ++r->shown;
    if (root_ && !root_->isAppearedOrAppearing()) {
      ViewController::AppearanceBatch batch;
      batch.begin(root_, true, false);
      batch.commit();
    }
  } else {
    r->visible.erase(std::remove(r->visible.begin(), r->visible.end(), self), r->visible.end());
    if (r->key.lock() == self) r->key.reset();
    if (root_ && root_->isAppearedOrAppearing()) {
      ViewController::AppearanceBatch batch;
      batch.begin(root_, false, false);
      batch.commit();
    }
  }
  // A window that covers the screen may have come or gone.
  Stacking::coversChanged();
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& root) {
  if (root == root_) return;
  auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
  ViewController::AppearanceBatch batch;
  if (auto old = root_) {
    if (!isHidden() && old->isAppearedOrAppearing()) batch.begin(old, false, false);
    batch.touch(old);
    // The old root and what it presents leave the window.
    for (auto c = old; c; c = c->presented_) {
      if (c->view_) c->view_->removeFromSuperview();
    }
    old->rootOf_.reset();
  }
  root_ = root;
  if (root_) {
    root_->rootOf_ = self;
    auto view = root_->view();
    view->setFrame(bounds());
    insertSubview(view, 0);
    if (!isHidden()) batch.begin(root_, true, false);
  }
  batch.commit();
}

namespace {

// Whether a navigation controller under `controller` (itself, a child, what it presents) has its
// bar in `window` and shows `view` on it as its top item's title view or a bar item's custom view.
bool barInWindowShows(const ViewController& controller, const Window& window, const View& view) {
  if (auto* nav = dynamic_cast<const NavigationController*>(&controller); nav && nav->isViewLoaded()) {
    auto bar = const_cast<NavigationController*>(nav)->navigationBar();
    auto top = nav->topViewController();
    if (top && bar->window().get() == &window) {
      auto item = top->navigationItem();
      if (item->titleView().get() == &view) return true;
      for (const auto* side : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
        for (const auto& barItem : *side)
          if (barItem && barItem->customView().get() == &view) return true;
    }
  }
  for (const auto& child : controller.childViewControllers())
    if (child && barInWindowShows(*child, window, view)) return true;
  // What it presents itself (a child finds its parent's presented screen too).
  if (auto presented = controller.presentedViewController();
      presented && presented->presentingViewController().get() == &controller && barInWindowShows(*presented, window, view))
    return true;
  return false;
}

}  // namespace

std::shared_ptr<Window> Window::holding(const View& view) {
  if (auto own = view.window()) return own;
  // The outermost view around it: a bar shows the views of its items without holding them.
  const View& shown = view.outermost();
  for (const auto& window : windows()) {
    if (window->root_ && barInWindowShows(*window->root_, *window, shown)) return window;
  }
  return nullptr;
}

std::shared_ptr<Window> Window::window() const {
  return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(weak_from_this().lock()));
}

void Window::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "Window";
}

void Window::layoutAndDisplayAll() {
  // Whatever took the field being edited off the screen without telling (a bar given a new title
  // view), or showed a field waiting for a window, the pass finds.
  Keyboard::settle();
  for (auto& w : windows()) {
    w->layoutTree();
    w->displayTree();
  }
}

}  // namespace ui
