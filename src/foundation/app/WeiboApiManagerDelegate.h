#pragma once

#include "platform/outside/Weibo.h"

namespace vorn {

// The coordinator's receiver of Weibo's authorisation, given as Weibo's library made it. The
// login screen makes itself the coordinator's weiboDelegate.
class WeiboApiManagerDelegate {
 public:
  virtual ~WeiboApiManagerDelegate() = default;
  virtual void managerDidRecvWBAuthorizeResponse(const platform::outside::WeiboAuthorizeResponse& response) {}
};

}  // namespace vorn
