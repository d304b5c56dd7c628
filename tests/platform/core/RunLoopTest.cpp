#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Delays.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "support/AppTest.h"
#include "support/Settle.h"

namespace {

using platform::RunLoop;

class RunLoopTest : public vorn::test::AppTest {};

// Work that never lets the loop rest at one time of the clock.
std::uint64_t gEndlessRuns = 0;

void postsItselfAgain() {
  ++gEndlessRuns;
  RunLoop::main().post(postsItselfAgain);
}

// A view asks for its picture, the cache answers at once (from this file, when there is one) and
// lets it go at once, and the view asks again.
std::filesystem::path gPictureOnDisk;

void answer();
void letGo();
void ask() {
  ++gEndlessRuns;
  RunLoop::main().post(answer);
}
void answer() {
  ++gEndlessRuns;
  if (!gPictureOnDisk.empty()) {
    std::ifstream in(gPictureOnDisk, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
  }
  RunLoop::main().post(letGo);
}
void letGo() {
  ++gEndlessRuns;
  RunLoop::main().post(ask);
}

void timesItselfAgain() {
  ++gEndlessRuns;
  RunLoop::main().post_delayed(0, timesItselfAgain);
}

void postedFromOutside() { ++gEndlessRuns; }
void postsMoreThanTheLoopRunsAtOneTime() {
  for (std::uint64_t i = 0; i <= RunLoop::kMaxRunsAtOneTime; ++i) RunLoop::main().post(postedFromOutside);
}

// What a test waits for when it waits for the app to come to rest.
bool nothingDue() {
  return RunLoop::main().pendingTaskCount() == 0 && RunLoop::main().nextTimerDeadline() > platform::clock().now();
}

TEST_F(RunLoopTest, TimerDueAt180SecondsFiresExactlyAtItsDeadline) {
  int fired = 0;
  auto t = RunLoop::main().post_delayed(180, [&] { ++fired; });
  clock().advance(179.9);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(t->isValid());
  clock().advance(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t->isValid());
}

TEST_F(RunLoopTest, TheNextDelayIsTheEarliestOneShotTimerThatIsNoPoll) {
  const double start = clock().now();
  auto tick = RunLoop::main().scheduleRepeating(0.5, [](platform::Timer&) {});
  auto poll = RunLoop::main().post_delayed(1, [] {});
  platform::Delays::setBackground(poll);
  EXPECT_EQ(platform::Delays::nextDeadline(), std::numeric_limits<double>::infinity()) << "a countdown and a poll";
  auto toast = RunLoop::main().post_delayed(2, [] {});
  auto reload = RunLoop::main().post_delayed(3, [] {});
  EXPECT_EQ(platform::Delays::nextDeadline(), start + 2);
  toast->cancel();
  EXPECT_EQ(platform::Delays::nextDeadline(), start + 3);
  clock().advance(3);
  EXPECT_EQ(platform::Delays::nextDeadline(), std::numeric_limits<double>::infinity()) << "fired delays are gone";
  tick->invalidate();
}

TEST_F(RunLoopTest, CancelledTimerNeverFires) {
  int fired = 0;
  auto t = RunLoop::main().post_delayed(5, [&] { ++fired; });
  t->cancel();
  clock().advance(10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

TEST_F(RunLoopTest, EqualDeadlinesFireInSchedulingOrderAndEarlierFirst) {
  std::vector<int> order;
  RunLoop::main().post_delayed(2, [&] { order.push_back(3); });
  RunLoop::main().post_delayed(1, [&] { order.push_back(1); });
  RunLoop::main().post_delayed(1, [&] { order.push_back(2); });
  clock().advance(5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, TimerSeesTheClockAtItsOwnDeadline) {
  double seenAt = 0;
  const double start = clock().now();
  RunLoop::main().post_delayed(30, [&] { seenAt = clock().now(); });
  clock().advance(100);
  EXPECT_DOUBLE_EQ(seenAt - start, 30);
  EXPECT_DOUBLE_EQ(clock().now() - start, 100);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachPeriodUntilInvalidated) {
  int fired = 0;
  auto t = RunLoop::main().scheduleRepeating(180, [&](platform::Timer& timer) {
    if (++fired == 3) timer.invalidate();
  });
  clock().advance(179.9);
  EXPECT_EQ(fired, 0);
  clock().advance(0.2);
  EXPECT_EQ(fired, 1);
  clock().advance(1000);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(t->isValid());
}

TEST_F(RunLoopTest, PostsFromAnotherThreadRunOnTheLoopThread) {
  std::atomic<int> done{0};
  std::thread::id ranOn;
  std::thread worker([&] {
    RunLoop::main().post([&] {
      ranOn = std::this_thread::get_id();
      done = 1;
    });
  });
  EXPECT_TRUE(runUntil([&] { return done == 1; }, 5));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, PostsRunInOrderAndIncludeWhatTheyPost) {
  std::vector<int> order;
  RunLoop::main().post([&] {
    order.push_back(1);
    RunLoop::main().post([&] { order.push_back(3); });
  });
  RunLoop::main().post([&] { order.push_back(2); });
  runPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, WorkThatNeverRestsAtOneTimeEndsTheWaitWithAnErrorNamingWhereItWasPosted) {
  // The test's own call starts the chain, and the loop runs the last of it as it gives up.
  const std::uint64_t longest = RunLoop::kMaxChainAtOneTime + 1;
  const std::string longestChain = std::to_string(RunLoop::kMaxChainAtOneTime);
  const std::string chain = "a chain of " + longestChain + " tasks and timers, each posted by the one before; the last " +
                            longestChain + " were posted at ";
  const std::string eachTime = " " + longestChain + " times";
  struct Case {
    const char* what;
    void (*start)();
    // Waits on the loop; what the wait itself said of its failure ("" when it says nothing).
    std::string (*wait)();
    std::string after;
    std::vector<std::string> posters;
    std::uint64_t runsAtMost;
    // Each answer reads a file, as the picture cache's disk answers: slow turns, a chain all the same.
    bool fromDisk = false;
  };
  const auto runPendingWork = [] {
    RunLoop::main().run_pending();
    return std::string();
  };
  const Case cases[] = {
      {"a task that posts itself, run_pending", postsItselfAgain, runPendingWork, chain, {"(postsItselfAgain)" + eachTime}, longest},
      {"ask, answer, let go, ask again, settled as the screen tests settle", ask,
       [] {
         const auto settled = vorn::test::settleRunLoop();
         EXPECT_FALSE(settled);
         return std::string(settled.message());
       },
       chain, {"(ask) ", "(answer) ", "(letGo) "}, longest},
      {"the same, run until something holds", ask,
       [] {
         EXPECT_FALSE(RunLoop::main().run_until(nothingDue, 10));
         return std::string();
       },
       chain, {"(ask) ", "(answer) ", "(letGo) "}, longest},
      {"the same, each answer read from the disk", ask, runPendingWork, chain, {"(ask) ", "(answer) ", "(letGo) "},
       longest, true},
      {"a timer due at once that sets itself again, the clock moved", timesItselfAgain,
       [] {
         platform::manualClock()->advance(1);
         return std::string();
       },
       chain, {"(timesItselfAgain)" + eachTime}, longest},
      {"more tasks posted from outside than sound work runs at one time", postsMoreThanTheLoopRunsAtOneTime,
       runPendingWork, std::to_string(RunLoop::kMaxRunsAtOneTime) + " tasks and timers; the last 64 were posted at ",
       {"(postsMoreThanTheLoopRunsAtOneTime) 64 times"}, RunLoop::kMaxRunsAtOneTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gEndlessRuns = 0;
    gPictureOnDisk.clear();
    if (c.fromDisk) {
      gPictureOnDisk = home() / "picture";
      std::ofstream(gPictureOnDisk, std::ios::binary) << std::string(1 << 18, 'p');
    }
    c.start();
    const std::string said = c.wait();
    EXPECT_LE(gEndlessRuns, c.runsAtMost) << "the loop did not give up at its bound";
    const auto errors = platform::takeLoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(RunLoop::main().gaveUp(), errors[0]);
    EXPECT_EQ(errors[0].rfind("the run loop gave up at one time of the clock after " + c.after + "RunLoopTest.cpp:", 0),
              0u)
        << errors[0];
    for (const auto& poster : c.posters) EXPECT_NE(errors[0].find(poster), std::string::npos) << errors[0];
    if (!said.empty()) EXPECT_EQ(said, errors[0]);

    // Given up, the loop runs nothing more, so that what waits on it next ends at once.
    const auto ran = gEndlessRuns;
    runPending();
    clock().advance(1);
    EXPECT_FALSE(runUntil(nothingDue));
    EXPECT_EQ(gEndlessRuns, ran);
    EXPECT_TRUE(platform::takeLoggedErrors().empty()) << "the error is logged once";

    RunLoop::main().reset();
    EXPECT_EQ(RunLoop::main().gaveUp(), "");
    bool ranAfterReset = false;
    RunLoop::main().post([&] { ranAfterReset = true; });
    runPending();
    EXPECT_TRUE(ranAfterReset);
  }
  gPictureOnDisk.clear();
}

// Work that goes on as the clock moves (a frame timer through a long wait) is no loop that never
// ends: the count starts afresh at each time the clock stops at.
TEST_F(RunLoopTest, ManyRunsAtManyTimesOfTheClockAreNoEndlessLoop) {
  std::uint64_t runs = 0;
  auto frames = RunLoop::main().scheduleRepeating(0.001, [&](platform::Timer&) {
    ++runs;
    RunLoop::main().post([&] { ++runs; });
  });
  clock().advance(60);
  frames->invalidate();
  EXPECT_GT(runs, RunLoop::kMaxRunsAtOneTime);
  EXPECT_EQ(RunLoop::main().gaveUp(), "");
}

// What a timer still waiting holds (an animation's end holds the screens it moves) goes before
// the singletons, so that its going may still reach them.
TEST_F(RunLoopTest, AResetDropsWhatTheLoopHoldsWhileTheSingletonsAreStillThere) {
  struct Shared {
    bool alive = true;
  };
  struct Holder {
    std::weak_ptr<Shared> shared;
    bool* reached = nullptr;
    ~Holder() {
      auto s = shared.lock();
      if (reached) *reached = s && s->alive;
    }
  };
  bool reached = false;
  auto shared = platform::sharedInstance<Shared>();
  auto holder = std::make_shared<Holder>();
  holder->shared = shared;
  holder->reached = &reached;
  shared.reset();
  RunLoop::main().post_delayed(1, [holder] {});
  RunLoop::main().post([holder] {});
  holder.reset();
  platform::resetAll();
  EXPECT_TRUE(reached);
}

}  // namespace
