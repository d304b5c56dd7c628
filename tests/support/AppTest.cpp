/*
 * Brackets each test between two resets, giving it its own clock and home folder.
 */
#include "support/AppTest.h"

#include <cstdlib>
#include <random>

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace vorn::test {

void AppTest::SetUp() {
  platform::resetAll();
  clock_ = std::make_shared<platform::ManualClock>();
  // Kept so that at() still counts from here after the clock moves.
  start_ = clock_->now();
  platform::setClock(clock_);
  std::random_device rd;
  // Process id and random number keep test programs running side by side in separate folders.
  home_ = std::filesystem::temp_directory_path() /
          ("vorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(home_);
  platform::Home::setRoot(home_);
}

void AppTest::TearDown() {
  platform::resetAll();
  platform::setClock(nullptr);
  std::error_code ec;
  // Given `ec`, a failed removal doesn't throw out of the teardown.
  std::filesystem::remove_all(home_, ec);
}

void AppTest::runPending() { platform::RunLoop::main().run_pending(); }

bool AppTest::runUntil(const std::function<bool()>& pred, double timeout) {
  return platform::RunLoop::main().run_until(pred, timeout);
}

}  // namespace vorn::test
