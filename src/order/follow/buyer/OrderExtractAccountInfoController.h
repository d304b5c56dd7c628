#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "order/follow/detail/BuyerScreens.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class DataTCImagePathModel;
class OrderExtractIDInfoCell;
class OrderExtractModel;

// The bought account's data, scene "OrderExtractAccountInfoController" of "Order": the rows the
// server sends for the order, pictures opening full screen, and a save button that turns all
// rows into one tall picture offered in the system share sheet, which comes back to this screen
// when it closes. Main run loop only.
class OrderExtractAccountInfoController : public BaseViewController,
                                          public OrderExtractAccountInfoScreen,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
 public:
  ~OrderExtractAccountInfoController() override;

  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Button> saveNativeButton;
  std::vector<std::shared_ptr<OrderExtractModel>> dataSource;

  void loadView() override;
  void viewDidLoad() override;

  void extractAccountReginInfo();
  void saveNativeClick(ui::Button& sender);
  void screenShotClick();
  std::shared_ptr<ui::Image> screenShotForIndexPaths(const std::vector<ui::IndexPath>& indexPaths);
  double tableViewAllHeightForCellIndexPaths(const std::vector<ui::IndexPath>& indexPaths);
  void configCell(OrderExtractIDInfoCell& cell, ui::IndexPath indexPath);
  void showEquipmentViewWithIndex(long long page, const std::vector<std::shared_ptr<DataTCImagePathModel>>& pictures);

  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
};

}  // namespace vorn
