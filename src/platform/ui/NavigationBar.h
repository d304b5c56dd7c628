#pragma once

#include <functional>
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
//
// As the phone's bar, it gives each view it shows (the top item's title view, its items' custom
// views) the place it has room for: its layout pass narrows a view wider (or taller) than that
// place to it, and gives it back the size its screen asked for once the room is there again. The
// bar shows those views without holding them (they have no superview), so it gives each the
// frame of its place on the window, where the painter draws it and a finger finds it.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kMargin = 8;   // between the bar's ends and the outer items
  static constexpr double kItemGap = 8;  // between two items, and between the items and the title
  static constexpr double kBackArrowWidth = 15;  // the back item's arrow, before its title

  // Where the bar shows what it shows, in its own coordinates. The back item stands at the left
  // end, the left items after it and the right items from the right end in, each as wide as its
  // custom view, its own width, its image (22 points square when the image gives no size) or
  // its title in the bar's 17-point font; a custom view is narrowed to the room its side leaves.
  // The title view stands in the middle of the bar, narrowed to the room between the items and
  // moved aside where the middle would put it over one of them; a title stands in the middle,
  // as wide as the room on its narrower side allows on both.
  struct Places {
    std::optional<Rect> back;  // the arrow and the title, when a back item shows
    std::vector<Rect> left;    // the top item's left items, in order
    std::vector<Rect> right;   // its right items, in order (the first at the right end)
    Rect title;                // the title view's place, or the title's when there is none
  };
  // How large an item's image shows (none: as large as the image says, else 22 points square).
  using ImageSize = std::function<std::optional<Size>(const Image& image)>;
  // The places as the views stand now (the painter's).
  Places places(const ImageSize& imageSize = {}) const;
  // The title the bar shows for an item of text (a system item's own word when it has no title),
  // and its font.
  static std::string itemTitle(const BarButtonItem& item);
  static Font itemFont(const BarButtonItem& item);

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
  // Gives the title view and the custom views their places (see above).
  void layoutSubviews() override;

 protected:
  void hiddenDidChange() override;

 private:
  friend class NavigationController;
  // A view the bar shows or showed: the size its screen asked for, and the frame the bar gave it
  // last (a frame set since is the screen's new wish).
  struct Shown {
    std::weak_ptr<View> view;
    Size wanted;
    Rect given;
  };
  Places placesFor(const ImageSize& imageSize, const std::function<Size(const View&)>& sizeOf) const;
  std::vector<Shown> placed_;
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
