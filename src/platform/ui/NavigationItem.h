#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace ui {

class View;

// What a screen shows in the navigation bar while it is on top: the title (or a title view),
// the left and right items, and the back item that screens pushed above it show. A change asks
// the bar that shows the item to place what it shows again.
class NavigationItem {
 public:
  NavigationItem() = default;
  explicit NavigationItem(std::string title) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::string& prompt() const { return prompt_; }
  void setPrompt(const std::string& prompt) { prompt_ = prompt; }
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(const std::shared_ptr<View>& view);

  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

  // The item that screens pushed above this one show as their back item (none: the title).
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides, bool animated = false);
  bool leftItemsSupplementBackButton() const { return supplementBack_; }
  void setLeftItemsSupplementBackButton(bool supplement);

  // A left, right or back item by name.
  std::shared_ptr<BarButtonItem> findItem(const std::string& name) const;

 private:
  friend class NavigationBar;
  // Asks the bar that showed the item last to lay out again.
  void changed();

  std::weak_ptr<View> bar_;  // the bar that showed the item last
  std::string title_;
  std::string prompt_;
  std::shared_ptr<View> titleView_;
  std::vector<std::shared_ptr<BarButtonItem>> left_;
  std::vector<std::shared_ptr<BarButtonItem>> right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBackButton_ = false;
  bool supplementBack_ = false;
};

}  // namespace ui
