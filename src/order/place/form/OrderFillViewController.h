#pragma once

#include <memory>
#include <vector>

#include "foundation/DeletedRows.h"
#include "foundation/KeyboardObserver.h"
#include "foundation/Money.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/FilledField.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/LoadFailedView.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class OrderListDataModel;

// The order form, scene "OrderFillViewController" of "Main": loads the offer's configuration by
// trading mode, shows the rows of that mode, keeps the total up to date, keeps the receiving-role
// row filled from the buyer's saved roles, logs a buyer in by SMS code when needed and creates
// the order, which it hands to `pushPayVC`. Main run loop only.
class OrderFillViewController : public BaseViewController,
                                public OrderFillScreen,
                                public LoadFailedViewDelegate,
                                public UIViewControllerLoginStatusDelegate,
                                public OrderFillBaseCellDelegate,
                                public WriteInfoDetegate,
                                public OrderFillIncrementInfoDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
 public:
  using Section = std::vector<std::shared_ptr<OrderFillCellConfig>>;

  static constexpr double kBottomBarHeight = 48;

  ~OrderFillViewController() override;
  std::string className() const override { return "OrderFillViewController"; }

  // model and pushPayVC: from OrderFillScreen.
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Label> totalPriceLabel;
  std::weak_ptr<ui::Button> buyButton;
  // The table's distance from the bottom: the bottom bar, or the keyboard while it shows.
  double tableViewConstraintOfBottom = kBottomBarHeight;
  std::shared_ptr<LoadFailedView> loadFailView();
  std::vector<Section> dataArray;
  bool receiveInfoIsLoading = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void ConfigUI();
  void touchViewLoadDataAgain() override;
  void downloadDanBaoOrderConfig();
  void downloadGoldBizDetail();
  void downloadNetAccountDetailData();
  void configDataArray();
  void calculateTotalPrice();
  // Adds the amount (negative: takes it off) to the chosen services' sum and shows the new total.
  void orerIncrementsPriceAdd(Money amount);
  void EventRespondWithUserLoginStatus(unsigned status) override;
  void loginClick();
  void keyboardWillShow(double keyboardHeight);
  void keyboardWillHide();
  void scrollTableView();

  // Row callbacks.
  void orderQtyIncrease() override;
  void orderQtyReduce() override;
  void orderIndemnityStatus(bool isOn) override;
  void changeIncrementSwitch(const std::shared_ptr<OrderIdIncrementModel>& model, bool SwitchIsOn) override;
  void SetOrderFillIncrementInfoDelegate(const std::shared_ptr<OrderIdIncrementModel>& model) override;

  // Submission.
  void buyButtonClick();
  // Forgets the quick login's code, its token and the number it went to, in the record and in
  // the rows (the countdown and a send on its way go too).
  void dropLoginCode();
  void quickLogin();
  void creatOrder();
  void postOrderWithEscort();
  void postOrderWithConsignment();
  void postOrderWithAccount();
  void pushPayViewControllerWithOrder(const std::shared_ptr<OrderListDataModel>& order);

  // The receiving-role row.
  void downloadReceiveInfoList();
  void updateReceiveInfoDBWithReceiveInfoList(const std::vector<std::shared_ptr<OrderConfigModel>>& list,
                                              const std::shared_ptr<OrderFillBaseCell>& cell, DeletedRows::Mark asked);
  void updateReceiveInfoSeletedModel(const std::shared_ptr<OrderConfigModel>& role);
  void intoReceiveInfoFillVCStopLoadingOfReceiveinfoCell(const std::shared_ptr<OrderFillBaseCell>& cell);
  void receiveInfoTapCell(const std::shared_ptr<OrderFillBaseCell>& cell);
  void orderToReceiveInfoListControllerOfCell(const std::shared_ptr<OrderFillBaseCell>& cell);
  void orderToReceiveInfoFillControllerCompletion(std::function<void()> completion);
  void reloadReceiveInfoCell();
  void writeAchieveInfo(const std::shared_ptr<OrderConfigModel>& model,
                        const std::shared_ptr<ui::ViewController>& target) override;
  void ABAccountCloseRoleInfoWithMessage(const std::string& message) override;

  // Table.
  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<OrderFillViewController> self();
  bool isAccountTrade() const;
  bool hasQuickLoginSection() const;
  std::shared_ptr<OrderFillBaseCell> receiveInfoCell();
  static void idle(const std::shared_ptr<OrderFillBaseCell>& cell);
  void layoutTable();

  std::shared_ptr<LoadFailedView> loadFailView_;
  KeyboardObserver keyboard_;
  FilledField roles_;  // what the saved roles put into the receiving role and contacts
};

}  // namespace vorn
