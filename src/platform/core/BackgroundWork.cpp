#include "platform/core/BackgroundWork.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace platform {

namespace {

// Counted from the hand-over until the result is posted: whoever sees none running and nothing
// posted knows the work is done.
std::atomic<std::size_t> gRunning{0};

struct Job {
  std::function<void()> work;
  std::function<void()> done;
};

class Worker {
 public:
  Worker() : thread_([this] { loop(); }) {}

  ~Worker() {
    std::deque<Job> dropped;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      dropped.swap(jobs_);
    }
    wake_.notify_all();
    gRunning -= dropped.size();
    // The one running ends, and its result is posted (to the run loop that resetAll empties).
    thread_.join();
  }

  void add(Job job) {
    ++gRunning;
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }

  void hold(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    wake_.notify_all();
  }

 private:
  void loop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // A job that throws gives no result: its `done` runs with none.
      try {
        job.work();
      } catch (...) {
      }
      job.work = nullptr;
      RunLoop::main().post(std::move(job.done));
      --gRunning;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool held_ = false;
  std::thread thread_;
};

}  // namespace

void BackgroundWork::start(std::function<void()> work, std::function<void()> done) {
  sharedInstance<Worker>()->add(Job{std::move(work), std::move(done)});
}

std::size_t BackgroundWork::runningCount() { return gRunning; }

void BackgroundWork::hold(bool held) { sharedInstance<Worker>()->hold(held); }

}  // namespace platform
