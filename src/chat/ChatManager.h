#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

class ChatLoginModel;
class NetChatUseraccountGetModel;

// The one owner of the app user's customer-service chat identity: it asks the server for the
// user's instant-messaging account, logs that account into the messaging service with the chat
// password, and logs it off when the app user logs out. It also holds the account of the agent
// the chat talks to and the one chat screen. Made on first use; making it starts the account
// fetch and login when somebody is logged in. It hears "Notification_Net_LoginOut" and plugs its
// log-off into the session centre's logout. Main run loop only.
class ChatManager : public std::enable_shared_from_this<ChatManager> {
 public:
  using CallBack = std::function<void()>;

  static std::shared_ptr<ChatManager> shareManager();
  ~ChatManager();

  std::string chatUserName;                                  // the user's messaging account ("" until fetched)
  std::shared_ptr<ChatLoginModel> chatloginModel;            // the messaging login of that account
  std::string customerChater;                                // the agent's account; "tester" at first
  bool isGetUsername = false;                                // an account fetch is running
  bool isGettingCsname = false;                              // an agent account fetch is running
  std::shared_ptr<ui::ViewController> chatDetailController;  // the one chat screen, once made

  // Fetches the user's messaging account and logs it in. A fetch already running fails the new
  // caller at once; with nobody logged in nothing happens and no callback runs. The login's own
  // outcome is not checked: when it completes the login counts as made and `success` runs.
  void getChatUserWithSuccessLoginCallBack(CallBack success, CallBack Fairluer);
  // Logs off the messaging service (keeping the device's push token bound) and forgets the
  // account, its login and the chat screen; the agent stays. Harmless when repeated.
  void loginOut();
  // On a logout announcement: fetch and log in again when somebody is (still) logged in, else
  // log off.
  void UserLoginstateChanged();
  void setCustomerChater(const std::string& chater) { customerChater = chater; }

 private:
  void init();

  bool initialized_ = false;
  std::shared_ptr<NetChatUseraccountGetModel> userAccountRequest_;  // the running account fetch
};

}  // namespace vorn
