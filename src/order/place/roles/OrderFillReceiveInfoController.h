#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

// Scene "OrderFillReceiveInfoController" of "Main", titled "收货信息": the logged-in buyer's saved
// receiving roles. Opened with an order (`model`), it lists the stored roles of the order's game,
// area and server; choosing, adding or saving a role fills the order and returns to the form.
// Opened by the user centre (no `model`), it lists all the user's roles, stored ones at once
// and the server's when they arrive, less a role deleted after they were asked; nothing can be
// added there. In both, a swipe deletes a role on the server and then locally, and the edit
// button opens the role editor. Main run loop only.
class OrderFillReceiveInfoController : public BaseViewController,
                                       public OrderFillReceiveInfoScreen,
                                       public OrderFillBaseCellDelegate,
                                       public WriteInfoDetegate,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr double kAddBarHeight = 48;

  std::string className() const override { return "OrderFillReceiveInfoController"; }

  // model, respondReceiveInfo, ABAccountCloseRoleInfo: from OrderFillReceiveInfoScreen.
  std::vector<std::shared_ptr<OrderFillCellConfig>> dataArray;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::View> addReceiveView;
  std::weak_ptr<ui::Label> emptyLabel;
  // The add bar's height (48 in order mode, 0 otherwise) and the separator's.
  double addReceiveViewH = kAddBarHeight;
  double bottomSeparateLineLayoutH = 0.5;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void configReceiveInfoData();
  void downloadUserReceiveInfoWithView(const std::shared_ptr<ui::View>& view);
  void addReceiveInfo();
  void deleteReceiveInfoWithCellConfig(const std::shared_ptr<OrderFillCellConfig>& config, ui::IndexPath indexPath);
  void triggerAccessoryModel(const std::shared_ptr<OrderConfigModel>& model) override;

  void writeAchieveInfo(const std::shared_ptr<OrderConfigModel>& model,
                        const std::shared_ptr<ui::ViewController>& target) override;
  void ABAccountCloseRoleInfoWithMessage(const std::string& message) override;
  void clearDataSourceSeleted() override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 0; }
  bool canEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return true; }
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle editingStyle, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool isOrderMode() const { return model != nullptr; }
  void showRows(std::vector<std::shared_ptr<OrderFillCellConfig>> rows);
  void setTableShown(bool shown);
  void openEditorWithRole(const std::shared_ptr<OrderConfigModel>& role);
  // After the server and the local table let the role go: its row goes, and the order's role
  // when it was the chosen one.
  void removeDeletedRow(const std::shared_ptr<OrderFillCellConfig>& config, const std::shared_ptr<OrderConfigModel>& role);
  void layoutBars();
};

}  // namespace vorn
