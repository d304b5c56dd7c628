// The navigation bar with its title and items, and the tab bar with its items and badges.
#include <algorithm>
#include <string>

#include "platform/render/ViewPainting.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"

namespace ui::painting {

namespace {

// An image counts as empty only when it has no name, source, fill colour or data. Both bars take
// such a shadow image as the wish for no edge line at all, whereas a null one brings the standard
// hairline.
bool isEmptyImage(const Image& image) {
  return image.name().empty() && image.source().empty() && !image.fillColor() && image.data().empty();
}

// Bar images draw in the tint unless they keep their own colours.
std::shared_ptr<Image> asTemplate(const std::shared_ptr<Image>& image) {
  // Only the automatic mode is changed; an image with an explicit mode, or a null one, passes
  // through as it is.
  if (!image || image->renderingMode() != ImageRenderingMode::Automatic) return image;
  return image->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
}

// Draws an item in the place the bar gives it.
void paintItem(Paint& paint, BarButtonItem& item, const Rect& at, const Color& barTint) {
  Painter& p = paint.painter;
  // Being disabled outranks the item's own tint, which in turn outranks the bar's.
  const Color tint = item.isEnabled() ? item.tintColor().value_or(barTint) : look::disabledText();
  if (auto view = item.customView()) {
    paintTreeAt(paint, *view, at);
    paint.nameItem(at, item.name());
    return;
  }
  // Spaces only take up room in the bar's layout: they draw nothing and get no name.
  if (item.systemItem() == BarButtonSystemItem::FixedSpace || item.systemItem() == BarButtonSystemItem::FlexibleSpace) {
    return;
  }
  if (item.systemItem() == BarButtonSystemItem::Stop && item.title().empty() && !item.image()) {
    // The phone draws the stop item as a cross, not as a word.
    constexpr double kInset = 5;
    const Rect cross = at.insetBy(kInset, kInset);
    p.line({cross.minX(), cross.minY()}, {cross.maxX(), cross.maxY()}, tint, 2, true);
    p.line({cross.maxX(), cross.minY()}, {cross.minX(), cross.maxY()}, tint, 2, true);
  } else if (auto image = item.image(); image && item.title().empty()) {
    p.image(*asTemplate(image), at, ContentMode::ScaleToFill, tint);
  } else {
    const std::string title = NavigationBar::itemTitle(item);
    const Font font = NavigationBar::itemFont(item);
    // The drawing function holds copies of its values and takes the painter as an argument, so it
    // depends neither on this call's locals nor on the painter used here.
    paint.ownText(paint.bar, "the navigation bar's item", title, font, at,
                  [title, font, tint, at](Painter& into) { into.textLine(title, font, tint, at, TextAlignment::Center); });
  }
  paint.nameItem(at, item.name());
}

}  // namespace

void paintNavigationBar(Paint& paint, NavigationBar& bar) {
  Painter& p = paint.painter;
  const double w = bar.bounds().width();
  const double h = bar.bounds().height();
  // The bar's background reaches up under the status bar above it.
  const double above = std::clamp(bar.frame().minY(), 0.0, 20.0);
  const Rect background{0, -above, w, h + above};
  if (auto image = bar.backgroundImageForBarMetrics(BarMetrics::Default)) {
    p.image(*image, background, ContentMode::ScaleToFill);
  } else {
    // A colour of the bar's own view fills its bounds alone: above them the bar's own background
    // still shows under the status bar.
    const Color standard = bar.barStyle() == BarStyle::Black ? Color::colorWithWhite(0.1) : look::barBackground();
    p.fillRect(bar.backgroundColor() ? Rect{0, -above, w, above} : background, bar.barTintColor().value_or(standard));
  }
  if (auto shadow = bar.shadowImage()) {
    // The line lies at y = h, just below the bar's own bounds.
    if (!isEmptyImage(*shadow)) p.image(*shadow, {0, h, w, p.hairline()}, ContentMode::ScaleToFill);
  } else {
    p.fillRect({0, h, w, p.hairline()}, look::barHairline());
  }

  // Everything where the bar places it, its views where its layout pass put them.
  const auto places = bar.places([](const Image& image) { return Painter::shownSize(image); });
  const Color tint = bar.tintColor();
  auto top = bar.topItem();
  if (auto back = bar.shownBackItem(); back && places.back) {
    const Rect place = *places.back;
    const double mid = h / 2;
    const double left = place.minX();
    // The back arrow is 9 wide and 21 high, centred on the bar: at a height of 44 it runs from y
    // 11.5 through its tip at 22 to 32.5.
    p.polyline({{left + 9, mid - 10.5}, {left, mid}, {left + 9, mid + 10.5}}, tint, 3);
    const std::string title = back->shownTitle();
    const Font font = Font::systemFontOfSize(17);
    const Rect at{left + NavigationBar::kBackArrowWidth, 0, place.width() - NavigationBar::kBackArrowWidth, h};
    paint.ownText(&bar, "the back button's title", title, font, at, [title, font, tint, at](Painter& into) { into.textLine(title, font, tint, at); });
  }
  // The back button is already drawn here; the items and the title need a top item.
  if (!top) return;
  const auto& lefts = top->leftBarButtonItems();
  const auto& rights = top->rightBarButtonItems();
  // Both lengths are checked, so an item that was given no place is left out.
  for (std::size_t i = 0; i < lefts.size() && i < places.left.size(); ++i) paintItem(paint, *lefts[i], places.left[i], tint);
  for (std::size_t i = 0; i < rights.size() && i < places.right.size(); ++i) paintItem(paint, *rights[i], places.right[i], tint);
  // A title view replaces the title text altogether.
  if (auto view = top->titleView()) {
    paintTreeAt(paint, *view, places.title);
    return;
  }
  const Font font = bar.titleFont().value_or(Font::boldSystemFontOfSize(17));
  const Color ink = bar.titleTextColor().value_or(Color::blackColor());
  const Rect at = places.title;
  const std::string title = top->title();
  paint.ownText(&bar, "the navigation bar's title", title, font, at,
                [title, font, ink, at](Painter& into) { into.textLine(title, font, ink, at, TextAlignment::Center); });
}

void paintTabBar(Paint& paint, TabBar& bar) {
  Painter& p = paint.painter;
  const double w = bar.bounds().width();
  const double h = bar.bounds().height();
  if (auto image = bar.backgroundImage()) {
    // With a background colour and no image nothing is filled, as a fill here would cover that
    // colour.
    p.image(*image, {0, 0, w, h}, ContentMode::ScaleToFill);
  } else if (!bar.backgroundColor()) {
    p.fillRect({0, 0, w, h}, bar.barTintColor().value_or(look::barBackground()));
  }
  if (auto shadow = bar.shadowImage()) {
    if (!isEmptyImage(*shadow)) p.image(*shadow, {0, 0, w, p.hairline()}, ContentMode::ScaleToFill);
  } else {
    p.fillRect({0, 0, w, p.hairline()}, look::barHairline());
  }
  const auto items = bar.items();
  const auto titles = bar.shownTitles();
  // Leaving here also keeps the item count from being a zero divisor below.
  if (items.empty()) return;
  const long selected = bar.selectedIndex();
  const double cell = w / static_cast<double>(items.size());
  const Font titleFont = TabBar::titleFont();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    // The index is compared as a signed number, so a negative selection matches no tab.
    const bool chosen = static_cast<long>(i) == selected;
    const Color ink = chosen ? bar.tintColor() : Color::rgb255(146, 146, 146);
    const Rect area{cell * static_cast<double>(i), 0, cell, h};
    const bool titled = i < titles.size() && !titles[i].empty();
    auto image = chosen && item->selectedImage() ? item->selectedImage() : item->image();
    // Without an image the icon stays an empty rectangle at the tab's centre, which the badge
    // below still uses as its anchor.
    Rect icon{area.midX(), titled ? 4 : h / 2, 0, 0};
    if (image) {
      Size s = Painter::shownSize(*image).value_or(Size{25, 25});
      // Images shrink but never grow: under a title, one 60 high is halved to 30. The tiny lower
      // bound keeps a zero height from dividing.
      const double fit = std::min(1.0, (titled ? 30.0 : h - 8) / std::max(s.height, 1e-9));
      s = {s.width * fit, s.height * fit};
      icon = {area.midX() - s.width / 2, titled ? 4 : (h - s.height) / 2, s.width, s.height};
      p.image(*asTemplate(image), icon, ContentMode::ScaleToFill, ink);
    }
    if (titled) {
      const std::string title = titles[i];
      const Rect at = bar.titleRectForTab(i);
      paint.ownText(&bar, "the tab bar's title " + std::to_string(i), title, titleFont, at,
                    [title, titleFont, ink, at](Painter& into) { into.textLine(title, titleFont, ink, at, TextAlignment::Center); });
    }
    if (!item->badgeValue().empty()) {
      const Font badgeFont = Font::systemFontOfSize(13);
      const std::string value = item->badgeValue();
      // A short value keeps the width at 18, equal to the height, so the badge is a circle; a text
      // 20 wide gives a pill of 30.
      const double bw = std::max(18.0, Painter::textWidth(value, badgeFont) + 10);
      // The badge overlaps the icon's right edge by 8 but starts at least 4 right of the centre:
      // an icon 30 wide puts it at 7 from the centre.
      const Rect badge{std::max(area.midX() + 4, icon.maxX() - 8), 2, bw, 18};
      p.fillRect(badge, Color::rgb255(255, 59, 48), 9);
      paint.ownText(&bar, "the tab bar's badge " + std::to_string(i), value, badgeFont, badge, [value, badgeFont, badge](Painter& into) {
        into.textLine(value, badgeFont, Color::whiteColor(), badge, TextAlignment::Center);
      });
    }
    paint.nameItem(area, item->name());
  }
}

}  // namespace ui::painting
