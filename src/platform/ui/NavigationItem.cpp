/*
 * Stores what a screen gives the navigation bar and tells that bar when it changes. Each setter
 * here writes its field first and then calls changed(), which only marks the bar for layout, so
 * the bar reads the new values later. The unnamed animation flags have no effect.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

void NavigationItem::changed() {
  // The bar is held weakly: an item no bar has shown, or whose bar is gone, just keeps its new
  // value.
  if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

void NavigationItem::setTitle(const std::string& title) {
  title_ = title;
  changed();
}

void NavigationItem::setTitleView(const std::shared_ptr<View>& view) {
  titleView_ = view;
  changed();
}

void NavigationItem::setBackBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
  back_ = item;
  changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
  hidesBackButton_ = hides;
  changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement) {
  supplementBack_ = supplement;
  changed();
}

void NavigationItem::setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
  left_.clear();
  // A null item leaves the list empty, so it clears that side.
  if (item) left_.push_back(item);
  changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  left_ = std::move(items);
  changed();
}

void NavigationItem::setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
  right_.clear();
  if (item) right_.push_back(item);
  changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  right_ = std::move(items);
  changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::findItem(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& list : {&left_, &right_}) {
    for (const auto& item : *list) {
      // Lists set whole may hold nulls, hence the check; a name used twice yields the left item
      // before the right.
      if (item && item->name() == name) return item;
    }
  }
  if (back_ && back_->name() == name) return back_;
  return nullptr;
}

}  // namespace ui
