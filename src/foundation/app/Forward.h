#pragma once

// The screen bases, the coordinator and the hand-over interfaces of foundation/app, declared for headers that only hold or pass them.
// Include this instead of writing the declarations out; the full header goes in the .cpp:
//
//   #include "foundation/app/Forward.h"

namespace vorn {

class AliPayDelegate;
class AppLinks;
class BackView;
class BaseAnimationController;
class BaseInteractiveTransition;
class BaseNavigationController;
class BaseTableViewController;
class BaseViewController;
class BaseWebViewController;
class ChatDetailScreen;
class ChooseGoodsScreen;
class CommodityDetailScreen;
class CommodityListScreen;
class GestureLockScreen;
class GestureSetUpScreen;
class GlobalCoordinator;
class HelpCenterScreen;
class LeftBarbutttonItem;
class MessageListScreen;
class MessageUserUnlockScreen;
class ModalAnimationController;
class ModalPushPopTransitionAnimation;
class NavigationPopInteractive;
class NavigationPopTransitionAnimation;
class NetUserTempIdentity;
class NetVersionUpdateModel;
class OperationHelpRouting;
class OrderDetailScreen;
class OrderFillScreen;
class OrderListScreen;
class PaymentScreen;
class PaymentViewDelegate;
class PointOrderFillScreen;
class PointRechageScreen;
class PointSecretReceScreen;
class PointSecretScreen;
class QRViewDelegate;
class QRViewScreen;
class ReceiveRoleListScreen;
class ReloadingScreen;
class SearchDetailScreen;
class ThirdLoginBindingScreen;
class TransitioningDelegate;
class UITabViewControllerLoginStatusDelegate;
class UIViewControllerLoginStatusDelegate;
class UIViewControllerNetChangeDelegate;
class WeChatApiManagerDelegate;
class WebViewResponse;
class WeiboApiManagerDelegate;

}  // namespace vorn
