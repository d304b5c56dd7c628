#include "chat/ChatManager.h"

#include "chat/ChatLoginModel.h"
#include "chat/NetChatUseraccountGetModel.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ViewController.h"

namespace vorn {

namespace {

constexpr const char* kFirstCustomerChater = "tester";

// The password every messaging account of the marketplace logs in with; a deployment value.
std::string chatPassword() { return platform::DeploySettings::shared()->string("outside.imChatPassword"); }

}  // namespace

std::shared_ptr<ChatManager> ChatManager::shareManager() {
  // Made first, set up after: setting up asks the session centre, whose restore may announce a
  // login to whoever asks for this manager.
  auto manager = platform::sharedInstance<ChatManager>();
  if (!manager->initialized_) {
    manager->initialized_ = true;
    manager->init();
  }
  return manager;
}

void ChatManager::init() {
  getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
  customerChater = kFirstCustomerChater;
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
  if (isGetUsername) {
    if (Fairluer) Fairluer();
    return;
  }
  auto user = NetCenter::defaultCenter()->loginUser();
  if (!user || !user->isLogin) return;

  auto request = NetRestDoBaseModel::create<NetChatUseraccountGetModel>();
  request->pamaToken = user->Token;
  const auto params = NetChatUseraccountGetModel::getPamaInfoWithUid(user->UserID, user->UserName);
  isGetUsername = true;
  userAccountRequest_ = request;
  std::weak_ptr<ChatManager> weak = weak_from_this();
  request->modelLoadInfoWithPamaInfo(
      params, request->method,
      [weak, request, success, Fairluer] {
        auto self = weak.lock();
        if (!self) return;
        self->isGetUsername = false;
        self->userAccountRequest_.reset();
        const std::string name = request->BizResult;
        if (name.empty()) {
          if (Fairluer) Fairluer();
          return;
        }
        self->chatUserName = name;
        auto login = std::make_shared<ChatLoginModel>();
        login->loginName = name;
        login->loginPwd = chatPassword();
        self->chatloginModel = login;
        platform::outside::InstantMessaging::shared()->asyncLoginWithUsername(
            login->loginName, login->loginPwd, [weak, success](const std::optional<std::string>&) {
              auto self = weak.lock();
              if (!self) return;
              if (self->chatloginModel) self->chatloginModel->isLogin = true;
              if (success) success();
            });
      },
      [weak, Fairluer] {
        auto self = weak.lock();
        if (!self) return;
        self->isGetUsername = false;
        self->userAccountRequest_.reset();
        if (Fairluer) Fairluer();
      });
}

void ChatManager::loginOut() {
  // A fetch still running belongs to the user who left: its account must not be logged in, and
  // a fetch that a refused login ended without an answer must not block the next one.
  if (auto running = std::exchange(userAccountRequest_, nullptr)) running->cancleOperation();
  isGetUsername = false;
  platform::outside::InstantMessaging::shared()->asyncLogoffWithUnbindDeviceToken(false, nullptr);
  chatloginModel.reset();
  chatUserName.clear();
  chatDetailController.reset();
}

void ChatManager::UserLoginstateChanged() {
  auto user = NetCenter::defaultCenter()->loginUser();
  if (user && user->isLogin) {
    getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
  } else {
    loginOut();
  }
}

}  // namespace vorn
