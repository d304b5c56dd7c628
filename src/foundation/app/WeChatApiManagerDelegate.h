#pragma once

#include "platform/outside/WeChat.h"

namespace vorn {

// The coordinator's receiver of WeChat's answers, one method per kind, each given the answer as
// WeChat's library made it: the login screen waits for an authorisation, the payment sheet for a
// payment, the news article for a share. The screen that waits makes itself the coordinator's
// wxDelegate.
class WeChatApiManagerDelegate {
 public:
  virtual ~WeChatApiManagerDelegate() = default;
  virtual void managerDidRecvAuthResponse(const platform::outside::WeChatAuthResponse& response) {}
  virtual void managerDidRecvMessageResponse(const platform::outside::WeChatMessageResponse& response) {}
  virtual void managerDidRecvAddCardResponse(const platform::outside::WeChatAddCardResponse& response) {}
  virtual void managerDidRecvPayResponse(const platform::outside::WeChatPayResponse& response) {}
};

}  // namespace vorn
