#include "platform/ui/CurrentScreen.h"

#include <algorithm>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The screen-level controllers of a window: its root and what is presented over it.
std::vector<std::shared_ptr<ViewController>> presentationChain(const Window& window) {
  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto c = window.rootViewController(); c; c = c->presentedViewController()) {
    if (std::find(chain.begin(), chain.end(), c) != chain.end()) break;
    chain.push_back(c);
  }
  return chain;
}

}  // namespace

std::shared_ptr<Window> CurrentScreen::appWindow() {
  const auto holdsAppScreen = [](const Window& window) {
    return window.rootViewController() && !window.superview() && window.windowLevel() <= kWindowLevelAlert;
  };
  if (auto key = Window::keyWindow(); key && holdsAppScreen(*key)) return key;
  for (const auto& window : Window::windows())
    if (holdsAppScreen(*window)) return window;
  return nullptr;
}

std::shared_ptr<ViewController> CurrentScreen::screenOf(const Window& window) {
  auto chain = presentationChain(window);
  auto c = chain.empty() ? nullptr : chain.back();
  while (c) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) {
      auto top = nav->topViewController();
      if (!top) break;
      c = top;
    } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(c)) {
      auto selected = tabs->selectedViewController();
      if (!selected) break;
      c = selected;
    } else {
      break;
    }
  }
  return c;
}

CurrentScreen CurrentScreen::capture() {
  CurrentScreen cs;
  cs.window = appWindow();
  if (!cs.window) {
    auto all = Window::windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if ((*it)->rootViewController()) {
        cs.window = *it;
        break;
      }
    }
    if (!cs.window && !all.empty()) cs.window = all.back();
  }
  if (!cs.window) return cs;

  auto chain = presentationChain(*cs.window);
  auto c = screenOf(*cs.window);
  cs.controller = c;
  if (c) {
    if (auto nav = c->navigationController(); nav && nav->isViewLoaded() && !nav->isNavigationBarHidden()) {
      cs.navigation = nav;
    }
    if (auto tabs = c->tabBarController(); tabs && tabs->isViewLoaded() && tabs->isTabBarShown()) cs.tabs = tabs;
    if (c->isViewLoaded()) cs.screenViews.push_back(c->view());
    // Views the containers put over their child (an overlay on the navigation controller's view).
    auto child = c;
    for (auto parent = c->parentViewController(); parent; child = parent, parent = parent->parentViewController()) {
      if (!parent->isViewLoaded()) continue;
      auto pv = parent->view();
      for (const auto& sub : pv->subviews()) {
        if (child->isViewLoaded() && sub == child->view()) continue;
        if (std::dynamic_pointer_cast<NavigationBar>(sub) || std::dynamic_pointer_cast<TabBar>(sub)) continue;
        cs.screenViews.push_back(sub);
      }
    }
  }
  // Views put straight onto the windows, where they lie over the current screen: on the app's window
  // those above the place of its top screen (a guide laid before a link's screen was presented lies
  // under that screen), and every one of the windows that lie over the app's window.
  std::vector<std::shared_ptr<View>> screenRoots;
  for (const auto& s : chain) {
    if (s->isViewLoaded()) screenRoots.push_back(s->view());
  }
  const auto isScreenRoot = [&](const std::shared_ptr<View>& v) {
    return std::find(screenRoots.begin(), screenRoots.end(), v) != screenRoots.end();
  };
  const auto holdsScreen = [&](const std::shared_ptr<View>& sub) {
    if (isScreenRoot(sub)) return true;
    if (!std::dynamic_pointer_cast<TransitionContainerView>(sub)) return false;
    return std::ranges::any_of(sub->subviews(), isScreenRoot);
  };
  const auto windows = Window::windows();
  const auto app = std::find(windows.begin(), windows.end(), cs.window);
  for (auto w = app; w != windows.end(); ++w) {
    if ((*w)->superview()) continue;  // a window inside another shows with that one's views
    const auto& subs = (*w)->subviews();
    auto from = subs.begin();
    if (*w == cs.window) {
      for (auto it = subs.begin(); it != subs.end(); ++it)
        if (holdsScreen(*it)) from = it;
    }
    for (auto it = from; it != subs.end(); ++it) {
      const auto& sub = *it;
      if (*w == cs.window && isScreenRoot(sub)) continue;
      if (std::dynamic_pointer_cast<TransitionContainerView>(sub)) {
        // A custom presentation's container: the screen inside shows as the screen, the rest
        // (a dimming view) as views over it.
        for (const auto& inner : sub->subviews())
          if (!isScreenRoot(inner)) cs.overViews.push_back(inner);
        continue;
      }
      cs.overViews.push_back(sub);
    }
  }
  return cs;
}

std::vector<std::shared_ptr<BarButtonItem>> CurrentScreen::barItems() const {
  std::vector<std::shared_ptr<BarButtonItem>> items;
  if (!controller || !navigation) return items;
  auto item = controller->navigationItem();
  for (const auto& i : item->leftBarButtonItems()) items.push_back(i);
  for (const auto& i : item->rightBarButtonItems()) items.push_back(i);
  return items;
}

}  // namespace ui
