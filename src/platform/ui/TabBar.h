#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

class TabBarController;

// The item a screen shows in the tab bar.
class TabBarItem : public BarItem {
 public:
  TabBarItem() = default;
  TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage);

  const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(const std::shared_ptr<Image>& image) { selectedImage_ = image; }
  const std::string& badgeValue() const { return badgeValue_; }
  void setBadgeValue(const std::string& value) { badgeValue_ = value; }

 private:
  std::shared_ptr<Image> selectedImage_;
  std::string badgeValue_;
};

// The bar at the bottom of a tab bar controller: one item per tab. Views added to it (dots for
// unread messages) are its own children and show on the tab under them.
class TabBar : public View {
 public:
  static constexpr double kHeight = 49;

  TabBar();

  // The tab controllers' items, in tab order.
  std::vector<std::shared_ptr<TabBarItem>> items() const;
  std::shared_ptr<TabBarItem> selectedItem() const;
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = color; }
  const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(const std::shared_ptr<Image>& image) { backgroundImage_ = image; }
  const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
  void setShadowImage(const std::shared_ptr<Image>& image) { shadowImage_ = image; }
  // A translucent bar lets the screen's view reach under it; an opaque one ends it above.
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  // Whether the bar is on the screen: not hidden, and no screen of the selected tab's
  // navigation stack asked to hide it when pushed. A bar off the screen is neither drawn nor
  // touched, and takes no room.
  bool isShown() const;

  // The tab under a point of the bar (by equal widths), or -1.
  int tabIndexAt(double x) const;
  // The title each tab shows: its item's, else its screen's, else that of the first screen of
  // its navigation stack.
  std::vector<std::string> shownTitles() const;
  // The tab that is selected, or -1.
  long selectedIndex() const;
  // Where a tab's title is drawn, in the bar's coordinates, and in what font: one line across
  // its tab, at the bar's foot.
  Rect titleRectForTab(std::size_t index) const;
  static Font titleFont();

  // `tabs: [首页]* [分类] [消息]• [我的]`: the selected tab starred, a dot for each shown child
  // view over a tab, the badge value in parentheses.
  void describe(ViewDescription& d) const override;
  std::string className() const override { return "TabBar"; }
  std::shared_ptr<View> hitTest(Point point) override;

 protected:
  void hiddenDidChange() override;

 private:
  friend class TabBarController;
  std::weak_ptr<TabBarController> controller_;
  std::optional<Color> barTintColor_;
  std::shared_ptr<Image> backgroundImage_;
  std::shared_ptr<Image> shadowImage_;
  bool translucent_ = true;
};

}  // namespace ui
