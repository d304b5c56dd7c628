#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/Delays.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "support/AppTest.h"

namespace {

using platform::RunLoop;

class RunLoopTest : public vorn::test::AppTest {};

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
