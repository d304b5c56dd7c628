#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/KeyboardObserver.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/LoadFailedView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"
#include "recharge/point/PointOrderFillBaseCell.h"
#include "recharge/point/PointOrderFillCellConfig.h"

namespace vorn {

class DataGameAreaModel;
class OrderListDataModel;

// The order form of a point card sold by customer-service quick charge (scene
// "PointOrderFillController" of "Main"): loads the offer's description into `pointModel`, shows
// the goods, the receiving choices and the inputs the offer asks for with a live total, checks
// the entries and posts the card order. The made order goes to `pushPayVC` when the opener set
// one, else straight to its detail to be paid. Main run loop only.
class PointOrderFillController : public BaseViewController,
                                 public PointOrderFillScreen,
                                 public LoadFailedViewDelegate,
                                 public PointOrderFillBaseCellDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kBottomBarHeight = 48;
  static constexpr double kDescriptionDelay = 0.5;

  ~PointOrderFillController() override;
  std::string className() const override { return "PointOrderFillController"; }

  // pointModel: from PointOrderFillScreen.
  std::function<void(const std::shared_ptr<OrderListDataModel>&)> pushPayVC;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Label> totalPriceLabel;
  std::weak_ptr<ui::Button> buyButton;
  // The gap under the table: the bottom bar, or the keyboard while it shows.
  double tableViewConstraintOfBottom = kBottomBarHeight;
  std::shared_ptr<LoadFailedView> loadFailView;
  std::vector<PointOrderFillCellConfig::Section> dataSource;

  void setPointModel(const std::shared_ptr<PointOrderFillModel>& model) { pointModel = model; }
  void setPushPayVC(std::function<void(const std::shared_ptr<OrderListDataModel>&)> block) { pushPayVC = std::move(block); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void downloadBizDetail();
  void touchViewLoadDataAgain() override;
  void configDataSource();
  void calculateTotalPrice();
  void orderQtyIncrease() override;
  void orderQtyReduce() override;
  void keyboardWillShow(double keyboardHeight);
  void keyboardWillHide();

  // The list picker for areas, servers, charge types and user types.
  void showPointFilterGameInfoControllerWithArray(const std::vector<std::shared_ptr<DataGameAreaModel>>& entries,
                                                  const std::string& navigationTitle);
  void chooseArea();
  void chooseServer();

  void buyButtonClick();
  void postPointCardOrder();
  void pushPayViewControllerWithOrderId(const platform::Value& orderId, const platform::Value& serviceType);

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void showFailure(const std::string& text);
  void layoutTable();
  void storeChoice(const std::shared_ptr<DataGameAreaModel>& entry);
  const PointOrderFillCellConfig* configAt(ui::IndexPath indexPath) const;

  platform::TimerHandle descriptionTimer_;
  KeyboardObserver keyboard_;
};

}  // namespace vorn
