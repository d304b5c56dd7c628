/*
 * Runs the screen of the user's orders: a row of four titles over a horizontally paged scroll view
 * with one order list per page. page is the group on show, and orderType is brought level with it
 * whenever a load starts. A tap on a title moves the scroll view and then loads; a swipe comes in
 * through scrollViewDidScroll, which moves the line under the titles and loads once another page
 * is reached. Both ways end in startRoadData. The lists call back through the delegate methods,
 * which open an order's detail or chat, or go back to the first tab. loadView makes titleView
 * before viewDidLoad has UIConfig fill it.
 */
#include "order/follow/list/OrderViewController.h"

#include <cmath>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/requests/NetOrderDetailModel.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"

namespace vorn {

namespace {

// Shared by the bar style and the title row, so that the two join without a visible edge.
const ui::Color kBarColor = ui::Color::rgb255(246, 246, 246);

}  // namespace

// A group outside moduleArray gives an empty title instead of reading past the end: with four
// titles, 3 is the last that has a text and 4 or -1 gives none.
std::string OrderViewController::titleOf(long long group) const {
  return group >= 0 && static_cast<std::size_t>(group) < moduleArray.size() ? moduleArray[group] : std::string();
}

// The title row is owned by the view it is added to; titleView is a weak reference, which is why
// its users lock it and check the result first.
void OrderViewController::loadView() {
  BaseViewController::loadView();
  auto titles = std::make_shared<ScrollTitleView>(ui::Rect{0, 0, ui::screenWidth(), kTitleHeight});
  titles->setName("titleView");
  view()->addSubview(titles);
  titleView = titles;
}

void OrderViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The position in this list is the group number and matches the client order states: 0 waiting
  // for payment, 1 paid, 2 finished, 3 cancelled. It must be filled before UIConfig, which hands
  // it to the title row and takes the screen's title from it.
  moduleArray = {"待付款", "已付款", "交易成功", "交易取消"};
  // The group the screen opens on becomes part of the event name, so orderType 1 is counted as
  // "kUMUserOrderStatusClick1".
  platform::outside::Analytics::shared()->event("kUMUserOrderStatusClick" + std::to_string(orderType));
  UIConfig();
  // An order paid (or tried) from a detail opened here may have left the group shown.
  std::weak_ptr<OrderViewController> weak = shared(this);
  // Both notifications lead to the same reload. The handler holds the screen weakly, so it does
  // not keep the screen alive by itself and does nothing once the screen is gone.
  for (const char* name : {kPaymentEndedNotification, kPaymentRecheckNotification})
    platform::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<void>(shared(this)), name, [weak](const platform::Notification&) {
          if (auto screen = weak.lock()) screen->reloadAfterPayment();
        });
}

void OrderViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Set on each appearance, not once at loading, so the style is applied again on return from a
  // pushed detail or chat.
  setStyleWithIsDefaultBackGround(*this, false, kBarColor, std::nullopt);
  navigationBarline()->setHidden(true);
}

void OrderViewController::UIConfig() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  const double width = screen.width();
  auto self = shared(this);
  if (auto titles = titleView.lock()) {
    titles->configUIWithModuleArray(moduleArray);
    titles->delegate = std::static_pointer_cast<ScrollTitleViewDelegate>(self);
    titles->setType(orderType);
    titles->setBackgroundColor(kBarColor);
  }
  // The content height set below comes to the same value, since 64 + 40 = 104: a screen 667 high
  // gives 563 for both. With nothing taller than the frame, this scroll view moves sideways and
  // vertical scrolling is left to the lists.
  const double height = screen.height() - 64 - kTitleHeight;
  scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, kTitleHeight, width, height});
  scrollView->setName("scrollView");
  scrollView->setTag(kScrollTag);
  scrollView->setContentSize({4 * width, screen.height() - 104});
  scrollView->setPagingEnabled(true);
  scrollView->setShowsHorizontalScrollIndicator(false);
  scrollView->setShowsVerticalScrollIndicator(false);
  scrollView->setBounces(false);
  scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
  view()->addSubview(scrollView);
  // The page count 4 must agree with the content width above, the titles in moduleArray and the
  // loop in reloadAfterPayment; a change to one needs the others changed too.
  for (long long i = 0; i < 4; ++i) {
    auto list = OrderListView::make({static_cast<double>(i) * width, 0, width, height});
    list->setName("orderList" + std::to_string(i));
    list->delegate = std::static_pointer_cast<OrderListViewDelegate>(self);
    list->orderType = i;
    list->configDataArray();
    scrollView->addSubview(list);
  }
  // page is set before the offset, because the delegate is already in place. For orderType 2 and a
  // width of 375 the offset is 750, which scrollViewDidScroll reads as page 2 and takes for no
  // change, so the group is loaded once, by the call below.
  page = orderType;
  setTitle(titleOf(page));
  scrollView->setContentOffset({static_cast<double>(page) * width, 0});
  startRoadData();
}

// Counts the order lists among the subviews and passes over views of other types, so a view the
// scroll view adds for itself does not shift the numbering. Gives null before UIConfig has made
// the scroll view and for a group that has no list.
std::shared_ptr<OrderListView> OrderViewController::listOfGroup(long long group) const {
  if (!scrollView || group < 0) return nullptr;
  const auto& pages = scrollView->subviews();
  std::size_t index = 0;
  for (const auto& view : pages) {
    auto list = std::dynamic_pointer_cast<OrderListView>(view);
    if (!list) continue;
    if (index++ == static_cast<std::size_t>(group)) return list;
  }
  return nullptr;
}

// Loads the current group by starting its list's refresh header, as if the user had pulled it
// down. page must already hold the new group, because orderType is copied from it here.
void OrderViewController::startRoadData() {
  orderType = page;
  if (auto list = listOfGroup(page)) list->tableView->refreshHeader()->beginRefreshing();
}

void OrderViewController::reloadAfterPayment() {
  // A page asked before the payment tells the orders as they were: the group shown, and any other
  // with a page under way, asks again over it.
  for (long long group = 0; group < 4; ++group) {
    auto list = listOfGroup(group);
    if (list && (group == page || list->pageUnderWay())) list->reload();
  }
  // This path does not go through startRoadData, so orderType is brought level with page here as
  // well.
  orderType = page;
}

void OrderViewController::scrollTitleViewDidSeletedIndex(long long index) {
  // page changes before the scroll view moves, so arriving at the new offset is no page change for
  // scrollViewDidScroll and does not start a second load. The load itself waits for the end of the
  // animation.
  page = index;
  setTitle(titleOf(page));
  const double width = ui::screenWidth();
  std::weak_ptr<OrderViewController> weak = shared(this);
  ui::View::animate(
      0.2, [this, width] { scrollView->setContentOffset({static_cast<double>(page) * width, 0}); },
      [weak](bool) {
        if (auto screen = weak.lock()) screen->startRoadData();
      });
}

void OrderViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
  // Scroll events of views with another tag are left alone.
  if (scroll.tag() != kScrollTag) return;
  const double x = scroll.contentOffset().x;
  const double contentWidth = scroll.contentSize().width;
  // The check on contentWidth also guards the division by it below.
  if (x < 0 || x > contentWidth || contentWidth <= 0) return;
  const double width = ui::screenWidth();
  auto titles = titleView.lock();
  if (titles && titles->lineLabel) {
    ui::Rect frame = titles->lineLabel->frame();
    // Scales the offset from the content's width to the screen's: at x = 375 of 1500 on a screen
    // 375 wide, the line stands at 93.75, the start of the second quarter.
    frame.origin.x = x * width / contentWidth;
    titles->lineLabel->setFrame(frame);
  }
  // Going forward, the page changes as soon as the whole part of q passes it. Going back, it
  // changes when q is exactly an earlier page: from page 2 at width 375, x = 700 gives 1.87 and is
  // ignored, while x = 375 gives 1 and selects page 1. Otherwise the first step of a backward
  // swipe would already switch.
  const double q = x / width;
  const auto whole = static_cast<long long>(std::floor(q));
  if (whole == page) return;
  if (whole > page) {
    page = whole;
  } else if (q == static_cast<double>(page - 1) || q == static_cast<double>(page - 2) || q == static_cast<double>(page - 3)) {
    page = static_cast<long long>(q);
  } else {
    return;
  }
  // The title buttons are looked up by tag, 101 for group 0 to 104 for group 3.
  if (titles) changeButtonStatus(std::dynamic_pointer_cast<ui::Button>(titles->viewWithTag(101 + page)));
}

// Moves the selected mark from the old button to the new one. Without a button the title is still
// set and the group still loaded, so the list does not depend on the title row.
void OrderViewController::changeButtonStatus(const std::shared_ptr<ui::Button>& button) {
  setTitle(titleOf(page));
  if (auto titles = titleView.lock(); titles && button) {
    if (auto selected = titles->seletedBtn.lock()) selected->setSelected(false);
    button->setSelected(true);
    titles->seletedBtn = button;
  }
  startRoadData();
}

void OrderViewController::openDetail(const std::shared_ptr<OrderListDataModel>& model, bool pay) {
  auto detail = UIKitHelper::getOrderStoryBoard()->instantiateViewControllerWithIdentifier("OrderDetailViewController");
  auto handOver = handOverTo<OrderDetailScreen>(detail);
  if (!handOver || !navigationController()) return;
  // The hand-over fields are filled before the push, so the detail screen has them when it comes
  // up. isImmediatelyPay is touched for the pay button alone and otherwise keeps its default.
  handOver->listModel = model;
  if (pay) handOver->isImmediatelyPay = true;
  navigationController()->pushViewController(detail, true);
}

void OrderViewController::pushPayControllerWith(const std::shared_ptr<OrderListDataModel>& model) { openDetail(model, true); }

void OrderViewController::pushOrderDetailControllerWith(const std::shared_ptr<OrderListDataModel>& model) {
  openDetail(model, false);
}

void OrderViewController::pushServerChatControllerWith(const std::shared_ptr<OrderListDataModel>& model) {
  if (model) downloadOrderDetailInfoWithOrderId(model->Id, model->ServiceType);
}

// Selects the first tab, then leaves this screen according to how it was opened: inside a tab's
// navigation it pops to the root, otherwise it is dismissed as a presented screen.
void OrderViewController::pushIndexController() {
  if (auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController) tabs->setSelectedIndex(0);
  auto navigation = navigationController();
  if (navigation && navigation->tabBarController()) navigation->popToRootViewControllerAnimated(false);
  else dismissViewControllerAnimated(true);
}

// Asks for the full order first, because the chat is opened with an order detail and the list
// holds a shorter record. The chat is pushed from the reply handler, after the model has passed
// its checks.
void OrderViewController::downloadOrderDetailInfoWithOrderId(const platform::Value& orderId,
                                                             const platform::Value& serviceType) {
  auto request = NetRestDoBaseModel::create<NetOrderDetailModel>();
  request->pamaToken = OrderSession::token();
  request->view = view();
  startGuardedRequest(*this, request, NetOrderDetailModel::getPamaInfoWithOrderId(orderId, serviceType),
                      [](OrderViewController& screen, const auto& request) {
                        auto model = request->orderDetailModel;
                        if (!model) return;
                        // Covers a failed load as well as an order this user may not pay;
                        // ErrorMessage tells which.
                        if (!model->isSuccessd) {
                          UIKitHelper::showWarningTopAlertNavViewOfMessage(model->ErrorMessage.stringValue(), 2.0);
                          return;
                        }
                        // The chat gets a record of its own, made from the exported properties, so
                        // setting orderType on it leaves the request's model unchanged.
                        auto copy = JsonRecord::modelWithDictionary<OrderDetailModel>(model->exportDictionary());
                        if (!copy) return;
                        copy->orderType = screen.orderType;
                        auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(copy, screen.orderType);
                        if (chat && screen.navigationController())
                          screen.navigationController()->pushViewController(chat, true);
                      });
}

}  // namespace vorn
