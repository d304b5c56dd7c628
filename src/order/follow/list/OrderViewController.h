#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/ScrollTitleView.h"
#include "order/follow/list/OrderListView.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

// My orders, scene "OrderViewController" of the storyboard "Order": four status groups under a
// row of titles, one horizontally paged list each, opened on the group of its hand-over
// (OrderListScreen's orderType); the group that becomes current is refreshed, and so is the
// current one when a payment screen has closed (kPaymentEndedNotification), over a page under way.
// It opens an order's detail (to pay at once from the pay button), the chat about a paid order,
// or goes back to the home tab from an empty list. Main run loop only.
class OrderViewController : public BaseViewController,
                            public OrderListScreen,
                            public ui::ScrollViewDelegate,
                            public OrderListViewDelegate,
                            public ScrollTitleViewDelegate {
 public:
  static constexpr long kScrollTag = 1001;
  static constexpr double kTitleHeight = 40;

  // orderType (OrderListScreen): the status group to open on, set by the opener.
  long long page = 0;
  std::vector<std::string> moduleArray;
  std::weak_ptr<ScrollTitleView> titleView;
  std::shared_ptr<ui::ScrollView> scrollView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void UIConfig();
  void startRoadData();
  // A payment ended (or may have): the group shown is loaded afresh, over a page under way.
  void reloadAfterPayment();
  void changeButtonStatus(const std::shared_ptr<ui::Button>& button);
  void downloadOrderDetailInfoWithOrderId(const platform::Value& orderId, const platform::Value& serviceType);
  // The page of a group (the scroll view's i-th subview).
  std::shared_ptr<OrderListView> listOfGroup(long long group) const;

  void scrollTitleViewDidSeletedIndex(long long index) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void pushPayControllerWith(const std::shared_ptr<OrderListDataModel>& model) override;
  void pushServerChatControllerWith(const std::shared_ptr<OrderListDataModel>& model) override;
  void pushOrderDetailControllerWith(const std::shared_ptr<OrderListDataModel>& model) override;
  void pushIndexController() override;

 private:
  void openDetail(const std::shared_ptr<OrderListDataModel>& model, bool pay);
  std::string titleOf(long long group) const;
};

}  // namespace vorn
