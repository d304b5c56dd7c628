#pragma once

#include <functional>

namespace vorn {

// Watches the on-screen keyboard for a screen while the screen shows: `willShow` gets the
// keyboard's height as it comes up, `willHide` runs as it goes. A form starts it when it appears
// and stops it once it has disappeared; starting it again while it watches changes nothing.
// The screen keeps it as a member: when the screen goes it stops watching with it, so its
// callbacks may use the screen freely. Main run loop only.
class KeyboardObserver {
 public:
  using WillShow = std::function<void(double keyboardHeight)>;
  using WillHide = std::function<void()>;

  KeyboardObserver() = default;
  ~KeyboardObserver() { stop(); }
  KeyboardObserver(const KeyboardObserver&) = delete;
  KeyboardObserver& operator=(const KeyboardObserver&) = delete;

  void start(WillShow willShow, WillHide willHide);
  void stop();
  bool isObserving() const { return observing_; }

 private:
  bool observing_ = false;
};

}  // namespace vorn
