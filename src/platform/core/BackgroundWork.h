#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// The app's second worker thread, for work that would hold the run loop still (a photo made
// smaller before it is sent): jobs run there one after another, and each one's result comes back
// on the main run loop through RunLoop::post, in the order the jobs were handed over; a job that
// throws (out of memory, say) gives none, and whoever waits for it is told so. A job holds
// only what is its own (copies of bytes, sizes), never the app's objects: those stay with its
// `done`, which is carried across untouched and runs, or is dropped, on the main run loop. A job
// under way counts, for what waits for the app to come to rest (the tests' settle, vorn's), as a
// transfer on its way does (runningCount). resetAll() drops the jobs not started and waits for the
// one running. Call from the main run loop.
class BackgroundWork {
 public:
  // Runs `work` on the worker, then `done` with its result on the main run loop: with none when
  // the work threw.
  template <class Result>
  static void run(std::function<Result()> work, std::function<void(std::optional<Result>)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    start([work = std::move(work), result] { result->emplace(work()); },
          [done = std::move(done), result] {
            if (done) done(std::move(*result));
          });
  }

  // The jobs handed over whose results have not reached the main run loop yet.
  static std::size_t runningCount();

  // For tests: while held, the worker starts no further job (those handed over wait their turn,
  // and a run that ends meanwhile drops them, as it drops any not started).
  static void hold(bool held);

 private:
  static void start(std::function<void()> work, std::function<void()> done);
};

}  // namespace platform
