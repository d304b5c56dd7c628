#include "platform/outside/Weibo.h"

#include "platform/core/Reset.h"

namespace platform::outside {

namespace {

struct InstalledWeibo {
  std::shared_ptr<WeiboApi> api;
};

}  // namespace

std::shared_ptr<WeiboApi> WeiboApi::shared() {
  auto installed = sharedInstance<InstalledWeibo>();
  if (!installed->api) installed->api = std::make_shared<LocalWeiboApi>();
  return installed->api;
}

void WeiboApi::install(std::shared_ptr<WeiboApi> api) { sharedInstance<InstalledWeibo>()->api = std::move(api); }

std::shared_ptr<LocalWeiboApi> LocalWeiboApi::installed() {
  return std::dynamic_pointer_cast<LocalWeiboApi>(WeiboApi::shared());
}

void LocalWeiboApi::enableDebugMode(bool enabled) {
  calls_.push_back("enableDebugMode");
  debugMode_ = enabled;
}

bool LocalWeiboApi::registerApp(const std::string& appKey) {
  calls_.push_back("registerApp");
  if (appKey.empty()) return false;
  appKey_ = appKey;
  return true;
}

}  // namespace platform::outside
