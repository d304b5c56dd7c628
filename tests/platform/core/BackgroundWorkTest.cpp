// Work handed to the background worker runs off the run loop, and its results come back on the
// loop in the order it was handed over; until then it counts as under way.
#include <future>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/core/RunLoop.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::BackgroundWork;

class BackgroundWorkTest : public AppTest {};

TEST_F(BackgroundWorkTest, JobsRunOffTheLoopAndTheirResultsComeBackOnItInOrder) {
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  const auto loop = std::this_thread::get_id();
  std::vector<int> done;
  std::vector<bool> offTheLoop;
  for (int i = 0; i < 3; ++i) {
    BackgroundWork::run<std::pair<int, std::thread::id>>(
        [i, opened] {
          // The first holds the worker until the test lets it go.
          if (i == 0) opened.wait();
          return std::make_pair(i, std::this_thread::get_id());
        },
        [&, loop](std::optional<std::pair<int, std::thread::id>> result) {
          EXPECT_EQ(std::this_thread::get_id(), loop) << "the result comes back on the run loop";
          ASSERT_TRUE(result);
          done.push_back(result->first);
          offTheLoop.push_back(result->second != loop);
        });
  }
  runPending();
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(BackgroundWork::runningCount(), 3u);
  gate.set_value();
  // The last is counted until its result is posted, which may run first.
  ASSERT_TRUE(runUntil([&] { return done.size() == 3 && BackgroundWork::runningCount() == 0; }));
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(offTheLoop, (std::vector<bool>{true, true, true}));
}

// A job that throws (out of memory, say) tells whoever waits for it that it gave nothing, and the
// jobs after it run as ever.
TEST_F(BackgroundWorkTest, AJobThatThrowsIsToldWithNothingAndTheJobsAfterItRun) {
  std::vector<std::optional<int>> done;
  for (int i = 0; i < 3; ++i) {
    BackgroundWork::run<int>(
        [i]() -> int {
          if (i == 1) throw std::bad_alloc();
          return i;
        },
        [&](std::optional<int> result) { done.push_back(result); });
  }
  ASSERT_TRUE(runUntil([&] { return done.size() == 3 && BackgroundWork::runningCount() == 0; }));
  EXPECT_EQ(done, (std::vector<std::optional<int>>{0, std::nullopt, 2}));
}

}  // namespace
}  // namespace vorn::test
