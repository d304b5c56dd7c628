/*
 * Drives a countdown with a hand-moved clock and checks the exact sequence of calls it makes. The
 * fixture's start() turns each tick and the end into a string in the shared `seen` list, and
 * advance() moves time forward, so every test reads as start, advance, compare. Since `seen` is
 * not emptied by start(), results pile up across restarts within one test.
 */
#include "foundation/Countdown.h"

#include <memory>
#include <string>
#include <vector>

#include "support/AppTest.h"

namespace {

using vorn::Countdown;

class CountdownTest : public vorn::test::AppTest {
 protected:
  // Moving the clock alone is not enough: the pending work has to run afterwards for due ticks to
  // reach `seen`.
  void advance(double seconds) {
    clock().advance(seconds);
    runPending();
  }
  // Starts `countdown` so that each tick and the end are noted in `seen`.
  void start(Countdown& countdown, long long seconds) {
    countdown.start(
        seconds, [this](long long left) { seen.push_back(std::to_string(left)); },
        [this] { seen.push_back("done"); });
  }
  std::vector<std::string> seen;
};

TEST_F(CountdownTest, TicksOnceASecondThenEnds) {
  Countdown countdown;
  start(countdown, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"2"}));  // the first tick at once
  EXPECT_TRUE(countdown.isRunning());
  EXPECT_EQ(countdown.left(), 2);
  advance(0.99);
  EXPECT_EQ(seen.size(), 1u);
  advance(0.02);
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "1"}));
  advance(1);
  advance(0.98);
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"}));
  // Zero is shown for a full second before the end. A count of 3 gives "2" at 0 s, "1" at 1 s, "0"
  // at 2 s and "done" at 3 s.
  EXPECT_TRUE(countdown.isRunning());
  advance(0.03);
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0", "done"}));
  EXPECT_FALSE(countdown.isRunning());
  advance(10);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CountdownTest, NothingToCountEndsAtOnce) {
  Countdown countdown;
  start(countdown, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(countdown.isRunning());
}

TEST_F(CountdownTest, StopIsSilentFinishEndsNow) {
  Countdown countdown;
  start(countdown, 60);
  countdown.stop();
  advance(120);
  EXPECT_EQ(seen, (std::vector<std::string>{"59"}));

  start(countdown, 60);
  advance(1);
  countdown.finish();
  EXPECT_EQ(seen, (std::vector<std::string>{"59", "59", "58", "done"}));
  countdown.finish();  // not running: nothing more
  advance(120);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CountdownTest, StartingAgainReplacesTheCount) {
  Countdown countdown;
  start(countdown, 60);
  advance(1);
  start(countdown, 2);
  advance(1);
  advance(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"59", "58", "1", "0", "done"}));
  // A tick that starts the count anew (a refused resend) takes over cleanly.
  seen.clear();
  countdown.start(2, [&](long long left) {
    seen.push_back(std::to_string(left));
    // At "0" the list holds two entries, so the fixture's start() replaces the count from inside
    // its own tick. That notes a second "0" at once and "done" a second later. The size check
    // bounds the restarts.
    if (left == 0 && seen.size() < 4) start(countdown, 1);
  });
  advance(1);
  advance(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "0", "0", "done"}));
}

// The owner keeps the countdown: when the owner goes, nothing more is called.
TEST_F(CountdownTest, StopsWithItsOwner) {
  struct Owner {
    Countdown countdown;
  };
  auto owner = std::make_unique<Owner>();
  start(owner->countdown, 5);
  owner.reset();
  advance(10);
  EXPECT_EQ(seen, (std::vector<std::string>{"4"}));
}

}  // namespace
