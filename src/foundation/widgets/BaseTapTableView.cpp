/*
 * Adds optional callbacks to the table's touch and reload handling, run once the base class is
 * done; switching the network header ends in reloadData, so it runs refreshHandle too.
 */
#include "foundation/widgets/BaseTapTableView.h"

#include "foundation/kit/TopAlertView.h"
#include "platform/ui/Screen.h"

namespace vorn {

void BaseTapTableView::touchesEnded(const std::vector<ui::Touch>& touches) {
  // Keeps a table owned by a shared pointer alive should the handler release it.
  auto keep = weak_from_this().lock();
  ui::TableView::touchesEnded(touches);
  if (callBack) {
    // Runs a copy, since the handler may replace or clear callBack meanwhile.
    auto run = callBack;
    run();
  }
}

void BaseTapTableView::reloadData() {
  auto keep = weak_from_this().lock();
  ui::TableView::reloadData();
  if (refreshHandle) {
    auto run = refreshHandle;
    run();
  }
}

void BaseTapTableView::tableViewShowTableViewHeaderViewWithNetStatusIsConnected(bool isConnected) {
  if (isConnected) {
    setTableHeaderView(nullptr);
  } else {
    setTableHeaderView(TopAlertView::topAlertViewWithFrame({0, 0, ui::screenWidth(), 44},
                                                           TopAlertView::kTypeNotice,
                                                           "您当前网络状况不佳，无法访问页面"));
  }
  reloadData();
}

}  // namespace vorn
