/*
 * Relays hiding to the subviews and touches to the delegate.
 */
#include "foundation/widgets/LoadFailedView.h"

namespace vorn {

LoadFailedView::LoadFailedView(const ui::Rect& frame) : ui::View(frame) {}

void LoadFailedView::setSubViewHidden(bool hidden) {
  subViewHidden = hidden;
  for (const auto& view : subviews()) view->setHidden(hidden);
}

void LoadFailedView::touchesBegan(const std::vector<ui::Touch>&) {
  // Holds the cover until the call returns, in case the delegate releases it.
  auto keep = weak_from_this().lock();
  if (auto target = delegate.lock()) target->touchViewLoadDataAgain();
}

}  // namespace vorn
