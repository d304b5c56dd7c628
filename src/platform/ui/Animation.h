#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

class View;

// View animation options, as the platform's bit mask (kept, never played).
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

// Animations run at once: the changes an animation block makes apply as it runs, and the
// completion runs on the next turn of the main run loop, in the order the animations were
// started, with `finished` true. Only an interactive transition holds completions (see
// PercentDrivenInteractiveTransition): those started while it drives run when it finishes
// or is cancelled. Main run loop only.
class Animations {
 public:
  // The animations asked for since the last reset (or clearLog), in order (in a long run, at
  // least the last thousand).
  static const std::vector<AnimationRecord>& log();
  static void clearLog();
  static void record(AnimationRecord record);
  static void record(std::string kind, double duration, double delay = 0, AnimationOptions options = 0,
                     std::string detail = {});

  // Runs a completion as an animation's end: on the next loop turn, or when the hold ends.
  static void complete(std::function<void(bool)> completion);
  static void complete(std::function<void()> completion);

  // The platform's switch; off, animations still apply at once and complete the same way.
  static bool areEnabled();
  static void setEnabled(bool enabled);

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
};

// A layer animation (the platform's animation objects): kept on the layer it is added to and
// described to tests; nothing moves. Its start and stop run on the next loop turn, after which
// it leaves the layer when removedOnCompletion.
class LayerAnimation {
 public:
  virtual ~LayerAnimation() = default;
  std::string keyPath;
  double duration = 0.25;
  double beginTime = 0;
  double repeatCount = 0;
  bool autoreverses = false;
  bool removedOnCompletion = true;
  std::string fillMode = "removed";
  std::string timingFunction = "default";  // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"
  // The platform's animation delegate, here as two callbacks.
  std::function<void(LayerAnimation&)> didStart;
  std::function<void(LayerAnimation&, bool finished)> didStop;

  virtual std::string kind() const { return "animation"; }
};

class BasicAnimation : public LayerAnimation {
 public:
  explicit BasicAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::optional<double> fromValue;
  std::optional<double> toValue;
  std::optional<double> byValue;
  bool additive = false;
  std::string kind() const override { return "basic"; }
};

class KeyframeAnimation : public LayerAnimation {
 public:
  explicit KeyframeAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::vector<double> values;
  std::vector<double> keyTimes;
  bool additive = false;
  std::string calculationMode = "linear";
  std::string kind() const override { return "keyframe"; }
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
  View& view_;
  Point anchorPoint_{0.5, 0.5};
  std::vector<std::pair<std::string, std::shared_ptr<LayerAnimation>>> animations_;
  std::vector<std::shared_ptr<LayerAnimation>> added_;
  std::uint64_t unnamed_ = 0;
};

}  // namespace ui
