#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Date.h"

namespace platform {

class RunLoop;

// Where a task or timer was posted: the source line that called post() or scheduled the timer,
// filled in by default at the caller's line. The run loop names what kept it turning with it.
struct PostedFrom {
  const char* file = "";
  const char* function = "";
  int line = 0;

  static constexpr PostedFrom here(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                   int line = __builtin_LINE()) {
    return {file, function, line};
  }
};

// Where a task or timer was posted, and how many tasks and timers posted one another before it at
// one time of the clock (the loop's count of those times, `stretch`, tells which).
struct WorkOrigin {
  PostedFrom from;
  std::uint32_t chain = 1;  // 1: posted by none that ran at that time, or from another thread
  std::uint64_t stretch = 0;
};

// A one-shot or repeating timer on the main run loop. The run loop keeps it until it fires
// (one-shot) or is invalidated.
class Timer {
 public:
  void invalidate();
  void cancel() { invalidate(); }
  bool isValid() const { return valid_; }
  Date fireDate() const { return Date{fireAt_}; }
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // Fires now, out of schedule (a repeating timer keeps its schedule).
  void fire();

 private:
  friend class RunLoop;
  std::function<void(Timer&)> fn_;
  double fireAt_ = 0;
  double interval_ = 0;
  bool repeats_ = false;
  bool valid_ = true;
  std::uint64_t seq_ = 0;
  WorkOrigin origin_;
};

using TimerHandle = std::shared_ptr<Timer>;

// The app's one run loop. Everything runs here; other threads only post().
//
// Work that keeps posting work (or a timer due at once) without the clock moving would turn the
// loop for ever. At one time of the clock the loop gives up on a chain of kMaxChainAtOneTime tasks
// and timers each posted by the one before, or on kMaxRunsAtOneTime in all: it logs an error
// (platform::logError) naming where the last of them were posted, and runs nothing more until
// reset(), so that a test or vorn waiting on it ends at once and says why. Sound work comes
// nowhere near either (chains of a few, some tens of runs), and a chain whose every turn reads a
// large file still ends in seconds.
class RunLoop {
 public:
  static constexpr std::uint32_t kMaxChainAtOneTime = 50;
  static constexpr std::uint64_t kMaxRunsAtOneTime = 100000;

  static RunLoop& main();

  // Thread-safe: runs fn on a later turn, in posting order.
  void post(std::function<void()> fn, PostedFrom from = PostedFrom::here());
  // Runs fn once after `seconds` of the clock. Cancel with the handle.
  TimerHandle post_delayed(double seconds, std::function<void()> fn, PostedFrom from = PostedFrom::here());
  // A timer that fires every `interval` seconds (first after one interval) until invalidated.
  TimerHandle scheduleRepeating(double interval, std::function<void(Timer&)> fn, PostedFrom from = PostedFrom::here());
  TimerHandle scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn,
                            PostedFrom from = PostedFrom::here());

  // Runs every posted task and every due timer, including what they post, until none is left.
  void run_pending();
  // Turns the loop until pred() holds or `timeout` real seconds pass; true when pred() held.
  // Under the real clock timers fire as they fall due; under a manual clock only posts
  // (such as finished transfers) arrive while waiting. Ends at once when the loop has given up.
  bool run_until(const std::function<bool()>& pred, double timeout);
  // Turns the loop until stop().
  void run();
  void stop();

  // Why the loop gave up turning (the error it logged); "" while it turns. Main run loop only.
  const std::string& gaveUp() const { return gaveUp_; }

  std::size_t pendingTaskCount() const;
  std::size_t timerCount() const;
  // When the next timer falls due, in seconds of the clock; +inf when no timer is scheduled.
  double nextTimerDeadline() const;
  // Drops every task and timer (between tests), and turns again after giving up.
  void reset();

 private:
  friend class ManualClock;
  friend class Timer;
  struct Task {
    std::function<void()> fn;
    WorkOrigin origin;
  };
  class Run;
  // What a post or a timer scheduled now continues: the chain of the work running on this thread.
  WorkOrigin originOf(const PostedFrom& from) const;
  // Runs the work of `origin`, what it posts continuing its chain.
  template <class Work>
  void runAs(const WorkOrigin& origin, Work&& work);
  void advanceManualClock(ManualClock& clock, double seconds);
  void runDue();
  bool runOneTask();
  bool fireOneDueTimer(double now);
  void drainTasks();
  // This time of the clock begins: its runs and chains are counted afresh.
  void startCounting() {
    runs_ = 0;
    ++stretch_;
  }
  void giveUp(std::uint32_t chain);
  void insertTimer(const TimerHandle& t);
  void removeTimer(Timer* t);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::multimap<std::pair<double, std::uint64_t>, TimerHandle> timers_;
  std::uint64_t nextSeq_ = 1;
  bool stopped_ = false;
  // The loop thread's alone: which time of the clock this is, the runs at it and where the last
  // were posted, the nesting of runs, why the loop gave up.
  std::uint64_t stretch_ = 1;
  std::uint64_t runs_ = 0;
  std::array<PostedFrom, 64> recent_{};
  int depth_ = 0;
  std::string gaveUp_;
};

}  // namespace platform
