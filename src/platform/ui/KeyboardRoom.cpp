/*
 * Raises a scroll view's bottom insets by the height the keyboard covers and remembers that amount
 * in height_, so giveBack can take off exactly what make added.
 */
#include "platform/ui/KeyboardRoom.h"

#include <algorithm>

#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"

namespace ui {

namespace {

void addToBottomInsets(ScrollView& scroller, double amount) {
  EdgeInsets content = scroller.contentInset();
  content.bottom += amount;
  scroller.setContentInset(content);
  EdgeInsets indicators = scroller.scrollIndicatorInsets();
  indicators.bottom += amount;
  scroller.setScrollIndicatorInsets(indicators);
}

}  // namespace

void KeyboardRoom::make(ScrollView& scroller) {
  const Rect onWindow = scroller.convertRect(scroller.bounds(), nullptr);
  const Rect keyboard = Keyboard::frame();
  // A scroll view that ends above the keyboard gives a negative overlap, which counts as 0.
  const double covered =
      std::max(0.0, std::min(onWindow.maxY(), keyboard.maxY()) - std::max(onWindow.minY(), keyboard.minY()));
  // Only the change is added: with 216 already given and 226 covered now, 10 goes on, so repeated
  // calls don't pile up.
  addToBottomInsets(scroller, covered - height_);
  height_ = covered;
}

void KeyboardRoom::giveBack(ScrollView& scroller) {
  if (height_ == 0) return;
  addToBottomInsets(scroller, -height_);
  height_ = 0;
  // Content scrolled into the part the keyboard took comes back within its limits.
  const Point offset = scroller.contentOffset();
  const double last = scroller.maximumContentOffset().y;
  if (offset.y > last) scroller.setContentOffset({offset.x, last}, true);
}

}  // namespace ui
