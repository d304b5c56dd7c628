/*
 * Turns the list of network interfaces into one status and posts it to the handler through the
 * main run loop, with a shared counter that ties each report to the monitoring run it was posted
 * in.
 */
#include "platform/core/Reachability.h"

#include <string_view>

#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace platform {

std::shared_ptr<Reachability> Reachability::shared() { return sharedInstance<Reachability>(); }

int Reachability::systemStatus() {
  bool anyUp = false, mobile = false, other = false;
  for (const auto& a : NetworkInterfaces::list()) {
    if (!a.up) continue;
    anyUp = true;
    if (a.loopback) continue;
    const std::string_view n = a.name;
    if (n.starts_with("wwan") || n.starts_with("ppp") || n.starts_with("rmnet")) mobile = true;
    else other = true;
  }
  if (other) return kReachableViaWiFi;
  if (mobile) return kReachableViaWWAN;
  return anyUp ? kReachableViaWiFi : kNotReachable;
}

void Reachability::setReachabilityStatusChangeBlock(Handler handler) {
  handler_ = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
}

void Reachability::startMonitoring() {
  if (monitoring_) return;
  monitoring_ = true;
  // Set before the report is posted, so the getters answer at once while the handler waits for the
  // loop.
  status_ = testStatus_ ? *testStatus_ : systemStatus();
  report(status_);
}

// The last status stays readable after a stop.
void Reachability::stopMonitoring() {
  if (!monitoring_) return;
  monitoring_ = false;
  // A report posted at 0 now finds 1 and is dropped, even if monitoring has started again.
  ++*generation_;
}

void Reachability::setStatusForTesting(int status) {
  testStatus_ = status;
  if (!monitoring_ || status == status_) return;
  status_ = status;
  report(status);
}

void Reachability::report(int status) {
  // Looked up when the report runs: a handler set meanwhile replaces the one set before.
  std::weak_ptr<int> generation = generation_;
  const int expected = *generation_;
  RunLoop::main().post([this, generation, expected, status] {
    auto g = generation.lock();
    // Checked before any member is touched, as `this` may be gone.
    if (!g || *g != expected) return;  // stopped, or this monitor is gone
    // This copy keeps the handler alive if it replaces itself while running.
    auto handler = handler_;
    if (handler && *handler) (*handler)(status);
  });
}

}  // namespace platform
