#include "platform/ui/NavigationBar.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenLines.h"

namespace ui {

NavigationBar::NavigationBar() = default;

std::shared_ptr<Image> NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
  auto it = backgrounds_.find(metrics);
  return it == backgrounds_.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(const std::shared_ptr<Image>& image, BarMetrics metrics) {
  if (image) {
    backgrounds_[metrics] = image;
  } else {
    backgrounds_.erase(metrics);
  }
}

void NavigationBar::setTranslucent(bool translucent) {
  if (translucent_ == translucent) return;
  translucent_ = translucent;
  if (auto nav = controller_.lock()) nav->barChanged();
}

void NavigationBar::hiddenDidChange() {
  if (auto nav = controller_.lock()) nav->barChanged();
}

std::vector<std::shared_ptr<NavigationItem>> NavigationBar::items() const {
  std::vector<std::shared_ptr<NavigationItem>> out;
  auto nav = controller_.lock();
  if (!nav) return out;
  for (const auto& c : nav->viewControllers()) out.push_back(c->navigationItem());
  return out;
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
  auto list = items();
  return list.empty() ? nullptr : list.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  auto list = items();
  return list.size() < 2 ? nullptr : list[list.size() - 2];
}

std::shared_ptr<BarButtonItem> NavigationBar::shownBackItem() const {
  auto top = topItem();
  auto back = backItem();
  if (!top || !back || top->hidesBackButton()) return nullptr;
  if (!top->leftBarButtonItems().empty() && !top->leftItemsSupplementBackButton()) return nullptr;
  if (back->backBarButtonItem()) return back->backBarButtonItem();
  if (!defaultBack_) defaultBack_ = std::make_shared<BarButtonItem>();
  defaultBack_->setTitle(back->title().empty() ? "返回" : back->title());
  return defaultBack_;
}

bool NavigationBar::tapBackItem(std::string* error) {
  auto nav = controller_.lock();
  if (!nav || !shownBackItem()) {
    if (error) *error = "no back item shows";
    return false;
  }
  // The back item pops whatever its own action says, as on the platform.
  nav->popViewControllerAnimated(true);
  return true;
}

void NavigationBar::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "NavigationBar";
  d.showSubviews = false;
  std::string line = "nav: ";
  auto top = topItem();
  if (top && top->titleView()) {
    line += "title-view(" + ScreenLines::inlineDescription(*top->titleView()) + ")";
  } else {
    line += quoted(top ? top->title() : std::string());
  }
  if (auto back = shownBackItem()) line += " back: [‹ " + oneLine(back->shownTitle()) + "]";
  if (top) {
    if (!top->leftBarButtonItems().empty()) {
      line += " left:";
      for (const auto& item : top->leftBarButtonItems()) line += " " + item->describe();
    }
    if (!top->rightBarButtonItems().empty()) {
      line += " right:";
      for (const auto& item : top->rightBarButtonItems()) line += " " + item->describe();
    }
  }
  d.line = line;
}

}  // namespace ui
