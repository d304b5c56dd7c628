#include "platform/outside/InstantMessaging.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/core/DeploySettings.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace platform::outside {

namespace {

struct InstalledMessaging {
  std::shared_ptr<InstantMessaging> client;
};

std::string freshToken() {
  static const char digits[] = "0123456789abcdef";
  std::random_device device;
  std::mt19937 generator(device());
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string token;
  for (int i = 0; i < 32; ++i) token.push_back(digits[nibble(generator)]);
  return token;
}

}  // namespace

std::shared_ptr<InstantMessaging> InstantMessaging::shared() {
  auto installed = sharedInstance<InstalledMessaging>();
  if (!installed->client) installed->client = std::make_shared<LocalInstantMessaging>();
  return installed->client;
}

void InstantMessaging::install(std::shared_ptr<InstantMessaging> client) {
  sharedInstance<InstalledMessaging>()->client = std::move(client);
}

std::shared_ptr<LocalInstantMessaging> LocalInstantMessaging::installed() {
  return std::dynamic_pointer_cast<LocalInstantMessaging>(InstantMessaging::shared());
}

std::size_t LocalInstantMessaging::count(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.name == name; }));
}

std::vector<std::string> LocalInstantMessaging::callNames() const {
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.name);
  return names;
}

void LocalInstantMessaging::registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) {
  record("registerSDK");
  appKey_ = appKey;
  apnsCertName_ = apnsCertName;
}

void LocalInstantMessaging::dropDelegate(const IMChatManagerDelegate* delegate) {
  std::erase_if(delegates_, [delegate](const std::weak_ptr<IMChatManagerDelegate>& held) {
    auto alive = held.lock();
    return !alive || alive.get() == delegate;
  });
}

void LocalInstantMessaging::addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) {
  record("addDelegate");
  if (!delegate) return;
  // A delegate is held once, however often it is added.
  dropDelegate(delegate.get());
  delegates_.push_back(delegate);
}

void LocalInstantMessaging::removeDelegate(const IMChatManagerDelegate* delegate) {
  record("removeDelegate");
  dropDelegate(delegate);
}

std::size_t LocalInstantMessaging::delegateCount() const {
  return static_cast<std::size_t>(
      std::count_if(delegates_.begin(), delegates_.end(), [](const auto& held) { return !held.expired(); }));
}

void LocalInstantMessaging::applicationDidFinishLaunchingWithOptions(const Value&) {
  record("applicationDidFinishLaunchingWithOptions");
}

void LocalInstantMessaging::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) {
  record("didRegisterForRemoteNotificationsWithDeviceToken");
  deviceToken_ = tokenBytes;
}

void LocalInstantMessaging::didFailToRegisterForRemoteNotificationsWithError(const std::string&) {
  record("didFailToRegisterForRemoteNotificationsWithError");
}

void LocalInstantMessaging::didReceiveRemoteNotification(const Value& payload) {
  record("didReceiveRemoteNotification");
  received_.push_back(payload);
}

void LocalInstantMessaging::didReceiveLocalNotification(const Value&) { record("didReceiveLocalNotification"); }

void LocalInstantMessaging::asyncLoginWithUsername(const std::string& username, const std::string& password,
                                                   Completion completion) {
  calls_.push_back(Call{"login", username, false});
  std::optional<std::string> error = std::exchange(nextLoginError_, std::nullopt);
  const std::string expected = DeploySettings::shared()->string("outside.imChatPassword");
  if (!error && (username.empty() || expected.empty() || password != expected)) error = "invalid username or password";
  if (!error) {
    username_ = username;
    token_ = freshToken();
  }
  RunLoop::main().post([completion, error] {
    if (completion) completion(error);
  });
}

void LocalInstantMessaging::asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) {
  calls_.push_back(Call{"logoff", "", unbindDeviceToken});
  username_.clear();
  token_.clear();
  RunLoop::main().post([completion] {
    if (completion) completion(std::nullopt);
  });
}

void LocalInstantMessaging::asyncUpdatePushOptions(const PushOptions& options) {
  record("updatePushOptions");
  pushOptions_ = options;
}

}  // namespace platform::outside
