#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/WebView.h"
#include "platform/core/Value.h"

namespace vorn {

class DataGameListModel;
class DataRechargeTypeModel;
class DataSearchModel;
class IndexElementDataModel;
class OrderConfigModel;
class OrderDetailModel;
class OrderListDataModel;
class PointOrderFillModel;
class SearchDataModel;
class UserUnlockModel;
}  // namespace vorn

namespace vorn {

// What the routing hands to screens of other subsystems before it shows them (home actions,
// links, the order-to-pay hand-over, the coordinator's message screens). Each of those screens
// derives from its interface here, beside its screen base, and its feature registers it under
// its scene (registerAllScenes). Main run loop only.

// Scene "CommodityListController" of "Main": the goods list of one game.
class CommodityListScreen {
 public:
  virtual ~CommodityListScreen() = default;
  std::shared_ptr<DataGameListModel> model;
};

// Scene "CommodityDetailViewController" of "Main": an offer's detail, handed the offer before
// it is shown (by the home actions and links, and by the search results).
class CommodityDetailScreen {
 public:
  virtual ~CommodityDetailScreen() = default;
  std::shared_ptr<DataSearchModel> detailModel;
  virtual void setDetailModel(const std::shared_ptr<DataSearchModel>& model) { detailModel = model; }
};

// Scene "ChooseGoodsViewController" of "Main": the choice of game and kind of goods.
class ChooseGoodsScreen {
 public:
  virtual ~ChooseGoodsScreen() = default;
  std::shared_ptr<DataGameListModel> model;
};

// Scene "PointRechageController" of "Main": point-card recharge, opened with the home element.
class PointRechageScreen {
 public:
  virtual ~PointRechageScreen() = default;
  std::shared_ptr<IndexElementDataModel> indexModel;
};

// Scene "OrderDetailViewController" of "Order": an order's detail; with isImmediatelyPay it
// opens payment by itself once the order has loaded.
class OrderDetailScreen {
 public:
  virtual ~OrderDetailScreen() = default;
  std::shared_ptr<OrderListDataModel> listModel;
  bool isImmediatelyPay = false;
};

// What the payment screen tells its opener after it has closed itself: a payment that went
// through, or anything else (a refused, failed or lost payment, a close by the buyer), after
// which the order may stand otherwise than the opener shows it. A login that ends closes the
// screen with every other of the user's (GlobalCoordinator::loginEnded): paymentLoginOut is not
// sent by the payment screen. All optional.
class PaymentViewDelegate {
 public:
  virtual ~PaymentViewDelegate() = default;
  virtual void paymentSuccess() {}
  virtual void paymentFailure() {}
  virtual void paymentLoginOut() {}
};

// Posted (no userInfo) when the payment screen has closed, whatever became of the payment, but
// for a logout, and when a payment's result comes after its screen went: the lists that show
// orders load them again.
inline constexpr const char* kPaymentEndedNotification = "Notification_Payment_Ended";
// Posted (no userInfo) when a payment may have ended otherwise than the screens show, with no
// payment screen left to tell them: the coordinator posts it (GlobalCoordinator::recheckPayments)
// when an Alipay answer comes that no payment screen waits for, and on the app's return while a
// payment's outcome is unknown. The screens that show orders, the detail too, load them again.
inline constexpr const char* kPaymentRecheckNotification = "Notification_Payment_Recheck";

// Scene "PaymentViewController" of "Payment": the payment screen of one order (its Id and
// ServiceType), reporting to a weakly held delegate.
class PaymentScreen {
 public:
  virtual ~PaymentScreen() = default;
  std::shared_ptr<OrderListDataModel> model;
  std::weak_ptr<PaymentViewDelegate> delegate;
};

// Scene "PointSecretReceController" of "Main": the card numbers and secrets of a paid order.
class PointSecretReceScreen {
 public:
  virtual ~PointSecretReceScreen() = default;
  std::string orderId;
};

// Scene "ChatDetailViewController" of "Messages": the one customer-service chat, about an order
// (or none) seen in a client order state.
class ChatDetailScreen {
 public:
  virtual ~ChatDetailScreen() = default;
  std::shared_ptr<OrderDetailModel> orderDetailModel;
  long long orderType = 0;
  virtual void setOrderDetailModel(const std::shared_ptr<OrderDetailModel>& model) { orderDetailModel = model; }
  virtual void setOrderType(long long type) { orderType = type; }
};

// What the screens of other subsystems (the order detail and list, the card secrets, the message
// centre) use of the customer-service chat: the one chat screen the chat keeps, set to an order
// (or none) and its client state, and the way back to it; the agent of an order; the chat row of
// the message centre. The chat installs it with its scenes (registerChatScenes); using it before
// that is a fault of the app, said loudly, and gives nothing. Main run loop only.
class CustomerServiceChat {
 public:
  struct Operations {
    std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<OrderDetailModel>&, long long)> chatFor;
    std::function<void(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat)> showChat;
    std::function<void(const std::string&)> setCustomerChater;
    std::function<void()> markAllMessageIsRead;
    std::function<platform::Value()> lastMessageSummary;
  };
  static void install(Operations operations);
  static bool isInstalled();

  // The kept chat screen, its order cleared and, with an order, set with the type.
  static std::shared_ptr<ui::ViewController> chatViewControllerWithOrderDetailModel(
      const std::shared_ptr<OrderDetailModel>& model, long long orderType);
  // Pops `from`'s navigation stack back to the first chat screen in it (from the bottom), else
  // pushes `chat`; animated.
  static void showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat);
  // The agent the chat talks to from now on (an order's own agent).
  static void setCustomerChater(const std::string& account);
  static void markAllMessageIsRead();
  // The message centre's chat row: "itemName", "isHavedNewMessage", "lastMessageContent",
  // "time" (the tagged date form of PropertyList::date); nil when there is no message.
  static platform::Value getLastMsgConvertToMessageDataModel();
};

// Scene "OrderFillViewController" of "Main": the order form of one offer, opened by the goods
// detail's buy action with the offer's identity, trading mode and unit price in `model`;
// `pushPayVC` (may be unset) receives each order the form creates.
class OrderFillScreen {
 public:
  virtual ~OrderFillScreen() = default;
  std::shared_ptr<OrderConfigModel> model;
  std::function<void(const std::shared_ptr<OrderListDataModel>&)> pushPayVC;
};

// What the QR scanner reports to its opener: the action element of an accepted code (other than
// the order payment it handles itself), with the scanner, which the opener dismisses.
class QRViewDelegate {
 public:
  virtual ~QRViewDelegate() = default;
  virtual void QRSuccessEventActionWithModel(const std::shared_ptr<IndexElementDataModel>& model,
                                             const std::shared_ptr<ui::ViewController>& sourceVC) {}
};

// Scene "QRViewController" of "Main": the QR scanner, told whom to report to.
class QRViewScreen {
 public:
  virtual ~QRViewScreen() = default;
  std::weak_ptr<QRViewDelegate> delegate;
};

// Scene "PointOrderFillController" of "Main": the point-card quick-charge order form.
class PointOrderFillScreen {
 public:
  virtual ~PointOrderFillScreen() = default;
  std::shared_ptr<PointOrderFillModel> pointModel;
};

// Scene "PointSecretController" of "Main": the card-secret order page.
class PointSecretScreen {
 public:
  virtual ~PointSecretScreen() = default;
  std::shared_ptr<DataRechargeTypeModel> rechargeModel;
};

// Scene "SearchDetailViewController" of "Search": the search result of a game.
class SearchDetailScreen {
 public:
  virtual ~SearchDetailScreen() = default;
  std::shared_ptr<SearchDataModel> searchModel;
};

// Scene "HelpCenterController" of "MyVorn": the help centre.
class HelpCenterScreen {
 public:
  virtual ~HelpCenterScreen() = default;
  std::string helpCenterType;
};

// Scene "MessageListViewController" of "Messages": the stored messages of one category.
class MessageListScreen {
 public:
  virtual ~MessageListScreen() = default;
  long long messageCategory = 0;
};

// Scene "NewsDetailViewController" of "News": one news article, handed the page to load before
// its view loads (by the news list and the message list).
class NewsDetailScreen {
 public:
  virtual ~NewsDetailScreen() = default;
  ui::URLRequest req;
  virtual void setReq(const ui::URLRequest& request) { req = request; }
};

// Scene "MessageUserUnlockViewController" of "Messages": the answer to an order-assistant message.
class MessageUserUnlockScreen {
 public:
  virtual ~MessageUserUnlockScreen() = default;
  std::shared_ptr<UserUnlockModel> unlockModel;
};

// Scene "BondThirdLoginValPhoneViewController" of "LoginAndSign": the binding of an outside
// account that the marketplace does not know yet, handed the sign-in ticket and result.
class ThirdLoginBindingScreen {
 public:
  virtual ~ThirdLoginBindingScreen() = default;
  std::string authToken;
  long long siginStatus = 0;
};

// Scene "OrderViewController" of "Order": the user's orders, on the status tab given (0 waiting
// for payment, 1 paid, 2 successful, 3 cancelled).
class OrderListScreen {
 public:
  virtual ~OrderListScreen() = default;
  long long orderType = 0;
  virtual void setOrderType(long long type) { orderType = type; }
};

// Scene "OrderFillReceiveInfoController" of "Main": the saved receiving roles; runs the block,
// after dismissing itself, when the role editor closes with a message.
class ReceiveRoleListScreen {
 public:
  virtual ~ReceiveRoleListScreen() = default;
  std::function<void(const std::string&)> ABAccountCloseRoleInfo;
  virtual void setABAccountCloseRoleInfo(std::function<void(const std::string&)> block) { ABAccountCloseRoleInfo = std::move(block); }
};

// The account screens the me tab opens that run a block when they go away (gesture lock,
// login password), so that the menu shows the new state.
class ReloadingScreen {
 public:
  virtual ~ReloadingScreen() = default;
  std::function<void()> reloadTable;
  virtual void setReloadTable(std::function<void()> block) { reloadTable = std::move(block); }
};

// Scene "MeSetGesturePassWordController" of "MyVorn": type 1 (the default) is the first set-up,
// 0 a change of the pattern.
class GestureSetUpScreen {
 public:
  virtual ~GestureSetUpScreen() = default;
  long long type = 1;
  virtual void setType(long long value) { type = value; }
};

// What the goods-list filter panel asks of its owner (the goods list); both required.
class CommoditySiftViewDelegate {
 public:
  virtual ~CommoditySiftViewDelegate() = default;
  // Unselect the open bar button and close its page (showOrHideSiftViewWithType with NO).
  virtual void closeCurrentSiftView() = 0;
  // Reload the goods list from its first page with the record.
  virtual void refreshTableView() = 0;
};

// Nib "CommoditySiftView" (the search's, registered with its scenes): the goods list's drop-down
// filter panel, a view that takes this hand-over. The goods list loads it by name and reaches it
// through this interface only.
class GoodsListFilterPanel {
 public:
  static constexpr long kSortTag = 501;       // the sort page and its bar button
  static constexpr long kSiftTag = 502;       // the sift page and its bar button
  static constexpr long kSortLabelTag = 601;  // the owner's sort label, which the panel retitles

  virtual ~GoodsListFilterPanel() = default;
  // Keeps the goods list's selection record, which the panel writes into.
  virtual void setModel(const std::shared_ptr<DataGameListModel>& listModel) = 0;
  virtual void setDelegate(const std::shared_ptr<CommoditySiftViewDelegate>& owner) = 0;
  // Opens (isShow) or closes the page of that tag.
  virtual void showOrHideSiftViewWithType(long long type, bool isShow) = 0;
  // The goods list goes: the record's sift fields and its sort are cleared.
  virtual void clearSiftInfo() = 0;
  // While a page drops down or folds away.
  virtual bool isPanelAnimating() const = 0;
};

// Registers the one routed scene the app base shows itself: the web page screen
// "BaseWebViewController" of "Main". Every other scene the routing opens is its feature's, which
// registers it with its own scenes. Safe to call again.
void registerRoutedScenes();

}  // namespace vorn
