#include "foundation/app/GlobalCoordinator.h"
#include "net/session/NetCenter.h"

namespace vorn {

// Pushes, links and outside-service answers are not routed to screens yet; a push and each
// return to the foreground still fetch the messages.

void GlobalCoordinator::applicationLaunchOptions(const platform::Value&) {}

void GlobalCoordinator::ReceiveRemoteNotification(const platform::Value&) {
  auto center = NetCenter::defaultCenter();
  center->getBroadcastMessageWithSuccess([] {}, [] {});
  center->getMessagesWithSuccess([] {}, [] {});
}

void GlobalCoordinator::receiveActionWithOpenUrl(const std::string&) {}

}  // namespace vorn
