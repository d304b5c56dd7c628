#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class TouchSteps;
class View;
struct Touch;

enum class GestureRecognizerState { Possible = 0, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

// The recogniser's delegate; every call is optional (the defaults allow everything).
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  // Asked when the gesture is about to leave the possible state (a tap on its recognition, a pan
  // when the finger starts moving, with locationInView at the touch's start).
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& gestureRecognizer) { return true; }
  // Asked when a touch lands on the recogniser's view or a subview of it.
  virtual bool shouldReceiveTouch(GestureRecognizer& gestureRecognizer, const Touch& touch) { return true; }
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& gestureRecognizer,
                                                                  GestureRecognizer& other) {
    return false;
  }
};

// Turns touches on its view into target-action messages. Discrete gestures (tap, swipe) send
// their actions once, when recognised; continuous ones (long press, pan) on began, each change,
// and ended or cancelled. The view owns its recognisers; a recogniser holds its view weakly.
// Touches come from the driving calls of View (tap, tapAt, longPress, drag): the recognisers of
// the touched view and of its superviews see a touch, innermost first; the first that begins
// takes it (others too when the delegate lets them recognise together), and unless
// cancelsTouchesInView is off the touched view then gets touchesCancelled in place of
// touchesEnded. As on the platform, a tap on an enabled control goes to the control, not to a tap
// recogniser of a superview. Main run loop only.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using State = GestureRecognizerState;
  using Action = std::function<void(GestureRecognizer& sender)>;

  GestureRecognizer() = default;
  explicit GestureRecognizer(Action action) { addTarget(std::move(action)); }
  virtual ~GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  void addTarget(Action action, const void* owner = nullptr);
  // A method of a screen or view, held weakly: `addTarget(this, &Screen::handleGesture)`.
  template <class T, class M>
  void addTarget(T* target, M method) {
    addTarget(detail::bindAction<GestureRecognizer>(target, method), target);
  }
  void removeTarget(const void* owner);

  State state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
  // This recogniser recognises only when `other` did not.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) { mustFail_ = other; }

  // Where the touch is (during a gesture, or where it last was), in the view's coordinates
  // (window coordinates for none).
  Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touching_ ? 1 : 0; }

  // "Tap", "LongPress", "Pan", "Swipe".
  virtual std::string kind() const = 0;

 protected:
  friend class TouchDriver;
  friend class TouchSteps;
  friend class View;
  // Moves to a state, sending the actions the state calls for.
  void transition(State state);
  virtual void reset() {}

  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizer> mustFail_;
  Point location_;  // window coordinates
  bool touching_ = false;

 private:
  struct Target {
    Action action;
    const void* owner;
  };
  std::vector<Target> targets_;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int taps) { taps_ = taps; }
  int numberOfTouchesRequired() const { return touches_; }
  void setNumberOfTouchesRequired(int touches) { touches_ = touches; }
  std::string kind() const override { return "Tap"; }

 private:
  int taps_ = 1;
  int touches_ = 1;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }
  std::string kind() const override { return "LongPress"; }

 private:
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  // The finger's movement since the gesture began (or since setTranslation), in points; the
  // same in every view's coordinates (views are not scaled here).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second.
  Point velocityInView(const View* view) const;
  std::size_t minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n; }
  std::size_t maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n; }
  std::string kind() const override { return "Pan"; }

 protected:
  friend class TouchDriver;
  void reset() override;
  Point start_;  // window coordinates where the translation counts from
  Point velocity_;

 private:
  std::size_t minTouches_ = 1;
  std::size_t maxTouches_ = static_cast<std::size_t>(-1);
};

namespace SwipeDirection {
constexpr unsigned Right = 1u << 0, Left = 1u << 1, Up = 1u << 2, Down = 1u << 3;
}

// Recognises a drag of 30 points or more whose main direction is one of `direction`.
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  unsigned direction() const { return direction_; }
  void setDirection(unsigned direction) { direction_ = direction; }
  std::string kind() const override { return "Swipe"; }
  static constexpr double kMinimumDistance = 30;

 private:
  unsigned direction_ = SwipeDirection::Right;
};

// How long a finger stays down for a long press, and how the app's time passes meanwhile.
struct PressHold {
  // Seconds the finger stays down; none: until a long-press recogniser begins (at its
  // minimumPressDuration), or, when none begins, until the longest of them has passed.
  std::optional<double> seconds;
  // Lets that many seconds of the app's clock pass with the finger down: the run loop turning,
  // the timers that fall due firing. False when the app did not come to rest (the caller says
  // why); the finger then lifts. Unset: a manual clock moves on by that much; under the real
  // clock the run loop turns until that time has passed.
  std::function<bool(double seconds)> pass;
};

// Delivers the driven touches (see GestureRecognizer). View's tap, tapAt, longPress and drag
// call it; tests may too.
class TouchDriver {
 public:
  // `target` is the view the finger lands on; points are in window coordinates.
  static bool tap(View& target, Point at, std::string* error);
  // A finger put down on `target` and held as on the phone: the time passes (see PressHold),
  // and each long-press recogniser of the target and its superviews begins once its
  // minimumPressDuration has passed, the shortest first (innermost first among equal ones; one
  // that begins keeps the others out unless its delegate lets them recognise together). The finger
  // lifts at the hold's end, ending those that began; one whose time did not come never begins.
  // A view that no long-press recogniser watches is not touched: false, with the reason.
  static bool longPress(View& target, Point at, const PressHold& hold, std::string* error);
  static bool longPress(View& target, Point at, std::string* error) { return longPress(target, at, {}, error); }
  static bool drag(View& target, Point start, Point translation, Point velocity, std::string* error);
  // A finger laid on the first point, moved through each later one in turn (passing the points
  // between) and lifted at the last, for the pan recogniser of `target` or of a superview: a
  // path no straight drag draws, such as a gesture pattern. False when no pan takes it.
  static bool trace(View& target, const std::vector<Point>& path, std::string* error);
};

}  // namespace ui
