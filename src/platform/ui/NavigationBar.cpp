/*
 * Works out where a navigation controller's bar shows its back item, side items and title, and
 * gives the custom views those places as frames. The bar stores no items: each query reads the
 * controller's stack through a weak pointer, so a bar without a controller shows none. placesFor()
 * does the arithmetic for two callers that differ in how they size a view: places() takes the
 * views' current bounds, while layoutSubviews() takes the size each view asked for, remembered in
 * placed_ from pass to pass. A change of translucency or of hiding goes back to the controller,
 * which fits its top view again.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenLines.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

namespace {

constexpr double kImageSide = 22;  // an item's image that gives no size, and the stop item's cross

double textWidth(const std::string& text, const Font& font) { return TextMetrics::layout(text, font, 0).size.width; }

// An item's place against `edge` (its left end when fromLeft, else its right end), a custom view
// narrowed to `room`.
Rect itemPlace(const BarButtonItem& item, double edge, bool fromLeft, double room, double height,
               const NavigationBar::ImageSize& imageSize, const std::function<Size(const View&)>& sizeOf) {
  // From the right, `edge` is the item's right end, so an item 40 wide at edge 312 starts at 272;
  // 22 tall in a bar of 44, it starts at y 11.
  auto at = [&](double width, double tall) {
    return Rect{fromLeft ? edge : edge - width, (height - tall) / 2, width, tall};
  };
  if (const auto& view = item.customView()) {
    // The room turns negative once the items have used up the bar; raising it to 0 keeps the upper
    // bound of std::clamp from falling below the lower one, which is undefined.
    const Size wanted = sizeOf(*view);
    return at(std::clamp(wanted.width, 0.0, std::max(0.0, room)), std::clamp(wanted.height, 0.0, height));
  }
  const auto system = item.systemItem();
  if (system == BarButtonSystemItem::FixedSpace || system == BarButtonSystemItem::FlexibleSpace) {
    return at(item.width(), height);
  }
  if (system == BarButtonSystemItem::Stop && item.title().empty() && !item.image()) return at(kImageSide, kImageSide);
  if (const auto& image = item.image(); image && item.title().empty()) {
    // When the caller passes imageSize, its answer stands: an empty one gives the 22-point square
    // even if the image knows its size, which is asked only without a callback.
    std::optional<Size> size = imageSize ? imageSize(*image) : std::nullopt;
    if (!imageSize && image->size().width > 0 && image->size().height > 0) size = image->size();
    const Size shown = size.value_or(Size{kImageSide, kImageSide});
    return at(shown.width, shown.height);
  }
  return at(std::max(item.width(), textWidth(NavigationBar::itemTitle(item), NavigationBar::itemFont(item))), height);
}

}  // namespace

NavigationBar::NavigationBar() = default;

std::string NavigationBar::itemTitle(const BarButtonItem& item) {
  // A plain item without a title returns here too, with an empty string, so the switch below can
  // dereference the system item.
  if (!item.title().empty() || !item.systemItem()) return item.title();
  switch (*item.systemItem()) {
    case BarButtonSystemItem::Done: return "完成";
    case BarButtonSystemItem::Cancel: return "取消";
    case BarButtonSystemItem::Edit: return "编辑";
    case BarButtonSystemItem::Save: return "存储";
    case BarButtonSystemItem::Add: return "+";
    default: return systemItemName(*item.systemItem());
  }
}

Font NavigationBar::itemFont(const BarButtonItem& item) {
  const bool bold = item.style() == BarButtonItemStyle::Done || item.systemItem() == BarButtonSystemItem::Done;
  return bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17);
}

NavigationBar::Places NavigationBar::places(const ImageSize& imageSize) const {
  return placesFor(imageSize, [](const View& view) { return view.bounds().size; });
}

// Both ends move inwards as items are placed. In a bar 320 wide they start at 8 and 312; a left
// item 40 wide takes 8 to 48 and moves `left` to 56. The left items are placed before the right
// ones, so they have first call on the room.
NavigationBar::Places NavigationBar::placesFor(const ImageSize& imageSize,
                                               const std::function<Size(const View&)>& sizeOf) const {
  Places places;
  const double w = bounds().width();
  const double h = bounds().height();
  double left = kMargin;
  double right = w - kMargin;
  if (auto back = shownBackItem()) {
    const double width = kBackArrowWidth + textWidth(back->shownTitle(), Font::systemFontOfSize(17));
    places.back = Rect{left, 0, width, h};
    left += width + kItemGap;
  }
  auto top = topItem();
  if (top) {
    for (const auto& item : top->leftBarButtonItems()) {
      const Rect at = itemPlace(*item, left, true, right - left, h, imageSize, sizeOf);
      places.left.push_back(at);
      left += at.width() + kItemGap;
    }
    for (const auto& item : top->rightBarButtonItems()) {
      const Rect at = itemPlace(*item, right, false, right - left, h, imageSize, sizeOf);
      places.right.push_back(at);
      right -= at.width() + kItemGap;
    }
  }
  if (top && top->titleView()) {
    const Size wanted = sizeOf(*top->titleView());
    const double width = std::clamp(wanted.width, 0.0, std::max(0.0, right - left));
    const double height = std::clamp(wanted.height, 0.0, h);
    // The middle is kept if it clears the items. With w 320, left 150, right 312 and width 100 the
    // middle would put x at 110, so it becomes 150. The inner max keeps the bounds in order when
    // `left` has passed `right`.
    const double x = std::clamp((w - width) / 2, left, std::max(left, right - width));
    places.title = {x, (h - height) / 2, width, height};
  } else {
    // The narrower side counts twice so that the title stays centred: with left 56 and right 312
    // in 320, the sides are 104 and 152, so the room is 208 and x is 56. An item past the middle
    // makes it 0.
    const double room = std::max(0.0, 2 * std::min(w / 2 - left, right - w / 2));
    places.title = {(w - room) / 2, 0, room, h};
  }
  return places;
}

void NavigationBar::layoutSubviews() {
  View::layoutSubviews();
  const auto list = items();
  // A change of any item of the stack may move what the top one shows (the back item's title).
  for (const auto& item : list) item->bar_ = weak_from_this();
  auto top = list.empty() ? nullptr : list.back();
  std::vector<std::shared_ptr<View>> views;
  if (top) {
    if (top->titleView()) views.push_back(top->titleView());
    for (const auto* side : {&top->leftBarButtonItems(), &top->rightBarButtonItems()}) {
      for (const auto& item : *side) {
        if (item && item->customView()) views.push_back(item->customView());
      }
    }
  }
  // The size each screen asks for: a view placed before keeps its wish unless its frame was set
  // since (it may have been off the bar meanwhile, its screen beneath another).
  std::vector<Shown> shown;
  for (const auto& view : views) {
    auto before = std::find_if(placed_.begin(), placed_.end(), [&](const Shown& s) { return s.view.lock() == view; });
    // An unchanged frame is the bar's own doing, so the old wish stands: a view that asked for 200
    // and was given 120 still wants 200 next time. Taking its frame as the wish would leave it at
    // 120 for good.
    if (before != placed_.end() && before->given == view->frame()) {
      shown.push_back(*before);
    } else {
      shown.push_back({view, view->frame().size, {}});
    }
  }
  auto wantedOf = [&shown](const View& view) {
    for (const auto& s : shown) {
      if (s.view.lock().get() == &view) return s.wanted;
    }
    return view.bounds().size;
  };
  const Places places = placesFor({}, wantedOf);
  auto give = [&](const std::shared_ptr<View>& view, const Rect& place) {
    // The place on the window, in the coordinates the view's frame is read in.
    Rect frame = convertRect(place, nullptr);
    // Only the origin is shifted: a place at window x 60, in a holder whose origin is at x 10,
    // gives a frame at x 50.
    if (auto holder = view->superview()) {
      const Point origin = holder->convertPoint({0, 0}, nullptr);
      frame.origin = {frame.minX() - origin.x, frame.minY() - origin.y};
    }
    view->setFrame(frame);
    // Read back from the view, so that the next pass compares its frame with what it really holds.
    for (auto& s : shown) {
      if (s.view.lock() == view) s.given = view->frame();
    }
  };
  if (top) {
    if (top->titleView()) give(top->titleView(), places.title);
    for (std::size_t i = 0; i < top->leftBarButtonItems().size() && i < places.left.size(); ++i) {
      if (const auto& view = top->leftBarButtonItems()[i]->customView()) give(view, places.left[i]);
    }
    for (std::size_t i = 0; i < top->rightBarButtonItems().size() && i < places.right.size(); ++i) {
      if (const auto& view = top->rightBarButtonItems()[i]->customView()) give(view, places.right[i]);
    }
  }
  // The views placed before that are off the bar now keep their record while they live.
  for (const auto& s : placed_) {
    auto view = s.view.lock();
    if (!view) continue;
    if (std::none_of(shown.begin(), shown.end(), [&](const Shown& now) { return now.view.lock() == view; })) shown.push_back(s);
  }
  placed_ = std::move(shown);
}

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

// Left items take the back item's place unless the top item lets them stand beside it. The screen
// beneath decides what shows: its own back item first, else a default one with its title.
std::shared_ptr<BarButtonItem> NavigationBar::shownBackItem() const {
  auto top = topItem();
  auto back = backItem();
  if (!top || !back || top->hidesBackButton()) return nullptr;
  if (!top->leftBarButtonItems().empty() && !top->leftItemsSupplementBackButton()) return nullptr;
  if (back->backBarButtonItem()) return back->backBarButtonItem();
  if (!defaultBack_) defaultBack_ = std::make_shared<BarButtonItem>();
  // One default item is reused, so callers get the same object each time; its title is set again
  // on each call because the screen beneath, or its title, may have changed.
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
