#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace vorn::test {

// The calls a test watches, in order.
struct CallLog {
  std::vector<std::string> calls;
  void add(std::string call) { calls.push_back(std::move(call)); }
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }
};

// A screen that logs its life cycle as "NAME.call", and "NAME.destroyed" from its destructor.
class RecordingScreen : public ui::ViewController {
 public:
  RecordingScreen(std::string name, std::shared_ptr<CallLog> log) : name_(std::move(name)), log_(std::move(log)) {}
  ~RecordingScreen() override { log_->add(name_ + ".destroyed"); }

  void viewDidLoad() override { log_->add(name_ + ".viewDidLoad"); }
  void viewWillAppear(bool) override { log_->add(name_ + ".viewWillAppear"); }
  void viewDidAppear(bool) override { log_->add(name_ + ".viewDidAppear"); }
  void viewWillDisappear(bool) override { log_->add(name_ + ".viewWillDisappear"); }
  void viewDidDisappear(bool) override { log_->add(name_ + ".viewDidDisappear"); }

 private:
  std::string name_;
  std::shared_ptr<CallLog> log_;
};

}  // namespace vorn::test
