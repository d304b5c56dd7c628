#pragma once

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Date.h"

namespace vorn::test {

// Each test starts from nothing: every singleton dropped, a fresh temporary home folder, a
// manual clock at a fixed date and an empty run loop.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::ManualClock& clock() { return *clock_; }
  const std::filesystem::path& home() const { return home_; }
  // Runs posted work (and what it posts) without moving the clock.
  void runPending();
  // Turns the run loop until pred holds, waiting up to `timeout` real seconds for I/O.
  bool runUntil(const std::function<bool()>& pred, double timeout = 10.0);
  // The date `seconds` after the test's start.
  platform::Date at(double seconds) const { return platform::Date{start_ + seconds}; }

 private:
  std::shared_ptr<platform::ManualClock> clock_;
  std::filesystem::path home_;
  double start_ = 0;
};

}  // namespace vorn::test
