/*
 * Turns one order into table sections and button actions, and answers the table, the rows, the
 * payment screen and the identity check. resolveOrderDetailDataWithModel is where data enters: it
 * replaces dataSource, rebinds the main and customer-service buttons to the order's state and may
 * start the screenshot download, whose answer reloads the table. The table callbacks look rows up
 * through configAt. Actions lock the weak screen pointer first and end quietly once the screen is
 * gone. tableView has to be set before configBehaviour and creatHeaderRefresh, which otherwise do
 * nothing.
 */
#include "order/follow/detail/OrderDetailBehaviour.h"

#include "foundation/OperationHelp.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/TransitioningDelegate.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/detail/NetCSRchxOpenModel.h"
#include "order/follow/detail/NetIDGetOrderImagesModel.h"
#include "order/follow/detail/OrderDetailCoordinater.h"
#include "order/follow/detail/OrderDetailViewController.h"
#include "order/follow/detail/OrderPictureBrowser.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "foundation/app/PaymentTransitionAnimation.h"
#include "platform/core/Reset.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

namespace {

const ui::Color kBehaviourOrange = ui::Color::rgb255(255, 102, 0);
const ui::Color kBehaviourGrey = ui::Color::rgb255(215, 217, 215);
const ui::Color kLight = ui::Color::rgb255(255, 247, 242);

// The static is initialised on first use, so the reset is registered once. The reset empties the
// sender, after which connectionKefuPlus falls back to result code 1.
OrderDetailBehaviour::QQSender& qqSender() {
  static OrderDetailBehaviour::QQSender sender = [] {
    platform::registerReset([] { qqSender() = nullptr; });
    return OrderDetailBehaviour::QQSender();
  }();
  return sender;
}

bool isLoggedIn() { return OrderSession::isLoggedIn(); }

void event(const char* id) { platform::outside::Analytics::shared()->event(id); }

}  // namespace

OrderDetailBehaviour::OrderDetailBehaviour() : transitionDelegate(std::make_shared<TransitioningDelegate>()) {}

void OrderDetailBehaviour::setQQSender(QQSender sender) { qqSender() = std::move(sender); }

// ---- table set-up

void OrderDetailBehaviour::configBehaviour() {
  auto table = tableView.lock();
  if (!table) return;
  table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 0.01}));
  // shared_from_this needs a shared_ptr that already owns the object, so this set-up cannot move
  // into the constructor.
  auto self = shared_from_this();
  table->setDataSource(self);
  table->setDelegate(self);
}

void OrderDetailBehaviour::creatHeaderRefresh() {
  auto table = tableView.lock();
  if (!table) return;
  // The table's refresh header keeps the block, so the block holds the behaviour weakly and does
  // not prolong its life.
  std::weak_ptr<OrderDetailBehaviour> weak = shared_from_this();
  table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
    auto self = weak.lock();
    if (!self) return;
    // Passes no view, where reloadWithProgressOverScreen passes the screen's own view for the
    // progress.
    if (auto screen = self->orderDeatilController.lock()) screen->downloadOrderDetailDataShowLoadView(nullptr);
  }));
}

void OrderDetailBehaviour::endRefresh() {
  if (auto table = tableView.lock(); table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
}

// ---- rows and buttons

void OrderDetailBehaviour::resolveOrderDetailDataWithModel(const std::shared_ptr<OrderDetailModel>& model) {
  orderDetailModel = model;
  dataSource.clear();
  // The remembered page belongs to the pictures of the order shown before, so browsing starts at
  // the first picture again.
  accountImageIndex = 0;
  if (!model) return;
  // A missing type becomes -1, which matches none of the types tested below.
  const long long basicType = model->BasicType.isNilOrNull() ? -1 : model->BasicType.intValue();
  // Either field makes the rows those of an account order, while the buttons below go by basicType
  // alone. With BasicType 1 and ServiceType 5 the rows are an account's, yet a paid order gets
  // just the customer-service button.
  const bool account = basicType == 2 || (!model->ServiceType.isNilOrNull() && model->ServiceType.intValue() == 5);
  dataSource = account ? OrderDetailCoordinater::getAccountDataSourceConfigWithModel(model)
                       : OrderDetailCoordinater::getNormalDataSourceConfigWithModel(model);
  if (auto table = tableView.lock()) table->reloadData();

  if (auto kefu = connectionKefuButton.lock()) {
    kefu->setBorderColor(kBehaviourOrange);
    kefu->setBorderWidth(1);
  }
  if (auto main = orderStatusButton.lock()) {
    // The same button serves every state and this method runs again on each load. Enabling it
    // undoes the grey state a former order may have left, and dropping its target keeps a tap from
    // also running the action of an earlier state, such as paying once the order is paid.
    main->setEnabled(true);
    main->removeTarget(this);
  }
  const bool cardSecrets = basicType == 5 && model->CardType.intValue() == 2;
  const bool quick = model->IsQuickPublishOrder.boolValue();
  // Steps 1 and 2 both start the screenshot download at the end of this method. Step 2 is also
  // what opens the extraction of a paid account.
  const int paidStep = OperationHelp::accountStatusOfPaidWithOrderFlowStatus(model->OrderFlowStatusValue);
  switch (model->orderType.isNilOrNull() ? -1 : model->orderType.intValue()) {
    case OrderDetailModel::kWaitPay:
      orderStatusButtonTitle("立即支付", &OrderDetailBehaviour::payButtonClick, false);
      break;
    case OrderDetailModel::kPaid:
      // The first match wins: card secrets (type 5 with CardType 2), then accounts (type 2), then
      // customer service alone. A paid account order at step 1 gets the extract title in grey
      // without an action; at step 2 it becomes tappable, unless the order is quick-published.
      if (cardSecrets) orderStatusButtonTitle("卡号卡密", &OrderDetailBehaviour::checkCardKami, true);
      else if (basicType == 2 && paidStep == 2 && !quick) orderStatusButtonTitle("提取帐号", &OrderDetailBehaviour::getAccountInfo, true);
      else if (basicType == 2) orderStatusButtonTitle("提取帐号", nullptr, true);
      else onlyConnectKefuButtonConfigUI();
      break;
    case OrderDetailModel::kFinished:
      // A finished account order no longer depends on paidStep; being quick-published is the one
      // thing that greys its button.
      if (cardSecrets) orderStatusButtonTitle("卡号卡密", &OrderDetailBehaviour::checkCardKami, true);
      else if (basicType == 2) orderStatusButtonTitle("提取帐号", quick ? nullptr : &OrderDetailBehaviour::getAccountInfo, true);
      else onlyConnectKefuButtonConfigUI();
      break;
    case OrderDetailModel::kCancelled:
      if (auto main = orderStatusButton.lock()) main->setHidden(true);
      if (auto kefu = connectionKefuButton.lock()) kefu->setHidden(true);
      break;
    default: break;
  }
  // The rows are already on show without waiting for the pictures; the answer sets them on the
  // model and reloads the table.
  if (paidStep == 1 || paidStep == 2) downloadAccountImagesData();
}

// A null action shows the step without letting it be taken: the button turns grey and disabled.
// The main button is neither enabled nor freed of its old target here, so the caller has to do
// both first, as resolveOrderDetailDataWithModel does.
void OrderDetailBehaviour::orderStatusButtonTitle(const std::string& title, Action action, bool canConnectKefu) {
  if (auto kefu = connectionKefuButton.lock()) {
    kefu->setHidden(!canConnectKefu);
    // Removed before it is added again, so that repeated loads leave one registration and a tap
    // opens one chat.
    kefu->removeTarget(this);
    if (canConnectKefu) kefu->addTarget(this, &OrderDetailBehaviour::connectionKefu, ui::ControlEvent::TouchUpInside);
  }
  auto main = orderStatusButton.lock();
  if (!main) return;
  main->setHidden(false);
  // Takes off the border that onlyConnectKefuButtonConfigUI may have put on this same button.
  main->setBorderWidth(0);
  main->setTitle(title);
  main->setTitleColor(ui::Color::whiteColor());
  if (action) {
    main->setBackgroundColor(kBehaviourOrange);
    main->addTarget(this, action, ui::ControlEvent::TouchUpInside);
  } else {
    main->setBackgroundColor(kBehaviourGrey);
    main->setEnabled(false);
  }
}

// The main button itself becomes the way to customer service, so the separate one is hidden
// instead of offering the same action twice. Border, background and title colour are all set
// because the button may still have the filled look of an earlier state. The old target must
// already be gone, or a tap would run both actions.
void OrderDetailBehaviour::onlyConnectKefuButtonConfigUI() {
  if (auto kefu = connectionKefuButton.lock()) kefu->setHidden(true);
  auto main = orderStatusButton.lock();
  if (!main) return;
  main->setHidden(false);
  main->setEnabled(true);
  main->setBorderColor(kBehaviourOrange);
  main->setBorderWidth(1);
  main->setBackgroundColor(kLight);
  main->setTitle("联系客服");
  main->setTitleColor(kBehaviourOrange);
  main->addTarget(this, &OrderDetailBehaviour::connectionKefu, ui::ControlEvent::TouchUpInside);
}

// ---- actions

void OrderDetailBehaviour::payButtonClick() {
  // The state is read at the tap, not taken from when the button was set up, as the model may have
  // changed since. A missing order or type gives -1 and ends in the expired message.
  const long long state =
      !orderDetailModel || orderDetailModel->orderType.isNilOrNull() ? -1 : orderDetailModel->orderType.intValue();
  if (state != OrderDetailModel::kWaitPay) {
    // An order paid meanwhile (elsewhere, or by an earlier tap) is not an expired one: the
    // detail beneath already shows it paid.
    const bool paid = state == OrderDetailModel::kPaid || state == OrderDetailModel::kFinished;
    UIKitHelper::showAlertView(paid ? kAlreadyPaid : "该订单已过期不能支付，请重新下单");
    return;
  }
  auto screen = orderDeatilController.lock();
  if (!screen) return;
  event("kUMOrderDetailUserRespondPay");
  auto payment = ui::Storyboard::storyboardWithName("Payment")->instantiateViewControllerWithIdentifier("PaymentViewController");
  if (!payment) return;
  if (auto handOver = handOverTo<PaymentScreen>(payment)) {
    handOver->model = screen->listModel;
    // Through this delegate a payment's success and failure both reload the order, and a logout
    // leads to the home tab.
    handOver->delegate = std::static_pointer_cast<PaymentViewDelegate>(shared_from_this());
  }
  // The transition and the custom style have to be in place before presentViewController starts
  // the presentation.
  transitionDelegate->setTransitionClass(std::make_shared<PaymentTransitionAnimation>(), nullptr);
  payment->setTransitioningDelegate(transitionDelegate);
  payment->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  screen->presentViewController(payment, true);
}

void OrderDetailBehaviour::checkCardKami() {
  auto screen = orderDeatilController.lock();
  // The secrets are pushed, not presented like the payment, so without a navigation controller the
  // tap does nothing.
  if (!screen || !screen->navigationController()) return;
  auto secrets = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("PointSecretReceController");
  if (!secrets) return;
  if (auto handOver = handOverTo<PointSecretReceScreen>(secrets))
    handOver->orderId = screen->listModel ? screen->listModel->Id.stringValue() : std::string();
  screen->navigationController()->pushViewController(secrets, true);
}

// Extraction takes two stages: the identity check opens first, and its success report,
// validateIdentitySuccess, pushes the extraction screen.
void OrderDetailBehaviour::getAccountInfo() { validateBuyerIdentity(); }

void OrderDetailBehaviour::validateBuyerIdentity() {
  auto screen = orderDeatilController.lock();
  if (!screen) return;
  // Without a login the tap ends at the login screen, and the identity check is not opened by this
  // call.
  if (!isLoggedIn()) {
    GlobalCoordinator::presentLoginController(screen, true);
    return;
  }
  event("kUMUserGetAccountInfoRespond");
  auto check = UIKitHelper::getOrderStoryBoard()->instantiateViewControllerWithIdentifier("OrderCheckBuyerInfoController");
  if (!check) return;
  if (auto handOver = handOverTo<OrderCheckBuyerInfoScreen>(check))
    handOver->delegate = std::static_pointer_cast<OrderCheckBuyerInfoDelegate>(shared_from_this());
  GlobalCoordinator::sharedInstance()->animationController(check, std::make_shared<PaymentTransitionAnimation>(), nullptr);
  screen->presentViewController(check, true);
}

// Second stage of the extraction, called by the identity check. The login is tested again because
// the session can end while the check is open.
void OrderDetailBehaviour::validateIdentitySuccess() {
  auto screen = orderDeatilController.lock();
  if (!screen) return;
  if (!isLoggedIn()) {
    GlobalCoordinator::presentLoginController(screen, true);
    return;
  }
  auto extract = UIKitHelper::getOrderStoryBoard()->instantiateViewControllerWithIdentifier("OrderExtractAccountInfoController");
  if (!extract || !screen->navigationController()) return;
  if (auto handOver = handOverTo<OrderExtractAccountInfoScreen>(extract))
    handOver->orderId = screen->listModel ? screen->listModel->Id.stringValue() : std::string();
  screen->navigationController()->pushViewController(extract, true);
}

// An empty title leaves the chat with the one it was made with. Without an order the state passed
// on is 0.
void OrderDetailBehaviour::openChat(const std::string& title) {
  auto screen = orderDeatilController.lock();
  if (!screen) return;
  const long long state = orderDetailModel ? orderDetailModel->orderType.intValue() : 0;
  auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(orderDetailModel, state);
  if (chat && !title.empty()) chat->setTitle(title);
  CustomerServiceChat::showChat(*screen, chat);
}

void OrderDetailBehaviour::connectionKefu() {
  event("kUMOrderDetailUserLinkKefuRespond");
  openChat({});
}

// Asks for the customer-service configuration first and picks the channel from the answer: a QQ
// conversation when IsOpen is false, otherwise the chat, with a particular agent if IsOpenOneToOne
// is set. A failed request changes nothing on the screen.
void OrderDetailBehaviour::connectionKefuPlus() {
  if (!orderDetailModel) return;
  auto request = NetRestDoBaseModel::create<NetCSRchxOpenModel>();
  if (auto table = tableView.lock()) request->view = table->superview();
  auto self = shared_from_this();  // the configuration's answer keeps the behaviour until it has run
  request->modelLoadInfoWithPamaInfo(
      NetCSRchxOpenModel::getParaInfoWithOrderId(orderDetailModel->OrderId),
      [self, request] {
        if (!request->IsOpen) {
          // The order is looked at again here, since it may have been replaced or cleared while
          // the request ran.
          const std::string qq = self->orderDetailModel ? self->orderDetailModel->KefuQQ.stringValue() : std::string();
          auto& send = qqSender();
          // With no sender set the code is 1, so handleSendResult shows the not-installed alert.
          self->handleSendResult(send ? send(qq) : 1);
          return;
        }
        // The agent is chosen before openChat makes the chat. IsOpenOneToOne counts only past the
        // IsOpen test above.
        if (request->IsOpenOneToOne) CustomerServiceChat::setCustomerChater(request->HuanXinKefuId.stringValue());
        // connectionKefu logs the same event, but this path goes straight to openChat and has to
        // log it itself.
        event("kUMOrderDetailUserLinkKefuRespond");
        self->openChat(request->IsOpenOneToOne ? "Vorn交易客服" : "");
      },
      [] {});
}

// Codes 3, 4 and 5 share one message. A code not listed, 0 among them, returns without an alert,
// so message is set whenever the alert is built.
void OrderDetailBehaviour::handleSendResult(int code) {
  const char* message = nullptr;
  switch (code) {
    case 1: message = "未安装手Q"; break;
    case 2: message = "API接口不支持"; break;
    case 3:
    case 4:
    case 5: message = "发送参数错误"; break;
    case 6: message = "App未注册"; break;
    case -1: message = "发送失败"; break;
    default: return;
  }
  ui::AlertView::make("Error", message, nullptr, "取消")->show();
}

void OrderDetailBehaviour::downloadAccountImagesData() {
  auto screen = orderDeatilController.lock();
  if (!screen) return;
  auto request = NetRestDoBaseModel::create<NetIDGetOrderImagesModel>();
  request->pamaToken = OrderSession::token();
  // The behaviour is the owner; the request is the screen's, and goes with it.
  startGuardedRequest(
      *this, request,
      NetIDGetOrderImagesModel::getOrderImagesParamterWithOrderId(screen->listModel ? screen->listModel->Id
                                                                                    : platform::Value()),
      [](OrderDetailBehaviour& self, const auto& request) {
        // The order may have been cleared while the request ran. An answer without success or
        // without a list leaves the pictures already on the model as they are.
        if (!self.orderDetailModel || request->IsSucceed.intValue() != 1 || !request->OrderIDImages) return;
        self.orderDetailModel->accountImagesList = *request->OrderIDImages;
        // The rows were filled before the pictures came; the reload runs setModel again so that
        // they can show them.
        if (auto table = self.tableView.lock()) table->reloadData();
      });
  screen->addRequestManangerWithModel(request);
}

void OrderDetailBehaviour::showAccountImages() {
  if (!orderDetailModel || !orderDetailModel->accountImagesList || orderDetailModel->accountImagesList->empty()) return;
  // accountImageIndex counts from 1 and the browser's start page from 0: after closing on 3, the
  // next opening starts at page 2. Both 0, meaning nothing viewed yet, and 1 open the first
  // picture.
  const long long page = accountImageIndex >= 1 ? accountImageIndex - 1 : 0;
  std::weak_ptr<OrderDetailBehaviour> weak = shared_from_this();
  OrderPictureBrowser::show(*orderDetailModel->accountImagesList, page, [weak](long long closedOn) {
    if (auto self = weak.lock()) self->accountImageIndex = closedOn;
  });
}

// Wraps the single address in a picture record so that the screenshots' browser can show it. With
// one page there is no position to remember, hence no closing callback.
void OrderDetailBehaviour::showJSReceiveInfoDeliverPlaceImageUrl() {
  if (!orderDetailModel) return;
  auto picture = std::make_shared<DataTCImagePathModel>();
  picture->OriginalUrl = orderDetailModel->DeliverPlaceImageUrl.stringValue();
  OrderPictureBrowser::show({picture}, 0, nullptr);
}

// ---- table

std::shared_ptr<OrderDetailCellConfig> OrderDetailBehaviour::configAt(ui::IndexPath indexPath) const {
  // The table may still ask for rows it knew before dataSource was cleared, so both indexes are
  // checked. Callers take null as no row: a blank cell and a height of 0.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataSource.size()) return nullptr;
  const auto& section = dataSource[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= section.size()) return nullptr;
  return section[static_cast<std::size_t>(indexPath.row)];
}

long OrderDetailBehaviour::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataSource.size()); }

long OrderDetailBehaviour::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) return 0;
  return static_cast<long>(dataSource[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> OrderDetailBehaviour::cellForRowAtIndexPath(ui::TableView& table,
                                                                              ui::IndexPath indexPath) {
  auto config = configAt(indexPath);
  auto cell = config ? config->tableView(table) : nullptr;
  // The table is handed a cell even when there is no configuration or it yields none.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // Set before configCell, so the row already has its delegate when setModel runs.
  cell->delegate = std::static_pointer_cast<OrderDetailCellDelegate>(shared_from_this());
  configCell(*cell, indexPath);
  return cell;
}

void OrderDetailBehaviour::configCell(OrderDetailBaseCell& cell, ui::IndexPath indexPath) {
  if (auto config = configAt(indexPath)) cell.setModel(config->model);
}

// Fills the measured cell through the same configCell as the shown one, so the height comes from
// the same content. No delegate is set on this path.
double OrderDetailBehaviour::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto config = configAt(indexPath);
  if (!config) return 0;
  return table.heightForCellWithIdentifier(config->classNameOfCell, [this, indexPath](ui::TableViewCell& cell) {
    if (auto row = dynamic_cast<OrderDetailBaseCell*>(&cell)) configCell(*row, indexPath);
  });
}

double OrderDetailBehaviour::heightForHeaderInSection(ui::TableView&, long section) {
  // The height is kept on the section's first row, so an empty section has to be turned away
  // before front(), which is undefined on an empty vector.
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size() || dataSource[section].empty()) return 0;
  return dataSource[static_cast<std::size_t>(section)].front()->sectionHeight;
}

// ---- reports

void OrderDetailBehaviour::reloadWithProgressOverScreen() {
  if (auto screen = orderDeatilController.lock()) screen->downloadOrderDetailDataShowLoadView(screen->view());
}

// Neither outcome is written to the order here. Both download it again, and the buttons and rows
// follow from the state that comes back.
void OrderDetailBehaviour::paymentSuccess() { reloadWithProgressOverScreen(); }
void OrderDetailBehaviour::paymentFailure() { reloadWithProgressOverScreen(); }
void OrderDetailBehaviour::reloadOrderDetailData() { reloadWithProgressOverScreen(); }

void OrderDetailBehaviour::paymentLoginOut() {
  auto screen = orderDeatilController.lock();
  // Without a main tab bar there is no home tab to go back to, so the report is dropped.
  if (!screen || !GlobalCoordinator::sharedInstance()->MainTabBarController) return;
  screen->returnToHomeTab();
}

}  // namespace vorn
