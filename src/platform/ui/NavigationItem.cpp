#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
  left_.clear();
  if (item) left_.push_back(item);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  left_ = std::move(items);
}

void NavigationItem::setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
  right_.clear();
  if (item) right_.push_back(item);
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  right_ = std::move(items);
}

std::shared_ptr<BarButtonItem> NavigationItem::findItem(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& list : {&left_, &right_}) {
    for (const auto& item : *list) {
      if (item && item->name() == name) return item;
    }
  }
  if (back_ && back_->name() == name) return back_;
  return nullptr;
}

}  // namespace ui
