#pragma once

#include <future>
#include <optional>
#include <utility>

#include "platform/core/BackgroundWork.h"

namespace vorn::test {

// A job that holds the background worker until the test lets it go, or ends (the worker is waited
// for when the test's objects go): what is handed to the worker meanwhile waits its turn.
// Header only.
class WorkerGate {
 public:
  WorkerGate() {
    platform::BackgroundWork::run<int>([opened = opened_] { return opened.wait(), 0; }, [](std::optional<int>) {});
  }
  ~WorkerGate() { letGo(); }
  WorkerGate(const WorkerGate&) = delete;
  WorkerGate& operator=(const WorkerGate&) = delete;
  void letGo() {
    if (!std::exchange(open_, true)) promise_.set_value();
  }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_ = promise_.get_future().share();
  bool open_ = false;
};

}  // namespace vorn::test
