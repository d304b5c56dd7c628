/*
 * Supplies the defaults the drop-down filter pages share, from the stored goods kind to cell
 * insets and the stopping of a version check.
 */
#include "search/filters/SearchOrderBaseDetailView.h"

#include "catalogue/requests/GameListVersionCheck.h"
#include "platform/ui/Screen.h"

namespace vorn {

SearchOrderBaseDetailView::SearchOrderBaseDetailView(const ui::Rect& frame) : ui::View(frame) {}

void SearchOrderBaseDetailView::setGoodType(long long type) { goodType = type; }

void SearchOrderBaseDetailView::awakeFromNib() {
  ui::View::awakeFromNib();
  // Clipping hides the subviews while a panel holds the page at height 0.
  setClipsToBounds(true);
}

ui::Size SearchOrderBaseDetailView::getSize() { return {ui::screenWidth(), 0}; }

void SearchOrderBaseDetailView::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) {
  // Cells have no layout margins here; only the separator inset applies.
  cell.setSeparatorInset({});
}

// The callback and view link are dropped as well as the request, so another holder of the check
// can't reach the page through them. A second call finds null and returns.
void SearchOrderBaseDetailView::stopVersionCheck(std::shared_ptr<GameListVersionCheck>& check) {
  if (!check) return;
  check->cancel();
  check->view.reset();
  check->loadGames = nullptr;
  check.reset();
}

}  // namespace vorn
