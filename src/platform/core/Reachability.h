#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The app's one network reachability monitor. Status: -1 unknown (before monitoring starts),
// 0 not reachable, 1 reachable over the mobile network, 2 reachable over Wi-Fi. It holds one
// change handler; setting another replaces it. Starting the monitor reads the current status
// and reports it to the handler; later changes are reported as they happen. Reports arrive on
// the main run loop, to the handler set at that time.
//
// The reading on Linux: an up, non-loopback interface whose name says mobile (wwan*, ppp*,
// rmnet*) alone gives 1, any other up non-loopback interface 2. With only the loopback
// interface up the status is still 2, because the local marketplace the app talks to here is
// on loopback; with no interface up it is 0. Tests drive changes with setStatusForTesting().
class Reachability {
 public:
  static constexpr int kUnknown = -1;
  static constexpr int kNotReachable = 0;
  static constexpr int kReachableViaWWAN = 1;
  static constexpr int kReachableViaWiFi = 2;

  using Handler = std::function<void(int status)>;

  static std::shared_ptr<Reachability> shared();

  int networkReachabilityStatus() const { return status_; }
  bool isReachable() const { return status_ == kReachableViaWWAN || status_ == kReachableViaWiFi; }
  bool isReachableViaWWAN() const { return status_ == kReachableViaWWAN; }
  bool isReachableViaWiFi() const { return status_ == kReachableViaWiFi; }

  void setReachabilityStatusChangeBlock(Handler handler);
  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const { return monitoring_; }

  // The status the system's interfaces give now (see above).
  static int systemStatus();

  // Test hook: the network changes to `status`. While monitoring, the status changes at once
  // and the handler hears of it on the run loop (only when it differs); a later start uses it
  // in place of the system's reading.
  void setStatusForTesting(int status);

 private:
  void report(int status);

  int status_ = kUnknown;
  bool monitoring_ = false;
  std::optional<int> testStatus_;
  std::shared_ptr<Handler> handler_;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);  // reports of a stopped run are dropped
};

}  // namespace platform
