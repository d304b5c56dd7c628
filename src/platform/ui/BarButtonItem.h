#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Action.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace ui {

class View;

// What bar button items and tab bar items share.
class BarItem {
 public:
  virtual ~BarItem() = default;
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title) { title_ = title; }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(const std::shared_ptr<Image>& image) { image_ = image; }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The property name a screen gives it, so that tests and `vorn` find it.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::string title_;
  std::shared_ptr<Image> image_;
  long tag_ = 0;
  bool enabled_ = true;
  std::string name_;
};

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem {
  Done = 0, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize,
  Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo
};

// An item of a navigation bar: a title, an image, a system item or a custom view, with a
// target-action called with the item when it is tapped.
class BarButtonItem : public BarItem, public std::enable_shared_from_this<BarButtonItem> {
 public:
  using Action = std::function<void(BarButtonItem& sender)>;

  BarButtonItem() = default;
  static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style, Action action = nullptr);
  static std::shared_ptr<BarButtonItem> withImage(const std::shared_ptr<Image>& image, BarButtonItemStyle style,
                                                  Action action = nullptr);
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = nullptr);
  static std::shared_ptr<BarButtonItem> withCustomView(const std::shared_ptr<View>& view);

  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style) { style_ = style; }
  const std::optional<BarButtonSystemItem>& systemItem() const { return systemItem_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(const std::shared_ptr<View>& view) { customView_ = view; }
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) { tintColor_ = color; }

  void setAction(Action action) { action_ = std::move(action); }
  template <class T, class M>
  void setTarget(T* target, M method) {
    action_ = detail::bindAction<BarButtonItem>(target, method);
  }
  bool hasAction() const { return static_cast<bool>(action_); }

  // A tap as a user makes it: the custom view takes it when there is one, else the action
  // runs. False, with the reason, when the item is disabled.
  bool tap(std::string* error = nullptr);

  // What the bar shows: the title, the system item's name, the image's name, or the custom
  // view's title.
  std::string shownTitle() const;
  // "[TITLE]", preceded by the item's name when it has one: `registerItem[注册]`.
  std::string describe() const;

 private:
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  double width_ = 0;
  std::optional<Color> tintColor_;
  Action action_;
};

const char* systemItemName(BarButtonSystemItem item);

}  // namespace ui
