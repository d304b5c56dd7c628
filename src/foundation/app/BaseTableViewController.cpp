/*
 * Ties a table screen's life cycle to the shared screenbase helpers: bar items are set once the
 * view loads, the bar is styled on each appearance, and beginPage is paired with endPage on
 * leaving. Login changes travel from the observer through two overridable methods to the delegate.
 * The destructor cancels the screen's requests and ends the login observation.
 */
#include "foundation/app/BaseTableViewController.h"

#include "foundation/app/ScreenBase.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"

namespace vorn {

BaseTableViewController::~BaseTableViewController() {
  cancelRequestsOfScreen(*this);
  screenbase::stopObservingLoginStatus(this);
}

std::shared_ptr<ui::Label> BaseTableViewController::navigationBarline() {
  // Made on first use and then kept, so each appearance styles the same label.
  if (!navigationBarline_) navigationBarline_ = screenbase::makeNavigationBarline(*this);
  return navigationBarline_;
}

void BaseTableViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  // Held weakly so that the back action neither keeps the screen alive nor runs after it is gone.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  screenbase::setUpBarItems(*this, [weak] {
    if (auto self = std::static_pointer_cast<BaseTableViewController>(weak.lock())) self->baseBackClick();
  });
}

void BaseTableViewController::baseBackClick() { dismissViewControllerAnimated(true); }

void BaseTableViewController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  screenbase::beginPage(*this);
  screenbase::styleBarByDepth(*this, navigationBarline());
  screenbase::becomeCurrent(*this);
  // Comes after the styling by depth, so the custom push has the last word on the bar.
  if (customPushTransition) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    screenbase::styleCustomPush(*this, navigationBarline(), [weak] {
      if (auto self = std::static_pointer_cast<BaseTableViewController>(weak.lock())) self->baseBackClick();
    });
  }
}

void BaseTableViewController::viewWillDisappear(bool animated) {
  ui::TableViewController::viewWillDisappear(animated);
  screenbase::endPage(*this);
  UIKitHelper::hiddenWindowWarningView();
  screenbase::endActivityOfLeavingScreen(*this);
  // Reads the field, not the accessor, which would build a line just to remove it.
  if (navigationBarline_) navigationBarline_->removeFromSuperview();
}

void BaseTableViewController::setUserLoginStatusDelegate(
    const std::shared_ptr<UITabViewControllerLoginStatusDelegate>& delegate) {
  userLoginDelegate = delegate;
  // The callback holds a bare this, so it must not outlive the screen; the destructor stops the
  // observation.
  screenbase::observeLoginStatus(this, [this](unsigned status) {
    // Status 0 reaches the delegate as 0, while every other status reaches it as 1.
    if (status == 0) {
      receiveObserverUserLoginStatusNotification();
    } else {
      receiveObserverUserLoginOutStatusNotification();
    }
  });
}

void BaseTableViewController::receiveObserverUserLoginStatusNotification() {
  if (auto delegate = userLoginDelegate.lock()) delegate->EventRespondWithUserLoginStatus(0);
}

void BaseTableViewController::receiveObserverUserLoginOutStatusNotification() {
  if (auto delegate = userLoginDelegate.lock()) delegate->EventRespondWithUserLoginStatus(1);
}

double BaseTableViewController::heightForHeaderInSection(ui::TableView&, long) { return 12; }

void BaseTableViewController::touchesEnded(const std::vector<ui::Touch>&) { keyBoardHidden(); }

void BaseTableViewController::creatRefreshViewWithHeaderCallBack(std::function<void()> header,
                                                                 std::function<void()> footer) {
  auto table = tableView();
  table->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock(std::move(footer)));
  table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock(std::move(header)));
}

void BaseTableViewController::endRefreshing() {
  // The flags are cleared even when the view is not loaded; only the table's header and footer
  // need the view.
  isLoadMore = false;
  isRefreshing = false;
  if (!isViewLoaded()) return;
  auto table = tableView();
  if (auto header = table->refreshHeader()) header->endRefreshing();
  if (auto footer = table->refreshFooter()) footer->endRefreshing();
}

void BaseTableViewController::addRequestManangerWithModel(const std::shared_ptr<BaseNetRequestModel>& model) {
  // The qualifier picks the free function; inside the class the bare name would find this method
  // instead.
  vorn::addRequestManangerWithModel(*this, model);
}

}  // namespace vorn
