/*
 * Gives the chooser page its size, worked out from the main screen's bounds at each call.
 */
#include "search/SearchOrderDetail2View.h"

#include "platform/ui/Screen.h"

namespace vorn {

SearchOrderDetail2View::SearchOrderDetail2View(const ui::Rect& frame) : SearchOrderBaseDetailView(frame) {}

ui::Size SearchOrderDetail2View::getSize() {
  const auto screen = ui::Screen::mainScreen().bounds();
  // A screen 667 high gives a page 467 high.
  return {screen.width(), screen.height() - 200};
}

}  // namespace vorn
