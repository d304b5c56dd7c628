#pragma once

#include <memory>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/LoadFailedView.h"

namespace vorn {

class NetOrderDetailModel;
class OrderDetailBehaviour;
class OrderDetailModel;

// An order's detail, scene "OrderDetailViewController" of the storyboard "Order": it loads the
// order named by listModel (Id and ServiceType), shows it through its behaviour (rows, buttons
// and actions) or the failure view, reloads on a pull, a login, a payment and the end of the pay
// countdown, and with isImmediatelyPay opens payment by itself after the first successful load.
// Going away it posts "CloseOrderDetailViewController". Main run loop only.
class OrderDetailViewController : public BaseViewController,
                                  public OrderDetailScreen,
                                  public UIViewControllerLoginStatusDelegate,
                                  public LoadFailedViewDelegate {
 public:
  OrderDetailViewController();
  ~OrderDetailViewController() override;

  std::shared_ptr<OrderDetailBehaviour> orderDetailBehaviour;
  std::shared_ptr<ui::View> ContentView;
  std::shared_ptr<LoadFailedView> loadFailView;

  void setListModel(const std::shared_ptr<OrderListDataModel>& model) { listModel = model; }
  void setIsImmediatelyPay(bool pay) { isImmediatelyPay = pay; }

  void loadView() override;
  void viewDidLoad() override;

  void downloadOrderDetailDataShowLoadView(const std::shared_ptr<ui::View>& view);
  void downloadOrderDetailDataSuccess(const std::shared_ptr<OrderDetailModel>& model);
  void showCurrentView(const std::shared_ptr<ui::View>& view);
  void touchScreenReload();
  void backHomePage();
  // Back to the home tab: its stack popped to the root when this screen is in a tab, else
  // this screen dismissed.
  void returnToHomeTab();

  void EventRespondWithUserLoginStatus(unsigned status) override;
  void touchViewLoadDataAgain() override { touchScreenReload(); }

 private:
  // The load under way. The newest load wins: one asked before it (a pull under way when the
  // order was paid) is stopped, and its reply, which tells the order as it was, is never shown.
  std::weak_ptr<NetOrderDetailModel> loading_;
};

}  // namespace vorn
