/*
 * Keeps the figures of a gesture lockout in user defaults, under keys that carry the logged-in
 * user's id, and drives the countdown from them. A miss raises the stored count; the fifth also
 * stores the start time, blocks the grid and starts the count, whose end frees the grid and zeroes
 * both figures. Lockout::restore rebuilds that state from the stored pair alone.
 */
#include "account/gesture/GestureLockState.h"

#include <string_view>

#include "account/gesture/GesturePassWord.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Date.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "store/SettingProfileManager.h"

namespace vorn::gesturelock {

namespace {

// Puts the user's id in place of the first "%@": with id 42, "gestureInputErrorCount%@" becomes
// "gestureInputErrorCount42". With nobody logged in the marker is just removed, so the key belongs
// to no user.
std::string keyFor(std::string_view format) {
  std::string key(format);
  const auto at = key.find("%@");
  if (at != std::string::npos) key.replace(at, 2, loginUid());
  return key;
}

}  // namespace

std::string loginUid() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->UserID : "";
}

std::string storedPattern() {
  const std::string uid = loginUid();
  if (uid.empty()) return "";
  return SettingProfileManager::getGesturePassWordWith(uid).value_or("");
}

bool matchesStoredPattern(const std::string& pattern) {
  const std::string uid = loginUid();
  return !uid.empty() && SettingProfileManager::isGesturePassWord(pattern, uid);
}

long long storedCounter(const char* keyFormat) {
  return platform::UserDefaults::standard()->integerForKey(keyFor(keyFormat));
}

void storeCounter(const char* keyFormat, long long value) {
  platform::UserDefaults::standard()->setInteger(value, keyFor(keyFormat));
}

long long nowSeconds() { return static_cast<long long>(platform::Date::now().timeIntervalSince1970()); }

long long lockoutLeft(const char* startKeyFormat) {
  const long long now = nowSeconds();
  long long start = storedCounter(startKeyFormat);
  if (start > now) {
    start = now;
    storeCounter(startKeyFormat, start);
  }
  const long long elapsed = now - start;
  // With 0 seconds elapsed 300 are left, with 299 one, with 300 none. From 301 on the subtraction
  // would go negative, so 0 is returned instead.
  return elapsed < kLockoutSeconds + 1 ? kLockoutSeconds - elapsed : 0;
}

std::string countDownText(long long seconds) {
  // 125 seconds read "2分5秒"; the seconds are not padded to two digits.
  return std::to_string(seconds / 60) + "分" + std::to_string(seconds % 60) + "秒";
}

void pulse(const std::shared_ptr<ui::Label>& label, std::function<void()> done) {
  constexpr double kStep = 0.2;
  ui::View::animateWithDuration(
      kStep, 0, ui::AnimationOption::CurveLinear,
      [label] { label->setTransform(ui::AffineTransform::makeScale(1.5, 1.5)); },
      [label, done = std::move(done)](bool) {
        // Started from the completion of the growth, so `done` runs about 0.6 s after the call.
        ui::View::animateWithDuration(
            kStep, kStep, ui::AnimationOption::CurveLinear,
            [label] { label->setTransform(ui::AffineTransform::identity()); },
            [done](bool) {
              if (done) done();
            });
      });
}

void endLockout(GesturePassWord& grid, ui::Label& line, const char* missKeyFormat, const char* startKeyFormat) {
  grid.setUserInteractionEnabled(true);
  line.setText("请输入手势密码");
  line.setTextColor(ui::Color::lightGrayColor());
  storeCounter(missKeyFormat, 0);
  storeCounter(startKeyFormat, 0);
}

void Lockout::restore(const std::string& missedText) {
  const long long start = storedCounter(startKey_);
  const long long misses = storedCounter(missKey_);
  if (misses != 0) {
    errorCount_ = misses;
    line_->setText(missedText + std::to_string(misses) + "次");
    line_->setTextColor(ui::Color::redColor());
  }
  // A stored start of 0 means no lockout. The count is started even when 0 seconds are left,
  // because its finishing step is what resets the stored pair and errorCount_.
  if (start != 0) {
    timeCountDown_ = lockoutLeft(startKey_);
    if (timeCountDown_ > 0) grid_->setUserInteractionEnabled(false);
    countDown();
  }
}

bool Lockout::miss() {
  ++errorCount_;
  // Stored before the limit is tested, so that quitting the app after a miss does not win the
  // attempt back.
  storeCounter(missKey_, errorCount_);
  if (errorCount_ < kMissesBeforeLockout) return false;
  grid_->setUserInteractionEnabled(false);
  timeCountDown_ = kLockoutSeconds;
  storeCounter(startKey_, nowSeconds());
  countDown();
  return true;
}

void Lockout::clearCounters() {
  storeCounter(missKey_, 0);
  storeCounter(startKey_, 0);
}

void Lockout::countDown() {
  countdown_.start(
      timeCountDown_,
      [this](long long left) {
        timeCountDown_ = left;
        showTimeLeft();
      },
      [this] {
        timeCountDown_ = 0;
        endLockout(*grid_, *line_, missKey_, startKey_);
        // endLockout resets only the stored figures. Without this line the next miss would count
        // as the sixth and start another lockout at once.
        errorCount_ = 0;
      });
}

void Lockout::showTimeLeft() { line_->setText(countDownText(timeCountDown_)); }

void loginOutForAnotherLogin() {
  NetCenter::defaultCenter()->LoginOut();
  GlobalCoordinator::sharedInstance()->loginEnded();
}

}  // namespace vorn::gesturelock
