#include "support/Settle.h"

#include <algorithm>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Date.h"
#include "platform/core/Delays.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"

namespace vorn::test {

::testing::AssertionResult settleRunLoop(std::size_t heldBack) {
  return settleRunLoop([heldBack] { return heldBack; });
}

::testing::AssertionResult settleRunLoop(const std::function<std::size_t()>& heldBack) {
  auto& loop = platform::RunLoop::main();
  // Work off the loop (a photo made smaller) is on its way as a transfer is.
  const auto idle = [&loop, &heldBack] {
    return platform::http::HttpClient::shared()->runningCount() <= heldBack() &&
           platform::BackgroundWork::runningCount() == 0 && loop.pendingTaskCount() == 0;
  };
  // A reply is a post; a refresh control's block, a reply's follow-up request and a store step
  // each take a turn more, and some start new transfers: round until nothing is left.
  for (int round = 0; round < 50; ++round) {
    if (!loop.run_until(idle, 10.0)) {
      if (!loop.gaveUp().empty()) return ::testing::AssertionFailure() << loop.gaveUp();
      return ::testing::AssertionFailure() << platform::http::HttpClient::shared()->runningCount()
                                           << " transfers and " << platform::BackgroundWork::runningCount()
                                           << " jobs off the run loop still under way after the wait";
    }
    loop.run_pending();
    if (idle()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the run loop did not come to rest";
}

::testing::AssertionResult settleDelays(platform::ManualClock& clock, const std::function<std::size_t()>& heldBack,
                                        double horizon) {
  const auto settle = [&heldBack] { return heldBack ? settleRunLoop(heldBack) : settleRunLoop(); };
  if (auto settled = settle(); !settled) return settled;
  const double until = clock.now() + horizon;
  // Bounded in steps too: a delay that keeps putting itself off by nothing ends the wait.
  for (int step = 0; step < 10000; ++step) {
    const double next = platform::Delays::nextDeadline();
    if (next > until) break;
    clock.advance(std::max(0.0, next - clock.now()));
    if (auto settled = settle(); !settled) return settled;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vorn::test
