#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class NavigationItem;
class BarButtonItem;

enum class BarMetrics { Default = 0, Compact = 1, DefaultPrompt = 101, CompactPrompt = 102 };
enum class BarStyle { Default = 0, Black = 1 };

// The bar at the top of a navigation controller. Its look is state; its items are those of the
// controllers on the navigation stack (the top one's and the one beneath for the back item).
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;

  NavigationBar();

  // The background image per metrics (none: cleared).
  std::shared_ptr<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
  void setBackgroundImage(const std::shared_ptr<Image>& image, BarMetrics metrics);
  const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
  void setShadowImage(const std::shared_ptr<Image>& image) { shadowImage_ = image; }
  // The bar's own colour (the platform's bar tint colour).
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = color; }
  const std::optional<Color>& titleTextColor() const { return titleTextColor_; }
  void setTitleTextColor(std::optional<Color> color) { titleTextColor_ = color; }
  const std::optional<Font>& titleFont() const { return titleFont_; }
  void setTitleFont(std::optional<Font> font) { titleFont_ = font; }
  bool isTranslucent() const { return translucent_; }
  // A translucent bar lets the screen's view reach under it; an opaque one puts it below.
  void setTranslucent(bool translucent);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }

  // Items of the stack, bottom to top; the top item; the item beneath it.
  std::vector<std::shared_ptr<NavigationItem>> items() const;
  std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;
  // The back item as shown on the top screen, or none when no back item shows.
  std::shared_ptr<BarButtonItem> shownBackItem() const;
  // Taps the back item: pops the top screen. False when none shows.
  bool tapBackItem(std::string* error = nullptr);

  // `nav: "TITLE" back: [‹ …] left: […] right: […]`
  void describe(ViewDescription& d) const override;
  std::string className() const override { return "NavigationBar"; }

 protected:
  void hiddenDidChange() override;

 private:
  friend class NavigationController;
  std::weak_ptr<NavigationController> controller_;
  std::map<BarMetrics, std::shared_ptr<Image>> backgrounds_;
  std::shared_ptr<Image> shadowImage_;
  std::optional<Color> barTintColor_;
  std::optional<Color> titleTextColor_;
  std::optional<Font> titleFont_;
  bool translucent_ = true;
  BarStyle barStyle_ = BarStyle::Default;
  mutable std::shared_ptr<BarButtonItem> defaultBack_;
};

}  // namespace ui
