// The routing half of the coordinator: pushes, order-assistant messages, opened URLs and the
// outside services' answers.
#include <cmath>

#include <nlohmann/json.hpp>

#include "account/records/UserUnlockModel.h"
#include "foundation/app/AliPayDelegate.h"
#include "foundation/app/AppLinks.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/WeChatApiManagerDelegate.h"
#include "foundation/app/WeiboApiManagerDelegate.h"
#include "foundation/kit/UIKitHelper.h"
#include "messages/records/MessageDataModel.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Date.h"
#include "platform/core/RunLoop.h"
#include "platform/core/URL.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/QQ.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "storefront/records/IndexElementDataModel.h"
#include "store/CoreDataManager.h"

namespace vorn {

namespace {

constexpr long long kNewsCategory = 1;
constexpr long long kOrderAssistantCategory = 5;
constexpr std::size_t kMessagesTab = 2;

constexpr int kStatusUnlock = 1;
constexpr int kStatusList = 2;
constexpr int kStatusBackToList = 3;

// A stored user whose isLogin is false counts as no user, so callers need to test only the
// returned pointer.
std::shared_ptr<LoginUser> routingUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

bool isScreen(const std::shared_ptr<ui::ViewController>& screen, const char* className) {
  return screen && screen->className() == className;
}

// The category is handed over before the caller pushes or presents the list. The result can be
// null, which both callers check.
std::shared_ptr<ui::ViewController> messageList(long long category) {
  auto list = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("MessageListViewController");
  if (auto handOver = handOverTo<MessageListScreen>(list)) handOver->messageCategory = category;
  return list;
}

}  // namespace

// ---- pushes

void GlobalCoordinator::applicationLaunchOptions(const platform::Value& launchOptions) {
  // The lost login is told before the push is routed. Launch options without a push object need no
  // test here, because receiveRomoteInfo returns at its first check.
  tellLoginLostWithTheDatabase();
  receiveRomoteInfo(launchOptions[kLaunchOptionsRemoteNotificationKey], true);
}

void GlobalCoordinator::ReceiveRemoteNotification(const platform::Value& payload) {
  // A payload that is not an object ends inside this call, and the two fetches below still run.
  // That is how merely becoming active refreshes the messages.
  receiveRomoteInfo(payload, false);
  auto center = NetCenter::defaultCenter();
  center->getBroadcastMessageWithSuccess([] {}, [] {});
  center->getMessagesWithSuccess([] {}, [] {});
}

void GlobalCoordinator::receiveRomoteInfo(const platform::Value& payload, bool isLaunch) {
  if (!payload.isObject()) return;
  auto user = routingUser();
  const platform::Value record = MessageDataModel::tranformWithRemoteNotificationInfo(
      payload, user ? std::optional<std::string>(user->UserID) : std::nullopt);
  if (!record.isObject() || record.count() == 0) return;

  std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
  // Shared ending of the news and plain-message branches: it opens the list only for a launch push
  // that stored something. Order-assistant pushes do not use it, so even at launch they lead to
  // the alert instead.
  auto opened = [weak, isLaunch](const std::vector<std::shared_ptr<MessageDataModel>>& stored) {
    auto self = weak.lock();
    if (self && isLaunch && !stored.empty()) self->receiveRomoteInfoActionWithList(stored);
  };

  const long long category = record["msgCategory"].intValue();
  if (category == kNewsCategory) {
    const std::string pushid = record["pushid"].stringValue();
    // The push id is the key under which the articles are requested, so a news record without one
    // is dropped.
    if (pushid.empty()) return;
    nlohmann::json byPushid = nlohmann::json::object();
    // The record travels under its own id: for pushid "42" the call gets the list {"42"} and the
    // object {"42": record}.
    byPushid[pushid] = record.json();
    NetCenter::defaultCenter()->getMessageNewsEntityWithList({pushid}, platform::Value(byPushid), opened);
    return;
  }
  if (category == kOrderAssistantCategory) {
    // The order-assistant path takes an array of records and ignores anything else, so the single
    // record is wrapped.
    insetOrderAssistantMsg(platform::Value(nlohmann::json::array({record.json()})));
    return;
  }
  // The error is not looked at; a failed insert shows only as an empty `stored`, on which `opened`
  // does nothing.
  CoreDataManager::shareManager()->insertMessagesWithDictArray(
      platform::Value(nlohmann::json::array({record.json()})),
      [opened](std::optional<CoreDataManager::Error>, CoreDataManager::Messages stored) { opened(stored); });
}

void GlobalCoordinator::receiveRomoteInfoActionWithList(const std::vector<std::shared_ptr<MessageDataModel>>& list) {
  if (list.empty() || !list.front() || !MainTabBarController) return;
  const auto tabs = MainTabBarController->viewControllers();
  // The index is zero-based, so at least three tabs are needed: with two, 2 <= 2 returns before
  // anything is selected.
  if (tabs.size() <= kMessagesTab) return;
  MainTabBarController->setSelectedIndex(kMessagesTab);
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs[kMessagesTab]);
  // A message without a category opens the list with category 0.
  auto screen = messageList(list.front()->msgCategory().value_or(0));
  if (navigation && screen) navigation->pushViewController(screen, true);
}

// ---- order assistant

void GlobalCoordinator::insetOrderAssistantMsg(const platform::Value& records) {
  // The login is checked here before storing and again when the delayed delivery runs, since it
  // can end in between.
  if (!routingUser() || !records.isArray()) return;
  std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
  CoreDataManager::shareManager()->insertMessagesWithDictArray(
      records, [weak](std::optional<CoreDataManager::Error>, CoreDataManager::Messages stored) {
        auto self = weak.lock();
        if (!self || stored.empty()) return;
        auto window = ui::Window::keyWindow();
        // The advertisement is looked for once, when the store answers. The delay is fixed from
        // then on, even if the advertisement goes sooner.
        const bool advertisement = window && window->viewWithTag(kAdvertisementViewTag);
        platform::RunLoop::main().post_delayed(
            advertisement ? kOrderAssistantDelayBehindAdvertisement : kOrderAssistantDelay, [weak, stored] {
              if (auto again = weak.lock()) again->receiveOrderAssistantMsgActionWithInsetList(stored);
            });
      });
}

void GlobalCoordinator::receiveOrderAssistantMsgActionWithInsetList(
    const std::vector<std::shared_ptr<MessageDataModel>>& inserted) {
  // The gesture lock hands back the cache itself: work on a copy.
  const auto list = inserted;
  // Each delivery replaces the cache, an empty one included, and never appends. The clear() calls
  // below would also empty `inserted` when it is the cache itself, which is why later size tests
  // read `list`.
  cacheOrderAssistantArray = list;
  // The lock passes the cached messages back here when it goes.
  if (meGustureVC) {
    // takeAwayGestureLock reads this flag: if the lock took down an alert of status 1 and a
    // message arrived meanwhile, the alert comes back with status 2. It sets meGustureVC to null
    // before calling here, so its own call does not end in this branch.
    if (!list.empty()) arrivedBehindLock_ = true;
    return;
  }
  if (!routingUser() || list.empty()) return;
  auto current = currentController.lock();
  // A message list in front shows the new messages itself.
  if (isScreen(current, "MessageListViewController")) {
    if (list.size() > 1) cacheOrderAssistantArray.clear();
    return;
  }
  // One message gives status 1 and stays cached, because the unlock screen is filled from it.
  // Three messages give status 2 and the cache is cleared, as the list screen is opened by
  // category and not from the cache.
  int status = list.size() == 1 ? kStatusUnlock : kStatusList;
  if (list.size() > 1) cacheOrderAssistantArray.clear();
  // With the unlock screen in front this overrides either status, so that a second unlock screen
  // is not presented over the first.
  if (isScreen(current, "MessageUserUnlockViewController")) status = kStatusBackToList;
  showOrderAssistantAlertViewMessageStatus(status);
}

void GlobalCoordinator::showOrderAssistantAlertViewMessageStatus(int status) {
  // The alert already showing keeps its tag; the flag is weighed when it is answered or when the
  // lock takes it down.
  if (orderAssistantAlertView) {
    receiveMoreOrderAssistantMessage = true;
    return;
  }
  receiveMoreOrderAssistantMessage = false;
  auto alert = ui::AlertView::make("订单助手", "您的订单有人购买，请点击进入解除安全模式", shared_from_this(), "确定", {"取消"});
  // The tag carries the status to the click handler, and to presentGestureViewController if the
  // lock has to take the alert down.
  alert->setTag(status);
  orderAssistantAlertView = alert;
  alert->show();
}

void GlobalCoordinator::orderAssistantAlertClicked(ui::AlertView& alertView, int buttonIndex) {
  const long tag = alertView.tag();
  const bool more = receiveMoreOrderAssistantMessage;
  // Let go before the action runs, so that a message arriving afterwards can raise a new alert
  // instead of only setting the flag.
  orderAssistantAlertView.reset();
  // "确定" was passed as the cancel button, so the cancel index means yes here, and "取消" ends at
  // this return with the cache left as it is.
  if (buttonIndex != alertView.cancelButtonIndex()) return;
  if (tag == kStatusBackToList) {
    receiveOrderAssistantMessageAction(kStatusBackToList);
  } else if (tag == kStatusList) {
    receiveOrderAssistantMessageAction(kStatusList);
  } else if (tag == kStatusUnlock) {
    // An alert raised for one message leads to the list if others came while it showed: tag 1 with
    // `more` set becomes status 2.
    receiveOrderAssistantMessageAction(more ? kStatusList : kStatusUnlock);
  }
}

void GlobalCoordinator::receiveOrderAssistantMessageAction(int status) {
  // The alert can be answered after the login has ended, so the user is checked again.
  if (!routingUser()) {
    UIKitHelper::showTopToastWithTitle("请先登录", "", nullptr, nullptr);
    return;
  }
  // Only a single cached message is tested for age. One from 300 seconds ago passes and one from
  // 500 seconds ago is refused, the limit being 480. The absolute value applies the same limit to
  // a time that lies ahead of the device's clock.
  if (cacheOrderAssistantArray.size() == 1) {
    const auto& message = cacheOrderAssistantArray.front();
    const auto time = message ? message->time() : std::nullopt;
    // A message without a time cannot be shown to be in time.
    if (!time || std::fabs(time->timeIntervalSinceNow()) > kUnlockMessageLifetime) {
      cacheOrderAssistantArray.clear();
      UIKitHelper::showTopToastWithTitle("抱歉，该条解锁消息已过期失效", "", nullptr, nullptr);
      return;
    }
  }
  switch (status) {
    case kStatusUnlock: {
      if (cacheOrderAssistantArray.empty() || !cacheOrderAssistantArray.back()) return;
      auto unlockModel = std::make_shared<UserUnlockModel>();
      // The model is filled before the cache is cleared, since clearing may release the message it
      // reads from.
      unlockModel->configUnlockModelWithMessageDataModel(*cacheOrderAssistantArray.back());
      cacheOrderAssistantArray.clear();
      auto unlock = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier(
          "MessageUserUnlockViewController");
      if (!unlock) return;
      if (auto handOver = handOverTo<MessageUserUnlockScreen>(unlock)) handOver->unlockModel = unlockModel;
      if (auto presenting = presentingController()) {
        presenting->presentViewController(BaseNavigationController::withRoot(unlock), true);
      }
      break;
    }
    case kStatusList:
      presentMessageListOfOrderAssistant(false);
      break;
    case kStatusBackToList: {
      if (auto list = currentNavigationsContentMessageListVC()) {
        list->navigationController()->popToViewController(list, true);
        break;
      }
      auto current = presentingController();
      if (current && current->presentingViewController()) {
        std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
        // The list is presented from the completion, once the dismissal is over.
        // presentMessageListOfOrderAssistant then looks up the presenter afresh, as the screen
        // just dismissed may be gone.
        current->dismissViewControllerAnimated(false, [weak] {
          if (auto self = weak.lock()) self->presentMessageListOfOrderAssistant(false);
        });
      } else {
        presentMessageListOfOrderAssistant(false);
      }
      break;
    }
    default:
      break;
  }
}

void GlobalCoordinator::presentMessageListOfOrderAssistant(bool animated) {
  auto list = messageList(kOrderAssistantCategory);
  auto presenting = presentingController();
  if (list && presenting) presenting->presentViewController(BaseNavigationController::withRoot(list), animated);
}

std::shared_ptr<ui::ViewController> GlobalCoordinator::currentNavigationsContentMessageListVC() {
  // Uses the current screen alone, without presentingController's fallback to the key window. A
  // list found here sits in a navigation stack, which the caller relies on when it pops to it.
  auto current = currentController.lock();
  auto navigation = current ? current->navigationController() : nullptr;
  if (!navigation) return nullptr;
  for (const auto& screen : navigation->viewControllers()) {
    if (isScreen(screen, "MessageListViewController")) return screen;
  }
  return nullptr;
}

// ---- opened URLs

bool GlobalCoordinator::receiveActionWithOpenUrl(const std::string& url) {
  auto parsed = platform::URL::URLWithString(url);
  if (!parsed) return false;
  bool taken = false;

  if (AppLinks::isAlipayReturn(*parsed)) {
    std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
    // The waiting delegate is looked up when Alipay answers, not when the URL opens, so a payment
    // screen closed in between leads to the recheck.
    auto toDelegate = [weak](const platform::Value& result) {
      auto self = weak.lock();
      if (!self) return;
      if (auto delegate = self->aliPayDelegate.lock()) {
        delegate->aliPayCallBackResult(result);
      } else {
        // No payment screen waits any more: the order it was about is shown as the server holds it.
        recheckPayments();
      }
    };
    if (parsed->host() == "safepay") {
      platform::outside::Alipay::defaultService()->processOrderWithPaymentResult(url, toDelegate);
      taken = true;
    }
    if (parsed->host() == "platformapi") {
      platform::outside::Alipay::defaultService()->processAuth_V2Result(url, toDelegate);
      taken = true;
    }
  }

  if (AppLinks::isWeChatReturn(*parsed)) {
    // The library call stands left of || so that it runs even when an earlier step has set
    // `taken`. The steps after it keep to the same order.
    taken = platform::outside::WeChatApi::shared()->handleOpenURL(url, shared_from_this()) || taken;
  }

  if (AppLinks::isQQReturn(*parsed)) {
    taken = platform::outside::QQService::shared()->HandleOpenURL(url) || taken;
  }

  if (AppLinks::isWeiboReturn(*parsed)) {
    taken = platform::outside::WeiboApi::shared()->handleOpenURL(url, shared_from_this()) || taken;
  }

  if (AppLinks::isAppLink(*parsed)) {
    auto element = std::make_shared<IndexElementDataModel>();
    element->configModelWithReceiveUrl(url);
    // A link of the app's scheme that yields no action leaves `taken` as it was, so such a link
    // alone returns false.
    if (!element->Action.isNilOrNull()) {
      taken = true;
      std::weak_ptr<GlobalCoordinator> weak = weak_from_this();
      OperationHelpRouting::indexViewActionEventByModel(
          element, presentingController(), [weak](const std::shared_ptr<ui::ViewController>& screen) {
            // The tab bar and its selected tab are read when the routed screen is delivered, so
            // the screen goes over whichever tab is selected by then.
            auto self = weak.lock();
            if (!self || !self->MainTabBarController) return;
            auto navigation = BaseNavigationController::withRoot(screen);
            navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
            if (auto selected = self->MainTabBarController->selectedViewController()) {
              selected->presentViewController(navigation, true);
            }
          });
    }
  }
  return taken;
}

// ---- the outside services' answers

void GlobalCoordinator::onResp(const platform::outside::WeChatResponse& resp) {
  auto delegate = wxDelegate.lock();
  if (!delegate) return;
  using namespace platform::outside;
  // The kind is found by dynamic type and at most one handler runs; a response of another kind is
  // dropped without notice.
  if (auto message = dynamic_cast<const WeChatMessageResponse*>(&resp)) {
    delegate->managerDidRecvMessageResponse(*message);
  } else if (auto auth = dynamic_cast<const WeChatAuthResponse*>(&resp)) {
    delegate->managerDidRecvAuthResponse(*auth);
  } else if (auto cards = dynamic_cast<const WeChatAddCardResponse*>(&resp)) {
    delegate->managerDidRecvAddCardResponse(*cards);
  } else if (auto pay = dynamic_cast<const WeChatPayResponse*>(&resp)) {
    delegate->managerDidRecvPayResponse(*pay);
  }
}

void GlobalCoordinator::didReceiveWeiboResponse(const platform::outside::WeiboResponse& response) {
  auto authorize = dynamic_cast<const platform::outside::WeiboAuthorizeResponse*>(&response);
  if (!authorize) return;
  // An answer that comes after the asking screen has gone is dropped, because the delegate is held
  // weakly.
  if (auto delegate = weiboDelegate.lock()) delegate->managerDidRecvWBAuthorizeResponse(*authorize);
}

}  // namespace vorn
