#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/app/Forward.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/detail/BuyerScreens.h"
#include "order/follow/detail/OrderDetailBaseCell.h"
#include "order/follow/detail/OrderDetailCellConfig.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class OrderDetailModel;
class OrderDetailViewController;

// The order detail's table and actions: it lays out the rows of the shown order, sets up the
// main and the customer-service buttons by the order's state and carries out every action (pay,
// card secrets, extracting a bought account after the identity check, customer service,
// pictures). Made by its screen, which it holds weakly. Main run loop only.
class OrderDetailBehaviour : public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public OrderDetailCellDelegate,
                             public PaymentViewDelegate,
                             public OrderCheckBuyerInfoDelegate,
                             public std::enable_shared_from_this<OrderDetailBehaviour> {
 public:
  using Action = void (OrderDetailBehaviour::*)();
  static constexpr const char* kAlreadyPaid = "该订单已支付，无需再次支付";
  // The QQ client library's send of a temporary conversation with a QQ number; returns its
  // result code. Here there is no QQ app, so it answers 1 (not installed) unless replaced.
  using QQSender = std::function<int(const std::string& qqNumber)>;

  OrderDetailBehaviour();

  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<OrderDetailViewController> orderDeatilController;
  OrderDetailCellConfig::Sections dataSource;
  std::weak_ptr<ui::Button> connectionKefuButton;
  std::weak_ptr<ui::Button> orderStatusButton;
  std::shared_ptr<OrderDetailModel> orderDetailModel;
  std::shared_ptr<TransitioningDelegate> transitionDelegate;
  long long accountImageIndex = 0;

  void configBehaviour();
  void creatHeaderRefresh();
  void endRefresh();
  void resolveOrderDetailDataWithModel(const std::shared_ptr<OrderDetailModel>& model);
  void orderStatusButtonTitle(const std::string& title, Action action, bool canConnectKefu);
  void onlyConnectKefuButtonConfigUI();

  // Actions.
  void payButtonClick();
  void checkCardKami();
  void getAccountInfo();
  void validateBuyerIdentity();
  void connectionKefu();
  void connectionKefuPlus();
  void handleSendResult(int code);
  void downloadAccountImagesData();
  static void setQQSender(QQSender sender);

  // Table.
  long numberOfSectionsInTableView(ui::TableView& table) override;
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& table, long section) override;
  void configCell(OrderDetailBaseCell& cell, ui::IndexPath indexPath);

  // Payment screen.
  void paymentSuccess() override;
  void paymentFailure() override;
  void paymentLoginOut() override;
  // Rows.
  void reloadOrderDetailData() override;
  void showAccountImages() override;
  void showJSReceiveInfoDeliverPlaceImageUrl() override;
  // Identity check.
  void validateIdentitySuccess() override;

 private:
  std::shared_ptr<OrderDetailCellConfig> configAt(ui::IndexPath indexPath) const;
  void reloadWithProgressOverScreen();
  void openChat(const std::string& title);
};

}  // namespace vorn
