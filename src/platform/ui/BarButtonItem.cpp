/*
 * Builds navigation bar items from a title, an image, a system item or a custom view, handles
 * their taps and puts what they show into words. The factories start from a default item and set
 * only what they are given. Tapping and both text methods look at the custom view first, so one
 * set later through setCustomView() takes over from title, system item and image alike.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace ui {

const char* systemItemName(BarButtonSystemItem item) {
  // The order is that of BarButtonSystemItem, whose value is the index: Compose is 7, so kNames[7]
  // gives "compose". A value outside the table gives "item", negative ones too, since the cast
  // makes them huge.
  static const char* const kNames[] = {"done",     "cancel", "edit",      "save",   "add",     "flexible-space",
                                       "fixed-space", "compose", "reply", "action", "organize", "bookmarks",
                                       "search",   "refresh", "stop",     "camera", "trash",   "play",
                                       "pause",    "rewind", "fast-forward", "undo", "redo"};
  auto i = static_cast<std::size_t>(item);
  return i < std::size(kNames) ? kNames[i] : "item";
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->setTitle(title);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const std::shared_ptr<Image>& image, BarButtonItemStyle style,
                                                        Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->setImage(image);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->systemItem_ = system;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(const std::shared_ptr<View>& view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView_ = view;
  return item;
}

bool BarButtonItem::tap(std::string* error) {
  if (!isEnabled()) {
    if (error) *error = "the bar item " + describe() + " is disabled";
    return false;
  }
  if (customView_) return customView_->tap(error);
  auto self = weak_from_this().lock();  // the action may drop the item from its bar
  if (action_) {
    // Runs a copy, since the action may call setAction() on the sender and so destroy the function
    // that is still running.
    auto action = action_;
    action(*this);
  }
  return true;
}

std::string BarButtonItem::shownTitle() const {
  if (customView_) return customView_->shownTitle();
  if (!title().empty()) return title();
  if (systemItem_) return systemItemName(*systemItem_);
  if (image()) return image()->description();
  return {};
}

// Unlike shownTitle(), this falls back to the class name for a custom view without a title, and
// marks an image with "image:".
std::string BarButtonItem::describe() const {
  std::string shown;
  if (customView_) {
    shown = customView_->shownTitle();
    if (shown.empty()) shown = customView_->className();
  } else if (!title().empty()) {
    shown = title();
  } else if (systemItem_) {
    shown = systemItemName(*systemItem_);
  } else if (image()) {
    shown = "image:" + image()->description();
  }
  std::string out = name() + "[" + oneLine(shown) + "]";
  if (!isEnabled()) out += " disabled";
  return out;
}

}  // namespace ui
