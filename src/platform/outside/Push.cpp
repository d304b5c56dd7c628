/*
 * Keeps one shared push client and supplies a local one that stores what it is told instead of
 * contacting a service. shared() fills the installed slot on first use and install() overwrites
 * it. The local client's service methods update their own state and then pass through record(), so
 * calls_ holds the order across methods, while the flags, mask and token hold just the latest
 * value.
 */
#include "platform/outside/Push.h"

#include <algorithm>

#include "platform/core/Reset.h"

namespace platform::outside {

namespace {

struct InstalledPush {
  std::shared_ptr<PushService> service;
};

// Writes two digits per byte, high half first: 0xAF becomes "af". Reading each byte as unsigned
// char keeps values from 0x80 up from becoming negative indexes into digits.
std::string hexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0x0f]);
  }
  return hex;
}

}  // namespace

std::shared_ptr<PushService> PushService::shared() {
  auto installed = sharedInstance<InstalledPush>();
  // Also covers a null passed to install(): the next caller gets a fresh local client.
  if (!installed->service) installed->service = std::make_shared<LocalPushService>();
  return installed->service;
}

void PushService::install(std::shared_ptr<PushService> service) {
  sharedInstance<InstalledPush>()->service = std::move(service);
}

std::shared_ptr<LocalPushService> LocalPushService::installed() {
  return std::dynamic_pointer_cast<LocalPushService>(PushService::shared());
}

void LocalPushService::record(std::string name, Value argument) {
  calls_.push_back(Call{std::move(name), std::move(argument)});
}

std::size_t LocalPushService::count(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.name == name; }));
}

void LocalPushService::startWithAppkey(const std::string& appKey, const Value& launchOptions) {
  // The key is a deployment secret: kept, never put into the call record.
  started_ = !appKey.empty();
  appKey_ = appKey;
  record("startWithAppkey", launchOptions);
}

void LocalPushService::setAutoAlert(bool on) {
  autoAlert_ = on;
  record("setAutoAlert", on);
}

void LocalPushService::registerForRemoteNotificationTypes(int types) {
  types_ = types;
  record("registerForRemoteNotificationTypes", types);
}

// Shares types_ with the other registration method: the later call replaces the mask, and the
// recorded name tells which one was used.
void LocalPushService::registerRemoteNotificationAndUserNotificationSettings(int types) {
  types_ = types;
  record("registerRemoteNotificationAndUserNotificationSettings", types);
}

void LocalPushService::registerDeviceToken(const std::string& tokenBytes) {
  deviceToken_ = hexOf(tokenBytes);
  record("registerDeviceToken", deviceToken_);
}

void LocalPushService::handleRemoteNotification(const Value& payload) {
  received_.push_back(payload);
  record("handleRemoteNotification", payload);
}

void LocalPushService::setLogEnabled(bool on) {
  logEnabled_ = on;
  record("setLogEnabled", on);
}

}  // namespace platform::outside
