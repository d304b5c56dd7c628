/*
 * Runs the panel's setup from whichever callback, nib or superview, first finds it owned by a
 * shared pointer; later calls do nothing. The cover is added before the pages, so it lies under
 * them.
 */
#include "search/filters/SiftPanelView.h"

#include "search/filters/SiftPanel.h"

namespace vorn {

void SiftPanelView::awakeFromNib() {
  ui::View::awakeFromNib();
  setUpOnce();
}

void SiftPanelView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  setUpOnce();
}

void SiftPanelView::setUpOnce() {
  if (setUp_ || weak_from_this().expired()) return;
  setUp_ = true;
  setBackgroundColor(ui::Color::clearColor());
  cover_ = sift::makeCover(coverAlpha(), this, &SiftPanelView::coverTapped);
  addSubview(cover_);
  addPages();
}

}  // namespace vorn
