/*
 * Keeps the user's messaging login and the agent's name, and hands out the one chat screen. A
 * login runs in steps: the server issues the account, the messaging service logs it in, and the
 * agent's name is fetched if none is set. Callers that come while it runs wait in a list and are
 * answered together at the end. Logging out raises the attempt number, so late callbacks of an
 * ended login change nothing. The remaining methods work on the conversation with the agent and
 * need the agent's name.
 */
#include "chat/ChatManager.h"

#include <utility>

#include "chat/ChatLoginModel.h"
#include "chat/NetChatCsaccountGet.h"
#include "chat/NetChatUseraccountGetModel.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/records/LoginUser.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "session/NetCenter.h"

namespace vorn {

std::shared_ptr<ChatManager> ChatManager::shareManager() {
  // Made first, set up after: setting up asks the session centre, whose restore may announce a
  // login to whoever asks for this manager.
  auto manager = platform::sharedInstance<ChatManager>();
  if (!manager->initialized_) {
    // Set before init runs, so a nested call made during the set-up gets the manager back instead
    // of starting the set-up again.
    manager->initialized_ = true;
    manager->init();
  }
  return manager;
}

void ChatManager::init() {
  getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
  std::weak_ptr<ChatManager> weak = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(std::static_pointer_cast<void>(shared_from_this()),
                                                            NetCenter::kLoginOutNotification,
                                                            [weak](const platform::Notification&) {
                                                              if (auto self = weak.lock())
                                                                self->UserLoginstateChanged();
                                                            });
  ChatLoginOutHook::install([] { ChatManager::shareManager()->loginOut(); });
}

ChatManager::~ChatManager() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void ChatManager::getChatUserWithSuccessLoginCallBack(CallBack success, CallBack Fairluer) {
  auto user = NetCenter::defaultCenter()->loginUser();
  if (loggingIn_) {
    // The running fetch and login serve this caller too (the start-up one, say).
    waiters_.push_back({std::move(success), std::move(Fairluer)});
    return;
  }
  if (!user || !user->isLogin) return;

  auto request = NetRestDoBaseModel::create<NetChatUseraccountGetModel>();
  request->pamaToken = user->Token;
  const auto params = NetChatUseraccountGetModel::getPamaInfoWithUid(user->UserID, user->UserName);
  // Queued and flagged before the request starts, so even an answer that came at once would find
  // its caller.
  waiters_.push_back({std::move(success), std::move(Fairluer)});
  loggingIn_ = true;
  isGetUsername = true;
  userAccountRequest_ = request;
  // Each callback compares its own number with the current one. A login started as 1 finds 2 after
  // a logout and stops without touching the next user's state.
  const auto attempt = ++attempt_;
  std::weak_ptr<ChatManager> weak = weak_from_this();
  request->modelLoadInfoWithPamaInfo(
      params, request->method,
      [weak, request, attempt] {
        auto self = weak.lock();
        if (!self || self->attempt_ != attempt) return;
        self->isGetUsername = false;
        // Only the manager's reference goes here; the one captured by the callback keeps the
        // request alive for the reads below.
        self->userAccountRequest_.reset();
        // An answer without an account name counts as a failed login, although the request itself
        // succeeded.
        if (request->BizResult.empty()) {
          self->finishLogin(false);
          return;
        }
        self->chatUserName = request->BizResult;
        auto login = std::make_shared<ChatLoginModel>();
        login->loginName = request->BizResult;
        login->loginPwd = request->ChatPassword;
        self->chatloginModel = login;
        self->logIntoMessaging(login);
      },
      [weak, attempt] {
        auto self = weak.lock();
        if (!self || self->attempt_ != attempt) return;
        self->isGetUsername = false;
        self->userAccountRequest_.reset();
        self->finishLogin(false);
      });
}

void ChatManager::logIntoMessaging(const std::shared_ptr<ChatLoginModel>& login) {
  // The number is read and not raised, because this is a later step of the same login.
  const auto attempt = attempt_;
  std::weak_ptr<ChatManager> weak = weak_from_this();
  platform::outside::InstantMessaging::shared()->asyncLoginWithUsername(
      login->loginName, login->loginPwd, [weak, attempt, login](const std::optional<std::string>& error) {
        auto self = weak.lock();
        if (!self || self->attempt_ != attempt) return;
        if (error) {
          // A refused or failed login is no login: the chat cannot be used until one succeeds.
          login->isLogin = false;
          self->finishLogin(false);
          return;
        }
        login->isLogin = true;
        // An agent set beforehand, through setCustomerChater for example, ends the login here
        // without a fetch.
        if (!self->customerChater.empty()) {
          self->finishLogin(true);
          return;
        }
        self->getCsChatUserNameSuccessCallBack(
            [weak, attempt](const std::string& name) {
              auto self = weak.lock();
              if (!self || self->attempt_ != attempt) return;
              // A name set while the fetch was running wins over the fetched one.
              if (self->customerChater.empty()) self->customerChater = name;
              self->finishLogin(!self->customerChater.empty());
            },
            [weak, attempt] {
              auto self = weak.lock();
              if (self && self->attempt_ == attempt) self->finishLogin(false);
            });
      });
}

void ChatManager::finishLogin(bool ok) {
  loggingIn_ = false;
  // The flag is cleared and the list taken out before anyone is called. A callback may then start
  // another login, whose waiter goes into the new list and not into the one being walked.
  auto waiters = std::exchange(waiters_, {});
  for (auto& waiter : waiters) {
    auto& callback = ok ? waiter.success : waiter.failure;
    if (callback) callback();
  }
}

void ChatManager::getCsChatUserNameSuccessCallBack(std::function<void(const std::string&)> success,
                                                   CallBack Fairlure) {
  // Callers that come while a fetch is running join it and get the same answer. The name is only
  // handed to them; storing it is left to the callback, as in logIntoMessaging.
  agentWaiters_.emplace_back(std::move(success), std::move(Fairlure));
  if (isGettingCsname) return;
  auto user = NetCenter::defaultCenter()->loginUser();
  auto request = NetRestDoBaseModel::create<NetChatCsaccountGet>();
  request->pamaToken = user ? user->Token : std::string();
  isGettingCsname = true;
  csAccountRequest_ = request;
  std::weak_ptr<ChatManager> weak = weak_from_this();
  auto finish = [weak](bool ok, const std::string& name) {
    auto self = weak.lock();
    if (!self) return;
    self->isGettingCsname = false;
    self->csAccountRequest_.reset();
    auto waiters = std::exchange(self->agentWaiters_, {});
    for (auto& [onName, onFailure] : waiters) {
      if (ok && onName) onName(name);
      if (!ok && onFailure) onFailure();
    }
  };
  request->modelLoadInfoWithPamaInfo(
      NetChatCsaccountGet::getPamaInfoWithChatId("", ""), request->method,
      [finish, request] {
        // Lower case like the names stored by setCustomerChater, because the sender and receiver
        // are later compared with the name exactly. An empty name is reported as a failure.
        const std::string name = platform::text::lowercaseAscii(request->csChatName);
        finish(!name.empty(), name);
      },
      [finish] { finish(false, ""); });
}

std::shared_ptr<ui::ViewController> ChatManager::getChatViewControllerWithOrderDetailModel(
    const std::shared_ptr<OrderDetailModel>& model, long long OrderType) {
  // Made at the first request and kept until loginOut, so the same conversation screen comes back
  // each time.
  if (!chatDetailController)
    chatDetailController = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("ChatDetailViewController");
  auto screen = handOverTo<ChatDetailScreen>(chatDetailController);
  if (!screen) return chatDetailController;
  // The previous order is cleared first, so opening the chat without an order does not show the
  // last one's panel. The order type is set only together with an order.
  screen->setOrderDetailModel(nullptr);
  if (model) {
    screen->setOrderDetailModel(model);
    screen->setOrderType(OrderType);
  }
  return chatDetailController;
}

void ChatManager::loginOut() {
  // Whatever runs belongs to the user who left: its account must not be logged in, and its
  // callers learn that it ended.
  ++attempt_;
  if (auto running = std::exchange(userAccountRequest_, nullptr)) running->cancleOperation();
  if (auto running = std::exchange(csAccountRequest_, nullptr)) running->cancleOperation();
  isGetUsername = false;
  isGettingCsname = false;
  platform::outside::InstantMessaging::shared()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  chatloginModel.reset();
  chatUserName.clear();
  customerChater.clear();
  // The next user gets a new screen. All state is cleared before the waiting callers are told, so
  // none of them finds the old account or agent.
  chatDetailController.reset();
  auto agentWaiters = std::exchange(agentWaiters_, {});
  for (auto& [onName, onFailure] : agentWaiters)
    if (onFailure) onFailure();
  // If the login itself was waiting for the agent, its callback above saw an old attempt and did
  // nothing. Its callers are therefore answered here, and once.
  if (loggingIn_) finishLogin(false);
}

void ChatManager::UserLoginstateChanged() {
  // The same notification leads to a login or a logout, so the session's present state decides
  // which.
  auto user = NetCenter::defaultCenter()->loginUser();
  if (user && user->isLogin) {
    getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
  } else {
    loginOut();
  }
}

void ChatManager::setCustomerChater(const std::string& chater) {
  customerChater = platform::text::lowercaseAscii(chater);
}

bool ChatManager::isChatReady() const {
  // A successful login is not enough: without the agent's name there is nobody to write to, and
  // the chat is not ready.
  return chatloginModel && chatloginModel->isLogin && !customerChater.empty();
}

void ChatManager::markAllMessageIsRead() {
  if (customerChater.empty()) return;
  platform::outside::InstantMessaging::shared()->conversationForChatter(customerChater)->markAllMessagesAsRead();
}

// Gives an empty value when there is no agent or no message yet. A body that is neither text nor
// image leaves the row without lastMessageContent.
platform::Value ChatManager::getLastMsgConvertToMessageDataModel() const {
  using platform::outside::IMMessageBodyType;
  if (customerChater.empty()) return {};
  auto conversation = platform::outside::InstantMessaging::shared()->conversationForChatter(customerChater);
  auto message = conversation->latestMessage();
  if (!message) return {};
  platform::Json row{{"itemName", "客服"}, {"isHavedNewMessage", conversation->unreadMessagesCount() != 0}};
  const auto body = message->messageBodies.empty() ? nullptr : message->messageBodies.front();
  // Names as stored; when the agent is both sides, the receiver's wording wins.
  const bool fromAgent = message->from == customerChater;
  const bool toAgent = message->to == customerChater;
  if (body && body->type == IMMessageBodyType::Text) {
    if (fromAgent) row["lastMessageContent"] = "客服：" + body->text;
    if (toAgent) row["lastMessageContent"] = "我：" + body->text;
  } else if (body && body->type == IMMessageBodyType::Image) {
    if (fromAgent) row["lastMessageContent"] = "客服：图片";
    if (toAgent) row["lastMessageContent"] = "我：[图片]";
  }
  // The message's time is in milliseconds and the date takes seconds, so 61000 becomes 61.
  row["time"] = platform::PropertyList::dateJson(platform::Date{static_cast<double>(message->timestamp / 1000)});
  return platform::Value(std::move(row));
}

}  // namespace vorn
