#include "support/Settle.h"

#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"

namespace vorn::test {

::testing::AssertionResult settleRunLoop(std::size_t heldBack) {
  auto& loop = platform::RunLoop::main();
  const auto idle = [&loop, heldBack] {
    return platform::http::HttpClient::shared()->runningCount() <= heldBack && loop.pendingTaskCount() == 0;
  };
  // A reply is a post; a refresh control's block, a reply's follow-up request and a store step
  // each take a turn more, and some start new transfers: round until nothing is left.
  for (int round = 0; round < 50; ++round) {
    if (!loop.run_until(idle, 10.0)) {
      return ::testing::AssertionFailure() << platform::http::HttpClient::shared()->runningCount()
                                           << " transfers still under way after the wait";
    }
    loop.run_pending();
    if (idle()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the run loop did not come to rest";
}

}  // namespace vorn::test
