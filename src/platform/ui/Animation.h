#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform {
class Timer;
}

namespace ui {

class View;

// View animation options, as the platform's bit mask. The curve shapes what shows on the way;
// Repeat runs an animation until it is taken off (its completion never runs) and Autoreverse
// plays every other round backwards; the rest are kept, never played.
using AnimationOptions = unsigned long;
namespace AnimationOption {
constexpr AnimationOptions LayoutSubviews = 1ul << 0;
constexpr AnimationOptions AllowUserInteraction = 1ul << 1;
constexpr AnimationOptions BeginFromCurrentState = 1ul << 2;
constexpr AnimationOptions Repeat = 1ul << 3;
constexpr AnimationOptions Autoreverse = 1ul << 4;
constexpr AnimationOptions OverrideInheritedDuration = 1ul << 5;
constexpr AnimationOptions OverrideInheritedCurve = 1ul << 6;
constexpr AnimationOptions AllowAnimatedContent = 1ul << 7;
constexpr AnimationOptions ShowHideTransitionViews = 1ul << 8;
constexpr AnimationOptions CurveEaseInOut = 0ul << 16;
constexpr AnimationOptions CurveEaseIn = 1ul << 16;
constexpr AnimationOptions CurveEaseOut = 2ul << 16;
constexpr AnimationOptions CurveLinear = 3ul << 16;
constexpr AnimationOptions TransitionNone = 0ul << 20;
constexpr AnimationOptions TransitionFlipFromLeft = 1ul << 20;
constexpr AnimationOptions TransitionFlipFromRight = 2ul << 20;
constexpr AnimationOptions TransitionCurlUp = 3ul << 20;
constexpr AnimationOptions TransitionCurlDown = 4ul << 20;
constexpr AnimationOptions TransitionCrossDissolve = 5ul << 20;
constexpr AnimationOptions TransitionFlipFromTop = 6ul << 20;
constexpr AnimationOptions TransitionFlipFromBottom = 7ul << 20;
}  // namespace AnimationOption

// One animation a view or layer was asked for, as tests read it back: "animate", "spring",
// "keyframes", "keyframe", "transition", or "layer" (an animation added to a layer).
struct AnimationRecord {
  std::string kind;
  double duration = 0;
  double delay = 0;
  AnimationOptions options = 0;
  double damping = 0;           // spring only
  double velocity = 0;          // spring only
  double relativeStart = 0;     // keyframe only
  double relativeDuration = 0;  // keyframe only
  std::string detail;           // layer: "key keyPath"; transition: the view's class
};

// How an animation's time maps to its way: the platform's curves (a spring shows as ease-out).
enum class AnimationCurve : unsigned char { EaseInOut, EaseIn, EaseOut, Linear };

// The share of its way an animation has gone at `progress` (0 to 1) of its time.
double eased(AnimationCurve curve, double progress);

// One property of a view on its way in an animation (kept by the view, see View::presentation):
// what shows is the model value plus `delta`, the value before the change less the value after,
// times the part of the way still to go. Animations of one property add up, as the phone's do.
struct PropertyFlight {
  enum class Property : unsigned char { Alpha, Transform, Center, Bounds, BackgroundColor };
  Property property = Property::Alpha;
  std::array<double, 6> delta{};
  double start = 0;     // clock seconds at which it leaves the value before (after the delay)
  double duration = 0;  // seconds
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool repeats = false;
  bool autoreverses = false;
  std::uint64_t animation = 0;  // the animation it belongs to; its end takes it off

  // The part of the way still to go at `now` (1 before the start, 0 at the end).
  double remaining(double now) const;
};

// Animations run on the app's clock (platform::clock()), as on the phone. The changes an
// animation block makes apply at once to the model values, which code and hit tests read; what
// shows (View::presentation(), which the renderers read) goes from the value before the block to
// the value it set, after the delay and over the duration, along the curve: alpha, transform,
// centre, bounds (so the frame) and background colour, of views in a window. Animations of one
// property add up, as the phone's do since it made them additive: one started while another
// runs goes on from where that shows, and each ends at its own time.
//
// The completion runs when the animation ends, delay plus duration after it started, with
// `finished` true: a one-shot timer of the main run loop, so a delay that `vorn` waits out
// (platform/core/Delays.h). Equal ends complete in the order the animations started. An animation
// without duration, or asked for while animations are disabled, shows its end at once (its delay
// ignored) and completes on the next turn of the main run loop; one with the Repeat option never
// ends by itself, so its completion never runs. A view that leaves its window keeps its
// animations: they end at their time. Layer animations likewise (see LayerAnimation). The
// platform's own facilities that tell of an animation's end (an animated scroll, a toast, the
// progress overlay, a refresh control) still do so on the next turn.
//
// Only an interactive transition holds completions (see PercentDrivenInteractiveTransition): the
// animations started while it drives show their end at once (the transition's percent moves them,
// not the clock) and complete when it finishes or is cancelled. Main run loop only.
class Animations {
 public:
  // The animations asked for since the last reset (or clearLog), in order (in a long run, at
  // least the last thousand).
  static const std::vector<AnimationRecord>& log();
  static void clearLog();
  static void record(AnimationRecord record);
  static void record(std::string kind, double duration, double delay = 0, AnimationOptions options = 0,
                     std::string detail = {});

  // Runs a completion as an animation's end `seconds` from now on the clock (0 or less: on the
  // next loop turn), or when the hold that collects it ends.
  static void complete(std::function<void(bool)> completion, double seconds = 0);
  static void complete(std::function<void()> completion, double seconds = 0);

  // When the next animation under way ends, in clock seconds: view and layer animations alike,
  // those that never end by themselves left out; +inf when none is under way.
  static double nextEnd();

  // The platform's switch; off, animations show their end at once and complete on the next turn.
  static bool areEnabled();
  static void setEnabled(bool enabled);

  // While an animation block runs: the view's setters hand in each change (the value before less
  // the value after) so that it shows on its way. Cheap when no block runs.
  static bool capturing() { return capturing_ > 0; }
  static void noteChange(View& view, PropertyFlight::Property property, const std::array<double, 6>& delta);

  // While a hold collects (from its making until stopCollecting), completions wait in it;
  // release() (or its end) posts them in order.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void stopCollecting();
    void release();

   private:
    friend class Animations;
    std::vector<std::function<void(bool)>> waiting_;
    bool released_ = false;
  };

 private:
  friend class View;
  static inline int capturing_ = 0;
};

// A layer animation (the platform's animation objects), kept on the layer it is added to and
// described to tests. It starts at `beginTime` (a time of the clock, as the platform's media
// time; 0: now) and runs `duration` seconds, `repeatCount` times (at least once; +inf: until it
// is taken off), twice as long when it autoreverses. didStart runs when it starts (on the next
// loop turn at the soonest), didStop(true) when it ends, after which it leaves the layer when
// removedOnCompletion; taken off before (removed, replaced under its key) it stops on the next
// turn with didStop(false). What shows moves for these key paths of basic and keyframe
// animations: "opacity", "position.x", "position.y", "transform.scale", "transform.scale.x",
// "transform.scale.y", "transform.translation.x" and "transform.translation.y"; others (groups,
// transitions) only take their time.
class LayerAnimation {
 public:
  virtual ~LayerAnimation() = default;
  std::string keyPath;
  double duration = 0.25;
  double beginTime = 0;
  double repeatCount = 0;
  bool autoreverses = false;
  bool removedOnCompletion = true;
  std::string fillMode = "removed";        // "removed", "forwards", "backwards", "both"
  std::string timingFunction = "default";  // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"
  // The platform's animation delegate, here as two callbacks.
  std::function<void(LayerAnimation&)> didStart;
  std::function<void(LayerAnimation&, bool finished)> didStop;

  virtual std::string kind() const { return "animation"; }
  // The value it gives its key path at `progress` (0 to 1, the timing function applied) of a
  // round, over the model value `model`; none when it gives none.
  virtual std::optional<double> valueAt(double progress, double model) const { return std::nullopt; }
  // Seconds from its start to its end; +inf when it repeats until taken off.
  double activeDuration() const;
};

class BasicAnimation : public LayerAnimation {
 public:
  explicit BasicAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::optional<double> fromValue;
  std::optional<double> toValue;
  std::optional<double> byValue;
  bool additive = false;
  std::string kind() const override { return "basic"; }
  std::optional<double> valueAt(double progress, double model) const override;
};

class KeyframeAnimation : public LayerAnimation {
 public:
  explicit KeyframeAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::vector<double> values;
  std::vector<double> keyTimes;
  bool additive = false;
  std::string calculationMode = "linear";  // "linear" ("paced", "cubic" as linear) or "discrete"
  std::string kind() const override { return "keyframe"; }
  std::optional<double> valueAt(double progress, double model) const override;
};

class AnimationGroup : public LayerAnimation {
 public:
  std::vector<std::shared_ptr<LayerAnimation>> animations;
  std::string kind() const override { return "group"; }
};

// A transition of a layer's content ("fade", "push", "moveIn", "reveal"; subtype "fromTop", ...).
class TransitionAnimation : public LayerAnimation {
 public:
  std::string type = "fade";
  std::string subtype;
  std::string kind() const override { return "transition"; }
};

// The layer behind a view: what the app sets on it that the view does not hold itself (anchor
// point, shadow, z order), its animations, and pass-throughs to the view's own corner radius,
// border, clipping and opacity.
class Layer {
 public:
  explicit Layer(View& view) : view_(view) {}

  // Adds (or replaces under the key) an animation; see LayerAnimation.
  void addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key = {});
  std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();
  // Every animation added, in order, whether still on the layer or not.
  const std::vector<std::shared_ptr<LayerAnimation>>& addedAnimations() const { return added_; }
  // Whether an animation is on the layer (what shows may then differ from the model).
  bool hasAnimations() const { return !animations_.empty(); }

  // The view's centre, as the layer's position when the anchor point is the middle.
  Point position() const;
  void setPosition(Point position);
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchorPoint) { anchorPoint_ = anchorPoint; }
  double cornerRadius() const;
  void setCornerRadius(double radius);
  double borderWidth() const;
  void setBorderWidth(double width);
  std::optional<Color> borderColor() const;
  void setBorderColor(std::optional<Color> color);
  bool masksToBounds() const;
  void setMasksToBounds(bool masks);
  double opacity() const;
  void setOpacity(double opacity);
  std::optional<Color> shadowColor;
  double shadowOpacity = 0;
  Size shadowOffset{0, -3};
  double shadowRadius = 3;
  double zPosition = 0;

 private:
  friend class View;
  // One animation on the layer: when it starts on the clock and the timers of its start and end.
  struct Running {
    std::string key;
    std::shared_ptr<LayerAnimation> animation;
    double start = 0;
    std::shared_ptr<platform::Timer> starts;
    std::shared_ptr<platform::Timer> ends;
    std::uint64_t id = 0;
  };
  void stop(Running& running);

  View& view_;
  Point anchorPoint_{0.5, 0.5};
  std::vector<Running> animations_;
  std::vector<std::shared_ptr<LayerAnimation>> added_;
  std::uint64_t unnamed_ = 0;
};

}  // namespace ui
