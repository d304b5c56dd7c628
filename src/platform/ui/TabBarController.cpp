/*
 * Keeps a list of child screens and an index into it, and puts just the selected child's view in
 * its own view, beneath the tab bar. Code and user taps both change the index through select, but
 * only tapTab consults the delegate. Replacing the list or the selection collects the screens'
 * appearance changes in an AppearanceBatch, swaps the views, and commits last. Layout then sizes
 * the selected view according to whether the bar is shown and translucent.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

namespace ui {

TabBarController::TabBarController() = default;

// Made on first use. The link back to the controller is taken here once, so the controller must
// already be held by a shared_ptr: inside its constructor weak_from_this() is empty, and the bar
// would stay without a controller.
std::shared_ptr<TabBar> TabBarController::tabBar() {
  if (!tabBar_) {
    tabBar_ = std::make_shared<TabBar>();
    tabBar_->controller_ = std::static_pointer_cast<TabBarController>(weak_from_this().lock());
  }
  return tabBar_;
}

void TabBarController::loadView() {
  Rect screen = Screen::mainScreen().bounds();
  setView(std::make_shared<View>(screen));
  // The bar goes in before the selected view, so that showSelectedView finds it and can insert the
  // screen below it. On a screen 568 high the bar starts at 568 - 49 = 519.
  auto bar = tabBar();
  bar->setFrame({0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
  view_->addSubview(bar);
  showSelectedView();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  const auto& list = childViewControllers();
  // With no children the index is 0 and the list size is 0, so this gives null instead of reading
  // past the end.
  return selected_ < list.size() ? list[selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  auto selected = selectedViewController();
  if (!selected) return {};
  return {selected};
}

// Does nothing until the view exists; loadView calls it again at its end, so a selection made
// earlier is picked up then. It can be repeated freely: a view already in place is not inserted
// again, only laid out.
void TabBarController::showSelectedView() {
  if (!isViewLoaded()) return;
  auto selected = selectedViewController();
  for (const auto& child : childViewControllers()) {
    // isViewLoaded comes before view_ is used, so tabs never visited stay without a view.
    if (child != selected && child->isViewLoaded() && child->view_->superview() == view_) {
      child->view_->removeFromSuperview();
    }
  }
  if (!selected) return;
  auto v = selected->view();
  if (v->superview() != view_) {
    v->setFrame(view_->bounds());
    if (tabBar_ && tabBar_->superview() == view_) {
      view_->insertSubviewBelow(v, tabBar_.get());
    } else {
      view_->addSubview(v);
    }
  }
  layoutChildViews();
  view_->setNeedsLayout();
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated) {
  std::vector<std::shared_ptr<ViewController>> list;
  for (const auto& c : controllers) {
    // Drops nulls, the controller itself and repeats. Each child therefore has one place in the
    // list, which the lookups by pointer rely on.
    if (c && c.get() != this && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
  const bool shown = isAppearedOrAppearing();
  // The old selection and the old children are copied before anything changes; the comparisons
  // below need both after children_ has been replaced.
  auto oldSelected = selectedViewController();
  const auto old = childViewControllers();

  AppearanceBatch batch;
  for (const auto& c : list) {
    if (std::find(old.begin(), old.end(), c) == old.end()) addChildViewController(c);
  }
  children_ = list;
  // The index is kept where it still fits, not the screen: with tab 1 selected, a reordered list
  // shows whichever screen is now second. If tab 3 was selected and only 2 remain, it falls back
  // to 0.
  if (selected_ >= list.size()) selected_ = 0;
  auto newSelected = selectedViewController();
  if (newSelected != oldSelected) {
    if (shown && oldSelected) batch.begin(oldSelected, false, animated);
    showSelectedView();
    if (shown && newSelected) batch.begin(newSelected, true, animated);
  }
  for (const auto& c : old) {
    if (std::find(list.begin(), list.end(), c) != list.end()) continue;
    // showSelectedView walks children_, which no longer holds the removed screens, so their views
    // have to be taken out here. The parent link is cleared between the willMove and didMove
    // calls, so didMove already sees the screen without a parent.
    if (c->isViewLoaded() && c->view_->superview() == view_) c->view_->removeFromSuperview();
    c->willMoveToParentViewController(nullptr);
    batch.touch(c);
    c->parent_.reset();
    c->didMoveToParentViewController(nullptr);
  }
  for (const auto& c : list) {
    if (std::find(old.begin(), old.end(), c) == old.end()) c->didMoveToParentViewController(this);
  }
  batch.commit();
}

void TabBarController::select(std::size_t index, bool animated) {
  const auto& list = childViewControllers();
  // Choosing the current tab again ends here, so it causes no appearance calls.
  if (index >= list.size() || index == selected_) return;
  auto oldSelected = selectedViewController();
  const bool shown = isAppearedOrAppearing();
  AppearanceBatch batch;
  selected_ = index;
  auto newSelected = selectedViewController();
  // Asks for the new screen's view before the old one is told that it is going, so any loading
  // this sets off comes first.
  if (shown && newSelected && isViewLoaded()) newSelected->view();
  if (shown && oldSelected) batch.begin(oldSelected, false, animated);
  showSelectedView();
  if (shown && newSelected) batch.begin(newSelected, true, animated);
  batch.commit();
}

void TabBarController::setSelectedIndex(std::size_t index) { select(index, false); }

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  const auto& list = childViewControllers();
  auto it = std::find(list.begin(), list.end(), controller);
  // A controller that is not among the tabs is ignored.
  if (it != list.end()) select(static_cast<std::size_t>(it - list.begin()), false);
}

bool TabBarController::tapTab(std::size_t index, std::string* error) {
  const auto list = childViewControllers();
  if (index >= list.size()) {
    if (error) *error = "there is no tab " + std::to_string(index) + " (tabs 0 to " + std::to_string(list.size()) + " - 1)";
    return false;
  }
  if (tabBar_ && !tabBar_->isShown()) {
    if (error) *error = "the tab bar is hidden";
    return false;
  }
  // The delegate may drop the last outside reference to this controller or replace its tabs during
  // the calls below; the strong copies of the controller, the chosen screen and the delegate last
  // until the return.
  auto keep = weak_from_this().lock();
  auto chosen = list[index];
  auto delegate = delegate_.lock();
  // A refusal by the delegate still returns true: the tap was carried out and simply changed
  // nothing. False is kept for taps that could not be made.
  if (delegate && !delegate->shouldSelectViewController(*this, *chosen)) return true;
  if (index == selected_) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(chosen)) nav->popToRootViewControllerAnimated(true);
  } else {
    select(index, false);
  }
  if (delegate) delegate->didSelectViewController(*this, *chosen);
  return true;
}

bool TabBarController::isTabBarShown() { return tabBar()->isShown(); }

bool TabBarController::selectedStackHidesTabBar() const {
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
    const auto stack = nav->viewControllers();
    // Starts at 1 because the first screen was not pushed over another, so its flag does not
    // count. Every screen above it does, not just the top one: if the second of three asks to hide
    // the bar, it stays hidden while the third shows.
    for (std::size_t i = 1; i < stack.size(); ++i) {
      if (stack[i]->hidesBottomBarWhenPushed()) return true;
    }
  }
  return false;
}

void TabBarController::layoutChildViews() {
  auto selected = selectedViewController();
  if (!selected || !selected->isViewLoaded() || selected->view_->superview() != view_) return;
  const Rect area = view_->bounds();
  // Starts from the full height; the bar's top edge and translucency are passed on only while the
  // bar is in this view and shown, so a hidden bar takes no room.
  ChildPlace place{area.minY(), area.maxY(), {}};
  if (tabBar_ && tabBar_->superview() == view_ && tabBar_->isShown()) {
    place.aboveBottomBar(*selected, tabBar_->frame().minY(), tabBar_->isTranslucent());
  }
  placeChildView(*selected, area.minX(), area.width(), place);
}

}  // namespace ui
