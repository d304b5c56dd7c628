#include "platform/core/Reachability.h"

#include <vector>

#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "support/AppTest.h"

namespace {

using platform::InterfaceAddress;
using platform::NetworkInterfaces;
using platform::Reachability;

class ReachabilityTest : public vorn::test::AppTest {};

TEST_F(ReachabilityTest, UnknownUntilStartedThenReportsTheCurrentStatus) {
  NetworkInterfaces::setListForTesting(std::vector<InterfaceAddress>{{"lo", 4, "127.0.0.1", true, true},
                                                                     {"eth0", 4, "10.0.0.5", true, false}});
  auto r = Reachability::shared();
  std::vector<int> heard;
  r->setReachabilityStatusChangeBlock([&](int s) { heard.push_back(s); });
  EXPECT_EQ(r->networkReachabilityStatus(), Reachability::kUnknown);
  r->startMonitoring();
  EXPECT_EQ(r->networkReachabilityStatus(), Reachability::kReachableViaWiFi);
  EXPECT_TRUE(heard.empty());  // delivered on the run loop, not inside the call
  runPending();
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(ReachabilityTest, ANewHandlerReplacesTheOldOne) {
  auto r = Reachability::shared();
  std::vector<int> first, second;
  r->setReachabilityStatusChangeBlock([&](int s) { first.push_back(s); });
  r->startMonitoring();
  runPending();
  r->setReachabilityStatusChangeBlock([&](int s) { second.push_back(s); });
  r->setStatusForTesting(Reachability::kNotReachable);
  r->setStatusForTesting(Reachability::kNotReachable);  // no change, no report
  runPending();
  r->setStatusForTesting(Reachability::kReachableViaWWAN);
  runPending();
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second, (std::vector<int>{0, 1}));
  EXPECT_TRUE(r->isReachableViaWWAN());
  EXPECT_TRUE(r->isReachable());
}

TEST_F(ReachabilityTest, AHandlerReplacedBeforeTheReportRunsIsNotCalled) {
  auto r = Reachability::shared();
  std::vector<int> old, current;
  r->setReachabilityStatusChangeBlock([&](int s) { old.push_back(s); });
  r->startMonitoring();
  r->setReachabilityStatusChangeBlock([&](int s) { current.push_back(s); });
  runPending();
  EXPECT_TRUE(old.empty());
  EXPECT_EQ(current.size(), 1u);
}

TEST_F(ReachabilityTest, StoppedMonitorReportsNothing) {
  auto r = Reachability::shared();
  int calls = 0;
  r->setReachabilityStatusChangeBlock([&](int) { ++calls; });
  r->setStatusForTesting(Reachability::kNotReachable);
  r->startMonitoring();  // starts from the test's status
  EXPECT_EQ(r->networkReachabilityStatus(), Reachability::kNotReachable);
  r->stopMonitoring();
  r->setStatusForTesting(Reachability::kReachableViaWiFi);
  runPending();
  EXPECT_EQ(calls, 0);
}

TEST_F(ReachabilityTest, SystemStatusFromTheInterfaces) {
  struct Case {
    const char* what;
    std::vector<InterfaceAddress> list;
    int status;
  };
  const InterfaceAddress lo{"lo", 4, "127.0.0.1", true, true};
  const Case cases[] = {
      {"nothing up", {{"lo", 4, "127.0.0.1", false, true}}, Reachability::kNotReachable},
      {"no interfaces", {}, Reachability::kNotReachable},
      {"loopback only (the local marketplace)", {lo}, Reachability::kReachableViaWiFi},
      {"mobile only", {lo, {"wwan0", 4, "10.64.0.2", true, false}}, Reachability::kReachableViaWWAN},
      {"mobile and wifi", {lo, {"wwan0", 4, "10.64.0.2", true, false}, {"wlan0", 4, "192.168.1.3", true, false}},
       Reachability::kReachableViaWiFi},
      {"wifi down", {lo, {"wlan0", 4, "192.168.1.3", false, false}}, Reachability::kReachableViaWiFi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkInterfaces::setListForTesting(c.list);
    EXPECT_EQ(Reachability::systemStatus(), c.status);
  }
}

TEST_F(ReachabilityTest, ResetGivesAFreshMonitor) {
  auto r = Reachability::shared();
  int calls = 0;
  r->setReachabilityStatusChangeBlock([&](int) { ++calls; });
  r->startMonitoring();
  platform::resetAll();
  runPending();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Reachability::shared()->networkReachabilityStatus(), Reachability::kUnknown);
  EXPECT_FALSE(Reachability::shared()->isMonitoring());
}

}  // namespace
