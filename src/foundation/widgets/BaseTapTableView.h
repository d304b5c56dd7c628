#pragma once

#include <functional>
#include <vector>

#include "platform/ui/TableView.h"

namespace vorn {

// The table view of list screens: runs `callBack` after each touch that ends on it (screens end
// text editing there) and `refreshHandle` after each reload (screens update what depends on
// the list), and shows a no-network strip as its header while the network is away.
// Main run loop only.
class BaseTapTableView : public ui::TableView {
 public:
  using ui::TableView::TableView;

  std::function<void()> callBack;
  std::function<void()> refreshHandle;

  // The table handles the touch first.
  void touchesEnded(const std::vector<ui::Touch>& touches) override;
  // The table reloads first.
  void reloadData() override;
  // Connected: no header; not connected: the notice "您当前网络状况不佳，无法访问页面" as a
  // header 44 points high across the screen. Reloads either way.
  void tableViewShowTableViewHeaderViewWithNetStatusIsConnected(bool isConnected);
};

}  // namespace vorn
