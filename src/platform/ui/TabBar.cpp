/*
 * Draws no state of its own about tabs: titles, items, selection and the starred description line
 * are read from the owning TabBarController on each call, through a weak pointer that may have
 * expired. Without a controller the bar answers with empty lists, null or -1. In the other
 * direction, changes to hiding or translucency mark the controller's view for layout, since those
 * decide how much room the selected screen gets.
 */
#include "platform/ui/TabBar.h"

#include <cmath>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
    : selectedImage_(std::move(selectedImage)) {
  setTitle(title);
  setImage(std::move(image));
}

TabBar::TabBar() = default;

void TabBar::setTranslucent(bool translucent) {
  if (translucent_ == translucent) return;
  translucent_ = translucent;
  // Checking isViewLoaded first means that a mere looks setting never asks the controller for a
  // view it has not made yet.
  if (auto tabs = controller_.lock(); tabs && tabs->isViewLoaded()) tabs->view()->setNeedsLayout();
}

void TabBar::hiddenDidChange() {
  if (auto tabs = controller_.lock(); tabs && tabs->isViewLoaded()) tabs->view()->setNeedsLayout();
}

// Nearly transparent counts as hidden. A bar with no controller is judged by its own state alone.
bool TabBar::isShown() const {
  if (isHidden() || alpha() < 0.01) return false;
  auto tabs = controller_.lock();
  return !tabs || !tabs->selectedStackHidesTabBar();
}

// A bar hidden by a pushed screen may still have isHidden() false, so the touch test has to go
// through isShown().
std::shared_ptr<View> TabBar::hitTest(Point point) {
  if (!isShown()) return nullptr;
  return View::hitTest(point);
}

std::vector<std::shared_ptr<TabBarItem>> TabBar::items() const {
  std::vector<std::shared_ptr<TabBarItem>> out;
  auto tabs = controller_.lock();
  if (!tabs) return out;
  for (const auto& c : tabs->viewControllers()) out.push_back(c->tabBarItem());
  return out;
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
  auto tabs = controller_.lock();
  if (!tabs) return nullptr;
  auto selected = tabs->selectedViewController();
  return selected ? selected->tabBarItem() : nullptr;
}

// With 4 tabs on a bar 320 wide each cell is 80, so x = 170 gives floor(2.125) = tab 2. The right
// edge itself, x = 320, is outside; letting it in would give index 4.
int TabBar::tabIndexAt(double x) const {
  auto tabs = controller_.lock();
  const auto count = tabs ? tabs->viewControllers().size() : 0;
  if (count == 0 || bounds().width() <= 0 || x < 0 || x >= bounds().width()) return -1;
  return static_cast<int>(std::floor(x / (bounds().width() / static_cast<double>(count))));
}

// For tab 2 of 4 on a bar 320 by 49 this is {160, 34, 80, 13}, which leaves 2 points under the
// title. The index is not checked against the count.
Rect TabBar::titleRectForTab(std::size_t index) const {
  const auto count = items().size();
  const double cell = count == 0 ? bounds().width() : bounds().width() / static_cast<double>(count);
  return {cell * static_cast<double>(index), bounds().height() - 15, cell, 13};
}

Font TabBar::titleFont() { return Font::systemFontOfSize(10); }

// Pushes exactly one entry per controller, empty if no title is found, because describe indexes
// the result by tab.
std::vector<std::string> TabBar::shownTitles() const {
  std::vector<std::string> titles;
  auto tabs = controller_.lock();
  if (!tabs) return titles;
  for (const auto& controller : tabs->viewControllers()) {
    std::string title = controller->tabBarItem()->title();
    if (title.empty()) title = controller->title();
    if (title.empty()) {
      if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller); nav && !nav->viewControllers().empty()) {
        title = nav->viewControllers().front()->title();
      }
    }
    titles.push_back(std::move(title));
  }
  return titles;
}

long TabBar::selectedIndex() const {
  auto tabs = controller_.lock();
  // The controller's index is unsigned and stays 0 with no tabs, so the range check is what turns
  // an empty bar into -1.
  if (!tabs || tabs->selectedIndex() >= tabs->viewControllers().size()) return -1;
  return static_cast<long>(tabs->selectedIndex());
}

void TabBar::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "TabBar";
  d.showSubviews = false;
  auto tabs = controller_.lock();
  std::string line = "tabs:";
  if (!tabs) {
    d.line = line;
    return;
  }
  const auto controllers = tabs->viewControllers();
  std::vector<int> dots(controllers.size(), 0);
  for (const auto& child : subviews()) {
    if (child->isHidden() || child->alpha() < 0.01) continue;
    // A child belongs to the tab under its left edge, even if it reaches into the next one.
    // Children starting outside the bar get -1 and are skipped; several on one tab still print a
    // single dot.
    int i = tabIndexAt(child->frame().minX());
    if (i >= 0 && static_cast<std::size_t>(i) < dots.size()) ++dots[static_cast<std::size_t>(i)];
  }
  const auto titles = shownTitles();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    auto item = controllers[i]->tabBarItem();
    line += " " + item->name() + "[" + titles[i] + "]";
    if (i == tabs->selectedIndex()) line += "*";
    if (!item->badgeValue().empty()) line += "(" + item->badgeValue() + ")";
    if (dots[i] > 0) line += "•";
  }
  d.line = line;
}

}  // namespace ui
