/*
 * Holds two small indicators, one for pages and one for progress, that keep their values in range
 * and describe themselves as text.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>
#include <cmath>

namespace ui {

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(long pages) {
  numberOfPages_ = std::max(0l, pages);
  // Cutting 5 pages to 3 while on page 4 moves to page 2. The inner max keeps the upper bound at 0
  // when there are no pages, as std::clamp needs ordered bounds.
  currentPage_ = std::clamp(currentPage_, 0l, std::max(0l, numberOfPages_ - 1));
}

void PageControl::setCurrentPage(long page) { currentPage_ = std::clamp(page, 0l, std::max(0l, numberOfPages_ - 1)); }

Size PageControl::sizeForNumberOfPages(long pages) { return {16.0 * static_cast<double>(std::max(0l, pages)), 37}; }

void PageControl::touchesEnded(const std::vector<Touch>& touches) {
  if (!isEnabled() || touches.empty()) return;
  const Point at = touches.front().locationInView(this);
  const long before = currentPage_;
  // In a width of 100, x = 50 already counts as the right half.
  setCurrentPage(at.x >= bounds().width() / 2 ? currentPage_ + 1 : currentPage_ - 1);
  // At either end the clamp leaves the page as it was, so no event goes out.
  if (currentPage_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::describe(ViewDescription& d) const {
  Control::describe(d);
  d.kind = "PageControl";
  d.details.insert(d.details.begin(),
                   "page " + std::to_string(currentPage_ + 1) + "/" + std::to_string(numberOfPages_));
}

ProgressView::ProgressView(const Rect& frame) : View(frame) {}

ProgressView::ProgressView(ProgressViewStyle style) : View(Rect{0, 0, 0, 2}), style_(style) {}

void ProgressView::setProgress(double progress, bool animated) {
  // NaN would pass through the clamp and has no meaningful rounding in describe().
  if (std::isnan(progress)) progress = 0;
  progress_ = std::clamp(progress, 0.0, 1.0);
  if (animated) Animations::record("progress", 0.25, 0, 0, className());
}

void ProgressView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "ProgressView";
  d.details.insert(d.details.begin(), std::to_string(static_cast<int>(std::lround(progress_ * 100))) + "%");
}

}  // namespace ui
