#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"

namespace vorn {

class GesturePassWord;

// What the gesture lock screen and the pattern-setting screen share: the logged-in user's
// stored counters, the lockout arithmetic, the message line's pulse and the way back to the
// login screen after a logout. Main run loop only.
namespace gesturelock {

inline constexpr long long kMissesBeforeLockout = 5;
inline constexpr long long kLockoutSeconds = 300;
inline constexpr double kErrorDisplay = 0.5;

// The lock screen's pair and the pattern-setting screen's pair of user-default keys; each is
// filled with the logged-in user's id.
inline constexpr const char* kInputErrorCount = "gestureInputErrorCount%@";
inline constexpr const char* kErrorTimeCount = "gestureErrorTimeCount%@";
inline constexpr const char* kSetInputErrorCount = "gestureSetInputErrorCount%@";
inline constexpr const char* kSetErrorTimeCount = "gestureSetErrorTimeCount%@";

// The logged-in user's id ("" when nobody is logged in).
std::string loginUid();
// The stored hash of the user's pattern ("" when none or nobody is logged in).
std::string storedPattern();
// True when the pattern is the logged-in user's.
bool matchesStoredPattern(const std::string& pattern);
// The integer stored under the key format filled with the logged-in user's id.
long long storedCounter(const char* keyFormat);
void storeCounter(const char* keyFormat, long long value);
// Whole seconds since 1970, now.
long long nowSeconds();
// Seconds still to run of the lockout whose start is stored under the key format (0 when it
// has run out). A start that lies ahead of now (the clock was set back) counts from now and is
// stored so: a lockout never lasts longer than its length.
long long lockoutLeft(const char* startKeyFormat);
// "%ld分%ld秒" of the seconds left.
std::string countDownText(long long seconds);
// The message line grows to 1.5 times in 0.2 s and back in 0.2 s after 0.2 s, then `done`.
void pulse(const std::shared_ptr<ui::Label>& label, std::function<void()> done);
// Runs the owner's `step` after `seconds` in place of what `timer` held; the owner is held weakly.
template <class T>
void schedule(platform::TimerHandle& timer, double seconds, const std::shared_ptr<T>& owner, void (T::*step)()) {
  if (timer) timer->cancel();
  std::weak_ptr<T> weak = owner;
  timer = platform::RunLoop::main().post_delayed(seconds, [weak, step] {
    if (auto self = weak.lock()) (self.get()->*step)();
  });
}
// The end of a lockout: the grid takes touches again, the prompt shows in light grey and the
// screen's pair of counters goes back to 0.
void endLockout(GesturePassWord& grid, ui::Label& line, const char* missKeyFormat, const char* startKeyFormat);

// One screen's lockout over its pair of counters (misses in a row, the lockout's start): the
// fifth miss in a row blocks the screen's grid for 300 seconds, counted down on its message
// line; the stored counters carry both across relaunches. The screen keeps it as a member
// beside the miss count and the seconds left that it fills, and the grid and message line it
// drives; none of them is used before the screen's view is loaded.
class Lockout {
 public:
  Lockout(const char* missKeyFormat, const char* startKeyFormat, long long& errorCount, long long& timeCountDown,
          const std::shared_ptr<GesturePassWord>& grid, const std::shared_ptr<ui::Label>& line)
      : missKey_(missKeyFormat), startKey_(startKeyFormat), errorCount_(errorCount), timeCountDown_(timeCountDown),
        grid_(grid), line_(line) {}
  Lockout(const Lockout&) = delete;
  Lockout& operator=(const Lockout&) = delete;

  // As the screen shows: the stored misses in red after `missedText` ("…N次"), then a lockout
  // still running resumed (the grid blocked while seconds are left).
  void restore(const std::string& missedText);
  // Counts one more miss; the fifth in a row starts the lockout. False while misses are left.
  bool miss();
  // A matched pattern, or the user leaves: both counters go back to 0.
  void clearCounters();
  // Counts timeCountDown down on the message line, then ends the lockout.
  void countDown();
  void showTimeLeft();
  // Ends the count without ending the lockout.
  void stop() { countdown_.stop(); }

 private:
  const char* missKey_;
  const char* startKey_;
  long long& errorCount_;
  long long& timeCountDown_;
  const std::shared_ptr<GesturePassWord>& grid_;
  const std::shared_ptr<ui::Label>& line_;
  Countdown countdown_;
};
// Logs the user out so that another may log in: the coordinator then takes down whatever showed
// (the lock, what the lock guarded) and presents the login screen over the first tab.
void loginOutForAnotherLogin();

}  // namespace gesturelock
}  // namespace vorn
