/*
 * Shows or hides a dot subview found by its tag, creating it when first needed.
 */
#include "news/screens/AddNewsItemsButton.h"

namespace vorn {

namespace {
constexpr double kDotSize = 9;
}  // namespace

void AddNewsItemsButton::setIsNewItem(bool newItem) {
  isNewItem = newItem;
  auto dot = viewWithTag(kDotTag);
  // The tag search can return the button itself, which must not be hidden as the dot.
  if (dot.get() == this) dot = nullptr;
  if (!newItem) {
    if (dot) dot->setHidden(true);
    return;
  }
  if (!dot) {
    // For a width of 100 the origin is (83.5, 4.5), which puts the centre at (88, 9).
    dot = std::make_shared<ui::View>(
        ui::Rect{bounds().width() - 12 - kDotSize / 2, 9 - kDotSize / 2, kDotSize, kDotSize});
    dot->setName("newItemDot");
    dot->setTag(kDotTag);
    dot->setBackgroundColor(ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
    dot->setCornerRadius(kDotSize / 2);
    addSubview(dot);
  }
  dot->setHidden(false);
}

}  // namespace vorn
