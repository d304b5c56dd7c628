#include "net/RequestRun.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTest.h"
#include "net/RequestTracker.h"
#include "net/ScreenRequests.h"
#include "platform/core/Reset.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

using TestRun = RequestRun<std::function<void(int)>, std::function<void()>>;

// Callbacks that note their calls, and hold a token so a test can see when they are let go.
struct Calls {
  std::vector<std::string> seen;
  std::shared_ptr<int> token = std::make_shared<int>(0);

  std::function<void(int)> reply() {
    return [this, held = token](int value) { seen.push_back("reply " + std::to_string(value)); };
  }
  std::function<void()> failure() {
    return [this, held = token] { seen.push_back("failure"); };
  }
};

// What a transfer does when its answer arrives: only for the run it was sent for, and only
// with the callbacks still owed.
void answer(TestRun& run, TestRun::Serial serial, int value) {
  if (!run.isCurrent(serial)) return;
  auto callbacks = run.take();
  if (auto& reply = std::get<0>(callbacks)) reply(value);
}

TEST(RequestRunTest, CallbacksAreHandedOverOnce) {
  TestRun run;
  Calls calls;
  EXPECT_FALSE(run.owed());
  const auto serial = run.begin(calls.reply(), calls.failure());
  EXPECT_TRUE(run.owed());
  answer(run, serial, 1);
  answer(run, serial, 2);  // a second answer of the same run finds nothing to call
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"reply 1"}));
  EXPECT_FALSE(run.owed());
  EXPECT_FALSE(run.abandoned());
  EXPECT_EQ(calls.token.use_count(), 1) << "taken callbacks are not kept";
  auto rest = run.take();
  EXPECT_FALSE(std::get<0>(rest));
  EXPECT_FALSE(std::get<1>(rest));
}

// Everything that could answer goes (the client went): the run says so and lets its callbacks
// go at once; an answer arriving after that calls nothing.
TEST(RequestRunTest, AbandonedRunSaysSoAndLetsItsCallbacksGo) {
  TestRun run;
  Calls calls;
  const auto serial = run.begin(calls.reply(), calls.failure());
  auto tokenWait = run.watch();
  auto transfer = run.watch();
  EXPECT_EQ(tokenWait, transfer) << "one watch for every holder of the run";
  tokenWait.reset();
  EXPECT_FALSE(run.abandoned()) << "the transfer may still answer";
  EXPECT_TRUE(run.owed());
  transfer.reset();
  EXPECT_TRUE(run.abandoned());
  EXPECT_FALSE(run.owed());
  EXPECT_EQ(calls.token.use_count(), 1);
  answer(run, serial, 3);
  EXPECT_TRUE(calls.seen.empty());
}

// An answered run whose holders go later, a cancelled run, and an earlier run whose late answer
// arrives after a new start: none of them is abandoned, and none calls anything afterwards.
TEST(RequestRunTest, LateAnswersOfClosedRunsDoNothing) {
  struct Case {
    const char* what;
    std::function<void(TestRun&, TestRun::Serial)> close;
    bool owedAfter;  // the run now open owes its callbacks
  };
  const Case cases[] = {
      {"answered", [](TestRun& run, TestRun::Serial serial) { answer(run, serial, 1); }, false},
      {"cancelled", [](TestRun& run, TestRun::Serial) { run.end(); }, false},
      {"started again", [](TestRun& run, TestRun::Serial) { run.begin(nullptr, nullptr); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    Calls calls;
    const auto serial = run.begin(calls.reply(), calls.failure());
    auto transfer = run.watch();
    c.close(run, serial);
    const auto seen = calls.seen;
    transfer.reset();  // the late holder goes
    answer(run, serial, 9);
    EXPECT_FALSE(run.abandoned());
    EXPECT_EQ(run.owed(), c.owedAfter);
    EXPECT_EQ(calls.seen, seen);
    EXPECT_EQ(calls.token.use_count(), 1);
  }
}

class RequestRunOfARequestTest : public NetTest {};

// The base's query on a live request: dropped by the client while waiting for its reply, the
// run is abandoned and nothing is called; the answer the server sends anyway is not heard.
TEST_F(RequestRunOfARequestTest, RequestWhoseTransferIsDroppedSaysItWasAbandoned) {
  ASSERT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);  // a stored pair
  auto hold = marketplace->holdNext("zamet.test.echo");
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  auto outcome = start(request);
  EXPECT_TRUE(request->callbacksOwed());
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  EXPECT_FALSE(request->runAbandoned());
  platform::resetAll();  // the HTTP client goes with its transfer
  EXPECT_TRUE(request->runAbandoned());
  EXPECT_TRUE(request->BaseNetRequestModel::runAbandoned());
  EXPECT_FALSE(request->callbacksOwed());
  EXPECT_EQ(outcome.use_count(), 1) << "the callbacks were let go";
  hold.release();
  EXPECT_FALSE(outcome->done());
}

// The tracker of a view: counts what is under way, keeps a request once, and cancels them all.
TEST_F(RequestRunOfARequestTest, TrackerCountsAndCancelsItsRequests) {
  ASSERT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  auto view = std::make_shared<ui::View>();
  RequestTracker tracker;
  int successes = 0;
  auto hold = marketplace->holdNext("zamet.test.echo");
  auto held = NetRestDoBaseModel::create<NetEchoModel>();
  startGuardedRequest(tracker, *view, held, platform::Value(), [&](ui::View&) { ++successes; });
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  auto quick = NetRestDoBaseModel::create<NetEchoModel>();
  startGuardedRequest(tracker, *view, quick, platform::Value(), [&](ui::View&) { ++successes; });
  tracker.record(quick);  // already recorded
  EXPECT_EQ(tracker.underWay(), 2);
  ASSERT_TRUE(runUntil([&] { return successes == 1; }));
  EXPECT_EQ(tracker.underWay(), 1);
  EXPECT_FALSE(tracker.allSettled());

  tracker.cancelAll();
  EXPECT_TRUE(tracker.allSettled());
  EXPECT_FALSE(held->callbacksOwed());
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  EXPECT_EQ(successes, 1) << "a cancelled request calls nothing";
}

}  // namespace
}  // namespace vorn::test
