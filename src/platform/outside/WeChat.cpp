#include "platform/outside/WeChat.h"

#include "platform/core/Reset.h"

namespace platform::outside {

namespace {

struct InstalledWeChat {
  std::shared_ptr<WeChatApi> api;
};

}  // namespace

std::shared_ptr<WeChatApi> WeChatApi::shared() {
  auto installed = sharedInstance<InstalledWeChat>();
  if (!installed->api) installed->api = std::make_shared<LocalWeChatApi>();
  return installed->api;
}

void WeChatApi::install(std::shared_ptr<WeChatApi> api) { sharedInstance<InstalledWeChat>()->api = std::move(api); }

std::shared_ptr<LocalWeChatApi> LocalWeChatApi::installed() {
  return std::dynamic_pointer_cast<LocalWeChatApi>(WeChatApi::shared());
}

bool LocalWeChatApi::registerApp(const std::string& appId) {
  calls_.push_back("registerApp");
  if (appId.empty()) return false;
  appId_ = appId;
  return true;
}

}  // namespace platform::outside
