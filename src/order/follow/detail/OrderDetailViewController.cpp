/*
 * Runs the order detail screen: it builds the views, loads the order and shows either the content
 * or the load-failed view. The table and buttons are handed to orderDetailBehaviour, which takes
 * in each loaded order, while this class keeps the requests and the choice of view. First load,
 * retry, login and payment recheck all go through downloadOrderDetailDataShowLoadView, so at most
 * the latest request is left to answer. showCurrentView swaps the root's single child, and
 * loadView must have made both candidates before viewDidLoad uses them.
 */
#include "order/follow/detail/OrderDetailViewController.h"

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/follow/detail/OrderDetailBehaviour.h"
#include "order/follow/detail/OrderDetailStatusCell.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace vorn {

namespace {

constexpr double kButtonHeight = 44;
constexpr double kWarningSeconds = 2.0;

}  // namespace

// The behaviour exists from construction on, because loadView fills it and the destructor posts
// with it even if no view was ever loaded.
OrderDetailViewController::OrderDetailViewController() : orderDetailBehaviour(std::make_shared<OrderDetailBehaviour>()) {}

OrderDetailViewController::~OrderDetailViewController() {
  // Only this screen's countdowns stop: other order details keep counting.
  platform::NotificationCenter::defaultCenter().post(OrderDetailStatusCell::kCloseNotification, platform::Value(),
                                                     orderDetailBehaviour);
}

void OrderDetailViewController::loadView() {
  BaseViewController::loadView();
  const ui::Rect bounds = view()->bounds();
  auto content = std::make_shared<ui::View>(bounds);
  content->setName("ContentView");
  // The list over the two buttons at the foot, filling whatever room the screen's bars leave.
  content->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // On a view 568 high the table takes 524 and the two buttons, each half the width, start at 524.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - kButtonHeight},
                                               ui::TableViewStyle::Grouped);
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  content->addSubview(table);
  // The row classes are registered while the table is still without data, so no row can be asked
  // for before its factory exists.
  OrderDetailCellConfig::registerCells(*table);
  auto kefu = std::make_shared<ui::Button>(ui::Rect{0, bounds.height() - kButtonHeight, bounds.width() / 2, kButtonHeight});
  kefu->setName("connectionKefuButton");
  kefu->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin |
                            ui::Autoresizing::FlexibleTopMargin);
  kefu->setTitle("联系客服");
  kefu->setTitleColor(ui::Color::rgb255(255, 102, 0));
  content->addSubview(kefu);
  auto main = std::make_shared<ui::Button>(
      ui::Rect{bounds.width() / 2, bounds.height() - kButtonHeight, bounds.width() / 2, kButtonHeight});
  main->setName("orderStatusButton");
  main->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleLeftMargin |
                            ui::Autoresizing::FlexibleTopMargin);
  content->addSubview(main);
  ContentView = content;

  // A nib that yields nothing is replaced by a view built in code, so loadFailView is never null
  // from here on and viewDidLoad can set its delegate without a check.
  loadFailView = ui::Nib::loadFirst<LoadFailedView>("LoadFailedView");
  if (!loadFailView) loadFailView = std::make_shared<LoadFailedView>(bounds);
  loadFailView->setName("loadFailView");
  loadFailView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);

  orderDetailBehaviour->tableView = table;
  orderDetailBehaviour->connectionKefuButton = kefu;
  orderDetailBehaviour->orderStatusButton = main;
}

void OrderDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = shared(this);
  // The links back to this screen are set before the behaviour is configured and before the first
  // download, whose outcome may show either view.
  orderDetailBehaviour->orderDeatilController = self;
  loadFailView->delegate = std::static_pointer_cast<LoadFailedViewDelegate>(self);
  setTitle("订单详情");
  showCurrentView(ContentView);
  orderDetailBehaviour->configBehaviour();
  orderDetailBehaviour->creatHeaderRefresh();
  auto navigation = navigationController();
  // The first load shows its progress over the whole navigation view when there is one; later
  // loads started here use this screen's own view.
  downloadOrderDetailDataShowLoadView(navigation ? navigation->view() : view());
  // The home button and the notification block outlive this call and hold the screen weakly, so
  // neither keeps it alive after it is closed.
  std::weak_ptr<OrderDetailViewController> weak = self;
  auto home = ui::BarButtonItem::withImage(ui::Image::imageNamed("tab_icon1"), ui::BarButtonItemStyle::Plain,
                                           [weak](ui::BarButtonItem&) {
                                             if (auto screen = weak.lock()) screen->backHomePage();
                                           });
  home->setName("backHomePage");
  navigationItem()->setRightBarButtonItem(home);
  setUserLoginStatusDelegate(self);
  // A payment may have ended with no payment screen to tell this one (an Alipay answer after the
  // sheet went, a balance payment never answered): the order is shown as the server holds it.
  platform::NotificationCenter::defaultCenter().addObserver(
      std::static_pointer_cast<void>(self), kPaymentRecheckNotification, [weak](const platform::Notification&) {
        // While another screen is presented over this one, the recheck is left alone.
        if (auto screen = weak.lock(); screen && !screen->presentedViewController())
          screen->downloadOrderDetailDataShowLoadView(screen->view());
      });
}

// Cancels the request in progress, if there is one, and starts another. The answer arrives through
// the callbacks below, which get the screen as an argument and capture nothing.
void OrderDetailViewController::downloadOrderDetailDataShowLoadView(const std::shared_ptr<ui::View>& progressView) {
  // Without this an older answer could arrive after a newer one and put stale data on screen.
  // loading_ is weak, so a request that is already gone needs no cancelling.
  if (auto earlier = loading_.lock()) earlier->cancleOperation();
  auto request = NetRestDoBaseModel::create<NetOrderDetailModel>();
  loading_ = request;
  request->view = progressView;
  request->pamaToken = OrderSession::token();
  // Without a list entry both parameters go in as empty values.
  const auto params = NetOrderDetailModel::getPamaInfoWithOrderId(listModel ? listModel->Id : platform::Value(),
                                                                  listModel ? listModel->ServiceType : platform::Value());
  startScreenRequest(
      *this, request, params,
      [](OrderDetailViewController& screen, const auto& request) {
        // The refresh header is ended first, ahead of the branches, so it closes on failure as
        // well as on success.
        screen.orderDetailBehaviour->endRefresh();
        auto model = request->orderDetailModel;
        if (model && model->isSuccessd) {
          screen.downloadOrderDetailDataSuccess(model);
          return;
        }
        // An answer that reports failure shows the server's message; an answer with no order in it
        // gets the fixed text.
        screen.showCurrentView(screen.loadFailView);
        UIKitHelper::showWarningTopAlertNavViewOfMessage(model ? model->ErrorMessage.stringValue() : "订单详情获取失败",
                                                         kWarningSeconds);
      },
      [](OrderDetailViewController& screen) { {
          // This second callback shows the failed view but raises no message of its own.
          screen.orderDetailBehaviour->endRefresh();
          screen.showCurrentView(screen.loadFailView);
        } });
}

// The behaviour takes the order before the content is shown and before any payment starts, so
// payButtonClick works on the order just loaded.
void OrderDetailViewController::downloadOrderDetailDataSuccess(const std::shared_ptr<OrderDetailModel>& model) {
  orderDetailBehaviour->resolveOrderDetailDataWithModel(model);
  showCurrentView(ContentView);
  if (isImmediatelyPay) {
    // Cleared before the click, so a reload, including one that the payment itself brings about,
    // does not start paying again.
    isImmediatelyPay = false;
    orderDetailBehaviour->payButtonClick();
  }
}

void OrderDetailViewController::showCurrentView(const std::shared_ptr<ui::View>& shown) {
  auto root = view();
  while (!root->subviews().empty()) root->subviews().back()->removeFromSuperview();
  // A null view just leaves the root empty.
  if (!shown) return;
  // The frame is set on each showing, since the root may have changed size while this view was out
  // of it.
  shown->setFrame({0, 0, root->bounds().width(), root->bounds().height()});
  root->addSubview(shown);
}

void OrderDetailViewController::touchScreenReload() { downloadOrderDetailDataShowLoadView(view()); }

// Selects the first tab, then leaves this screen by the way it was opened: inside a tab's
// navigation it pops to the root, otherwise it is dismissed as a presented screen.
void OrderDetailViewController::returnToHomeTab() {
  if (auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController) tabs->setSelectedIndex(0);
  auto navigation = navigationController();
  if (navigation && navigation->tabBarController()) navigation->popToRootViewControllerAnimated(true);
  else dismissViewControllerAnimated(true);
}

void OrderDetailViewController::backHomePage() { returnToHomeTab(); }

// Only status 0 reloads. The new request reads the token again, so it goes out with the one the
// session holds at that moment.
void OrderDetailViewController::EventRespondWithUserLoginStatus(unsigned status) {
  if (status == 0) downloadOrderDetailDataShowLoadView(view());
}

}  // namespace vorn
