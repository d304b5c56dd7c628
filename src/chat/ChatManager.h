#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

class ChatLoginModel;
class NetChatCsaccountGet;
class NetChatUseraccountGetModel;
class OrderDetailModel;

// The one owner of the app user's customer-service chat identity: it asks the server for the
// user's instant-messaging account and its password, logs that account into the messaging
// service, asks the server for the agent to talk to when no order named one, and logs off when
// the app user logs out. It keeps the one chat screen, and gives the message centre the summary
// of the chat row and the marking as read. The password lives in memory only. Made on first
// use; making it starts the fetch and login when somebody is logged in. It hears
// "Notification_Net_LoginOut" and plugs its log-off into the session centre's logout. Main run
// loop only.
class ChatManager : public std::enable_shared_from_this<ChatManager> {
 public:
  using CallBack = std::function<void()>;

  static std::shared_ptr<ChatManager> shareManager();
  ~ChatManager();

  std::string chatUserName;                                  // the user's messaging account ("" until fetched)
  std::shared_ptr<ChatLoginModel> chatloginModel;            // the messaging login of that account
  std::string customerChater;                                // the agent's account ("" until fetched or set)
  bool isGetUsername = false;                                // an account fetch is running
  bool isGettingCsname = false;                              // an agent account fetch is running
  std::shared_ptr<ui::ViewController> chatDetailController;  // the one chat screen, once made

  // Fetches the user's messaging account and its password, logs it in and, when no agent is
  // set, fetches the agent; then `success`. Any step failing (the messaging login included)
  // ends in `Fairluer`. A caller who comes while this runs waits for its end; with nobody logged
  // in nothing happens and no callback runs. A logout meanwhile abandons it (failure).
  void getChatUserWithSuccessLoginCallBack(CallBack success, CallBack Fairluer);
  // Asks the server for the agent's account. A caller who comes while a fetch runs waits for it.
  void getCsChatUserNameSuccessCallBack(std::function<void(const std::string& name)> success, CallBack Fairlure);
  // The kept chat screen (made from the scene "ChatDetailViewController" of "Messages" on first
  // demand), its order panel cleared, then set to the order and the order type when one is given.
  std::shared_ptr<ui::ViewController> getChatViewControllerWithOrderDetailModel(
      const std::shared_ptr<OrderDetailModel>& model, long long OrderType);
  // Logs off the messaging service (keeping the device's push token bound) and forgets the
  // account, its login, the agent and the chat screen. Harmless when repeated.
  void loginOut();
  // On a logout announcement: fetch and log in again when somebody is (still) logged in, else
  // log off.
  void UserLoginstateChanged();
  void setCustomerChater(const std::string& chater);
  // Marks the conversation with the agent read.
  void markAllMessageIsRead();
  // The chat row of the message centre from the latest message with the agent: "itemName"
  // ("客服"), "isHavedNewMessage" (bool), "lastMessageContent" (for texts and pictures) and
  // "time" (the message's date, in the tagged date form of PropertyList::date); nil when there
  // is no message (or no agent).
  platform::Value getLastMsgConvertToMessageDataModel() const;
  // Logged in to the messaging service and an agent known: the chat can be used.
  bool isChatReady() const;

 private:
  struct Waiter {
    CallBack success;
    CallBack failure;
  };
  void init();
  void logIntoMessaging(const std::shared_ptr<ChatLoginModel>& login);
  void finishLogin(bool ok);

  bool initialized_ = false;
  bool loggingIn_ = false;                 // a fetch, messaging login or agent fetch of the chain runs
  unsigned long long attempt_ = 0;         // bumped by every chain and logout: late answers are dropped
  std::vector<Waiter> waiters_;            // the callers of the running chain
  std::vector<std::pair<std::function<void(const std::string&)>, CallBack>> agentWaiters_;
  std::shared_ptr<NetChatUseraccountGetModel> userAccountRequest_;  // the running account fetch
  std::shared_ptr<NetChatCsaccountGet> csAccountRequest_;           // the running agent fetch
};

}  // namespace vorn
