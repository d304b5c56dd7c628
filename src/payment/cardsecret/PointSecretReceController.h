#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/Forward.h"
#include "foundation/widgets/LoadFailedView.h"

namespace vorn {

class CardSecretModel;
class NetOrderDetailModel;

// The card secrets of a paid card order (scene "PointSecretReceController" of "Main"): one
// section of three rows per delivered card (number, password fetched when shown, expiry), the
// buyer's receipt confirmation and the chat about the order. Main run loop only.
class PointSecretReceController : public BaseTableViewController,
                                  public PointSecretReceScreen,
                                  public LoadFailedViewDelegate {
 public:
  using CardList = std::vector<std::shared_ptr<CardSecretModel>>;

  std::shared_ptr<NetOrderDetailModel> netOrder;
  std::shared_ptr<CardList> cardArr;
  std::shared_ptr<LoadFailedView> loadFailView;
  std::weak_ptr<ui::View> headView;
  std::weak_ptr<ui::View> footView;
  std::weak_ptr<BaseButton> consigneeButton;

  void setOrderId(const std::string& id) { orderId = id; }

  void loadView() override;
  void viewDidLoad() override;

  void downloadOrderInfo();
  void touchViewLoadDataAgain() override;
  void receiveButtonClick(ui::Button& sender);
  void questionClick();

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // A row is as tall as the text it shows needs (44 for two lines and fewer).
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void showFailure(const std::string& text);
};

}  // namespace vorn
