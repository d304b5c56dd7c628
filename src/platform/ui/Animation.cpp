/*
 * Works out how views look while they animate, on top of the values they store. An animation block
 * pushes a Capture, and changes reported to noteChange() while it runs become flights on their
 * views: differences that presentation() adds to the stored values in shares that end at nothing.
 * Layer animations run beside this, kept by key on a layer with timers for their start and end,
 * and presentation() applies them after the flights. The captures, log, holds and pending ends sit
 * in one shared state, and completions go through the run loop or wait in a Hold.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Date.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// What an animation block under way hands the changes of its views to: the animation they
// belong to (0: one that shows its end at once) and the time they take.
struct Capture {
  // noteChange() records nothing for 0, so a default Capture pushed over a moving one shields the
  // changes made under it.
  std::uint64_t animation = 0;
  double start = 0;
  double duration = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool repeats = false;
  bool autoreverses = false;
  // Points at a local list of play(), so it is good only while that block runs. A key frame's
  // capture copies the pointer and adds to the same list.
  std::vector<std::weak_ptr<View>>* touched = nullptr;
};

struct AnimationState {
  std::vector<AnimationRecord> log;
  // A stack with the innermost hold last, which is the one that collects. The pointers are not
  // owned; each Hold takes itself out when destroyed.
  std::vector<Animations::Hold*> holds;
  bool enabled = true;
  // The keyframe animation being built, for addKeyframeWithRelativeStartTime.
  int keyframeDepth = 0;
  // Length and start of the innermost keyframe animation, which animateKeyframesWithDuration saves
  // and puts back so that one can be nested in another.
  double keyframeDuration = 0;
  double keyframeStart = 0;
  // Innermost block last; a change belongs to the last one alone.
  std::vector<Capture> captures;
  // The timers of the ends to come, for nextEnd(); `kept` of them after the last sweep.
  std::vector<std::weak_ptr<platform::Timer>> ends;
  std::size_t kept = 0;
  std::uint64_t lastId = 0;

  // Drops the ends that came or were called off.
  void sweep() {
    std::erase_if(ends, [](const std::weak_ptr<platform::Timer>& weak) {
      auto timer = weak.lock();
      return !timer || !timer->isValid();
    });
    kept = ends.size();
  }
  // Notes an end to come; swept as the list grows, so that an app that never asks keeps no more
  // than twice what is under way.
  void noteEnd(const platform::TimerHandle& timer) {
    // After a sweep that kept 10 timers the next comes at 84 entries. The 64 spares short lists a
    // sweep at every addition, and the doubling spreads the cost of a sweep over the additions
    // between.
    if (ends.size() >= 2 * kept + 64) sweep();
    ends.push_back(timer);
  }
};

std::shared_ptr<AnimationState> state() { return platform::sharedInstance<AnimationState>(); }

double now() { return platform::clock().now(); }

// The cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1), at `progress` of the time.
double bezier(double x1, double y1, double x2, double y2, double progress) {
  if (progress <= 0) return 0;
  if (progress >= 1) return 1;
  auto at = [](double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  // x rises with t: halve the interval until it holds the time.
  double low = 0, high = 1, t = progress;
  // Sixty halvings narrow the interval to 2^-60, finer than a double resolves near 1. The search
  // relies on x never falling as t grows, which holds while x1 and x2 lie from 0 to 1.
  for (int i = 0; i < 60; ++i) {
    t = (low + high) / 2;
    if (at(x1, x2, t) < progress) {
      low = t;
    } else {
      high = t;
    }
  }
  return at(y1, y2, t);
}

// A layer animation's timing function by its name ("default" the platform's own curve).
double timed(const std::string& name, double progress) {
  if (name == "linear") return std::clamp(progress, 0.0, 1.0);
  if (name == "easeIn") return eased(AnimationCurve::EaseIn, progress);
  if (name == "easeOut") return eased(AnimationCurve::EaseOut, progress);
  if (name == "easeInEaseOut") return eased(AnimationCurve::EaseInOut, progress);
  return bezier(0.25, 0.1, 0.25, 1, progress);
}

AnimationCurve curveOf(AnimationOptions options) {
  // The curve is a number in bits 16 and 17 of the options, not separate flags: 1 << 16 is
  // ease-in, 3 << 16 linear, and neither bit set ease-in-out.
  switch ((options >> 16) & 3ul) {
    case 1: return AnimationCurve::EaseIn;
    case 2: return AnimationCurve::EaseOut;
    case 3: return AnimationCurve::Linear;
    default: return AnimationCurve::EaseInOut;
  }
}

// Holds a block's changes for the animation while it runs.
class Capturing {
 public:
  // Pushes and pops with its scope, so captures nest strictly and the stack is restored even when
  // the block throws.
  Capturing(AnimationState& s, const Capture& capture, int& depth) : s_(s), depth_(depth) {
    s_.captures.push_back(capture);
    ++depth_;
  }
  ~Capturing() {
    --depth_;
    s_.captures.pop_back();
  }
  Capturing(const Capturing&) = delete;
  Capturing& operator=(const Capturing&) = delete;

 private:
  AnimationState& s_;
  int& depth_;
};

}  // namespace

double eased(AnimationCurve curve, double progress) {
  switch (curve) {
    case AnimationCurve::EaseInOut: return bezier(0.42, 0, 0.58, 1, progress);
    case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1, progress);
    case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1, progress);
    case AnimationCurve::Linear: break;
  }
  return std::clamp(progress, 0.0, 1.0);
}

// The share of the change still to be made up: 1 before the start, so a delayed change keeps
// showing the old look, and 0 at the end. With a duration of 2, autoreverses and a linear curve,
// 2.5 seconds in is round 1 at 0.25, turned to 0.75, which leaves 0.25.
double PropertyFlight::remaining(double at) const {
  const double t = at - start;
  if (t < 0) return 1;
  if (duration <= 0) return 0;
  double rounds = t / duration;
  // An animation that reverses lasts two rounds. After the last the answer is 0, so the view shows
  // its stored value even though the reversed round has just led back to the old one.
  if (!repeats && rounds >= (autoreverses ? 2 : 1)) return 0;
  const double round = std::floor(rounds);
  double progress = rounds - round;
  if (autoreverses && std::fmod(round, 2.0) == 1.0) progress = 1 - progress;
  return 1 - eased(curve, progress);
}

// ---- Animations ----

const std::vector<AnimationRecord>& Animations::log() { return state()->log; }

void Animations::clearLog() { state()->log.clear(); }

// At 2000 records the oldest 1000 go in one step, so the cost of shifting the vector falls on
// about one call in a thousand.
void Animations::record(AnimationRecord record) {
  auto s = state();
  // A long run keeps the most recent ones only.
  if (s->log.size() >= 2000) s->log.erase(s->log.begin(), s->log.begin() + 1000);
  s->log.push_back(std::move(record));
}

void Animations::record(std::string kind, double duration, double delay, AnimationOptions options, std::string detail) {
  AnimationRecord r;
  r.kind = std::move(kind);
  r.duration = duration;
  r.delay = delay;
  r.options = options;
  r.detail = std::move(detail);
  record(std::move(r));
}

void Animations::complete(std::function<void(bool)> completion, double seconds) {
  if (!completion) return;
  auto s = state();
  // While a hold collects, the time asked for is dropped: the completion waits for the hold's
  // release instead.
  if (!s->holds.empty()) {
    s->holds.back()->waiting_.push_back(std::move(completion));
    return;
  }
  if (seconds > 0) {
    s->noteEnd(
        platform::RunLoop::main().post_delayed(seconds, [completion = std::move(completion)] { completion(true); }));
    return;
  }
  // Posted even when there is nothing to wait for, so a completion does not run inside the call
  // that started the animation.
  platform::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

void Animations::complete(std::function<void()> completion, double seconds) {
  // Tested before wrapping, because the wrapper is never empty and would call an empty function.
  if (!completion) return;
  complete(std::function<void(bool)>([completion = std::move(completion)](bool) { completion(); }), seconds);
}

// The time at which the earliest pending end fires, as a date and not a delay; infinity when none
// is pending. The sweep comes first so that timers called off do not count.
double Animations::nextEnd() {
  auto s = state();
  s->sweep();
  double next = std::numeric_limits<double>::infinity();
  for (const auto& weak : s->ends)
    if (auto timer = weak.lock()) next = std::min(next, timer->fireDate().seconds);
  return next;
}

bool Animations::areEnabled() { return state()->enabled; }

void Animations::setEnabled(bool enabled) { state()->enabled = enabled; }

// Turns one property change into a flight of the innermost block. `delta` is what presentation()
// adds in full at the start and in shrinking shares after: a stored alpha of 1 with a delta of -1
// shows 0 at first and 0.5 with half left. Only as many of the six numbers are read as the
// property needs.
void Animations::noteChange(View& view, PropertyFlight::Property property, const std::array<double, 6>& delta) {
  auto s = state();
  if (s->captures.empty() || !s->enabled) return;
  const Capture& capture = s->captures.back();
  // What lies in no window shows nowhere: it takes its new value as it is put in.
  if (capture.animation == 0 || !view.window()) return;
  PropertyFlight flight;
  flight.property = property;
  flight.delta = delta;
  flight.start = capture.start;
  flight.duration = capture.duration;
  flight.curve = capture.curve;
  flight.repeats = capture.repeats;
  flight.autoreverses = capture.autoreverses;
  flight.animation = capture.animation;
  view.flights_.push_back(flight);
  auto& touched = *capture.touched;
  // Each view is listed once however many of its properties change, as the end of the animation
  // clears all its flights on that view together.
  const bool known = std::any_of(touched.begin(), touched.end(),
                                 [&](const std::weak_ptr<View>& weak) { return weak.lock().get() == &view; });
  if (!known) touched.push_back(view.weak_from_this());
}

// The list holds this object's address, so a Hold must stay where it was built while it is listed.
Animations::Hold::Hold() { state()->holds.push_back(this); }

Animations::Hold::~Hold() {
  auto s = state();
  std::erase(s->holds, this);
  release();
}

// Later completions go to the next hold out, or to the run loop if there is none; those already
// collected stay here until release().
void Animations::Hold::stopCollecting() { std::erase(state()->holds, this); }

// Runs once; a second call, such as the destructor's after an explicit release, does nothing. The
// hold leaves the list first, or complete() would hand the completions straight back to it. If an
// outer hold is still collecting, they move on to that one.
void Animations::Hold::release() {
  if (released_) return;
  released_ = true;
  auto s = state();
  std::erase(s->holds, this);
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& completion : waiting) Animations::complete(std::move(completion));
}

// ---- layer animations ----

double LayerAnimation::activeDuration() const {
  if (duration <= 0) return 0;
  const double rounds = repeatCount > 0 ? repeatCount : 1;
  if (std::isinf(rounds)) return std::numeric_limits<double>::infinity();
  return duration * rounds * (autoreverses ? 2 : 1);
}

// Missing ends are filled in from what is given: `from` alone runs to the model value, `to` alone
// starts there, and `to` with `by` starts at their difference. With a model of 10 and only a `by`
// of 5, half way shows 12.5. An additive animation takes 0 for the model and adds the result to
// it. When both `from` and `to` are set, `by` plays no part.
std::optional<double> BasicAnimation::valueAt(double progress, double model) const {
  const double rest = additive ? 0 : model;
  const double from = fromValue ? *fromValue : toValue && byValue ? *toValue - *byValue : rest;
  const double to = toValue ? *toValue : byValue ? from + *byValue : rest;
  const double value = from + (to - from) * progress;
  return additive ? model + value : value;
}

// Finds the pair of key times around `progress` and blends their values. Key times count only when
// there is one for each value; otherwise the values are spaced evenly. Values 0, 10 and 4 then lie
// at 0, 0.5 and 1, so a progress of 0.75 gives 7. Before the first time the first value shows,
// after the last the last.
std::optional<double> KeyframeAnimation::valueAt(double progress, double model) const {
  if (values.empty()) return std::nullopt;
  const std::size_t n = values.size();
  auto timeOf = [&](std::size_t i) {
    if (keyTimes.size() == n) return keyTimes[i];
    // A single value has no interval, and n - 1 would divide by zero.
    return n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1);
  };
  double value = values.back();
  if (progress <= timeOf(0)) {
    value = values.front();
  } else {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const double t0 = timeOf(i), t1 = timeOf(i + 1);
      if (progress > t1) continue;
      if (calculationMode == "discrete") {
        // No blending: a value holds until the next key time and changes exactly on it.
        value = progress < t1 ? values[i] : values[i + 1];
      } else {
        // Two equal key times make a jump to the later value and would otherwise divide by zero.
        value = t1 > t0 ? values[i] + (values[i + 1] - values[i]) * (progress - t0) / (t1 - t0) : values[i + 1];
      }
      break;
    }
  }
  return additive ? model + value : value;
}

namespace {

// The property of what shows that a layer animation's key path names; none for those not shown.
double* presentedValue(View::Presentation& p, const std::string& keyPath) {
  // "transform.scale" is not here because it drives two values at once; presentation() handles it.
  // The pointers lead into `p` and last no longer than it.
  if (keyPath == "opacity") return &p.alpha;
  if (keyPath == "position.x") return &p.center.x;
  if (keyPath == "position.y") return &p.center.y;
  if (keyPath == "transform.scale.x") return &p.transform.a;
  if (keyPath == "transform.scale.y") return &p.transform.d;
  if (keyPath == "transform.translation.x") return &p.transform.tx;
  if (keyPath == "transform.translation.y") return &p.transform.ty;
  return nullptr;
}

// Where in its round a layer animation is at `t` seconds after its start (the timing function
// applied), as its fill mode shows it before the start and after the end; none when it shows
// nothing then.
std::optional<double> layerProgress(const LayerAnimation& a, double t) {
  const double active = a.activeDuration();
  const bool backwards = a.fillMode == "backwards" || a.fillMode == "both";
  const bool forwards = a.fillMode == "forwards" || a.fillMode == "both";
  if (t < 0) return backwards ? std::optional<double>(timed(a.timingFunction, 0)) : std::nullopt;
  if (t >= active) {
    if (!forwards) return std::nullopt;
    // A reversing animation ends where it began, so filling forwards holds its start value.
    return timed(a.timingFunction, a.autoreverses ? 0 : 1);
  }
  // With a duration of 2 and autoreverses, 3.5 seconds in gives 1.75, which folds back to 0.25. A
  // duration of 0 never reaches this division, as its active time of 0 has already returned above.
  double progress = std::fmod(t, a.duration * (a.autoreverses ? 2 : 1)) / a.duration;
  if (progress > 1) progress = 2 - progress;
  return timed(a.timingFunction, progress);
}

}  // namespace

void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
  if (!animation) return;
  // An empty key gets a fresh one such as "#1", so unnamed animations run side by side and do not
  // replace each other.
  const std::string k = key.empty() ? "#" + std::to_string(++unnamed_) : key;
  removeAnimationForKey(k);  // one under the same key is replaced
  auto s = state();
  const double at = now();
  Running running;
  running.key = k;
  running.animation = animation;
  // A begin time above 0 is a point on the same clock as now(), not a delay. One already past puts
  // the animation part of the way through, and the timers below take 0 for a negative wait.
  running.start = animation->beginTime > 0 ? animation->beginTime : at;
  running.id = ++s->lastId;
  added_.push_back(animation);
  Animations::record("layer", animation->duration, std::max(0.0, running.start - at), 0, k + " " + animation->keyPath);
  auto& loop = platform::RunLoop::main();
  running.starts = loop.post_delayed(std::max(0.0, running.start - at), [animation] {
    if (animation->didStart) animation->didStart(*animation);
  });
  const double active = animation->activeDuration();
  if (std::isfinite(active)) {
    // The timer holds the view weakly, so a running animation does not keep it alive, but holds
    // the animation itself, so didStop still comes once the view is gone.
    std::weak_ptr<View> weakView = view_.weak_from_this();
    // The id, unlike the key, is not used again, so the end can only take off its own entry.
    const std::uint64_t id = running.id;
    running.ends = loop.post_delayed(std::max(0.0, running.start + active - at), [weakView, animation, id] {
      // Off the layer first, as the platform takes it off before it tells.
      if (auto view = weakView.lock(); view && animation->removedOnCompletion) {
        std::erase_if(view->layer().animations_, [id](const Running& r) { return r.id == id; });
      }
      if (animation->didStop) animation->didStop(*animation, true);
    });
    s->noteEnd(running.ends);
  }
  animations_.push_back(std::move(running));
}

// Calls off both timers and reports an unfinished stop. An animation without an end timer runs for
// ever and so counts as under way; one whose end has come, but which was kept on the layer, has
// told didStop already and is not told again. The call is posted so that it does not run while the
// caller is still changing the list.
void Layer::stop(Running& running) {
  const bool under = !running.ends || running.ends->isValid();
  if (running.starts) running.starts->invalidate();
  if (running.ends) running.ends->invalidate();
  if (!under || !running.animation->didStop) return;
  platform::RunLoop::main().post([animation = running.animation] { animation->didStop(*animation, false); });
}

std::shared_ptr<LayerAnimation> Layer::animationForKey(const std::string& key) const {
  for (const auto& r : animations_) {
    if (r.key == key) return r.animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& r : animations_) keys.push_back(r.key);
  return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
  for (auto it = animations_.begin(); it != animations_.end();) {
    if (it->key == key) {
      stop(*it);
      it = animations_.erase(it);
    } else {
      ++it;
    }
  }
}

void Layer::removeAllAnimations() {
  // Taken out whole first, so the layer is already empty when the timers are called off.
  auto taken = std::move(animations_);
  animations_.clear();
  for (auto& r : taken) stop(r);
}

// The layer stores none of these itself: each passes to its view, so the two cannot disagree.
Point Layer::position() const { return view_.center(); }
void Layer::setPosition(Point position) { view_.setCenter(position); }
double Layer::cornerRadius() const { return view_.cornerRadius(); }
void Layer::setCornerRadius(double radius) { view_.setCornerRadius(radius); }
double Layer::borderWidth() const { return view_.borderWidth(); }
void Layer::setBorderWidth(double width) { view_.setBorderWidth(width); }
std::optional<Color> Layer::borderColor() const { return view_.borderColor(); }
void Layer::setBorderColor(std::optional<Color> color) { view_.setBorderColor(color); }
bool Layer::masksToBounds() const { return view_.clipsToBounds(); }
void Layer::setMasksToBounds(bool masks) { view_.setClipsToBounds(masks); }
double Layer::opacity() const { return view_.alpha(); }
void Layer::setOpacity(double opacity) { view_.setAlpha(opacity); }

// ---- what shows ----

Rect View::Presentation::frame() const {
  // Laid out around the centre from the size alone; the transform is not applied, so a scaled view
  // still gives its unscaled frame.
  return {center.x - bounds.size.width / 2, center.y - bounds.size.height / 2, bounds.size.width, bounds.size.height};
}

// What the view looks like now. Flights are added up, so two blocks that change the same property
// overlap smoothly, and layer animations are then applied over the sum. The stored values are not
// touched.
View::Presentation View::presentation() const {
  Presentation p{alpha_, transform_, center_, bounds_, backgroundColor_};
  const bool layered = layer_ && layer_->hasAnimations();
  if (flights_.empty() && !layered) return p;
  const double at = now();
  for (const auto& f : flights_) {
    const double left = f.remaining(at);
    if (left == 0) continue;
    const auto& d = f.delta;
    switch (f.property) {
      case PropertyFlight::Property::Alpha:
        p.alpha += d[0] * left;
        break;
      case PropertyFlight::Property::Transform:
        p.transform.a += d[0] * left;
        p.transform.b += d[1] * left;
        p.transform.c += d[2] * left;
        p.transform.d += d[3] * left;
        p.transform.tx += d[4] * left;
        p.transform.ty += d[5] * left;
        break;
      case PropertyFlight::Property::Center:
        p.center.x += d[0] * left;
        p.center.y += d[1] * left;
        break;
      case PropertyFlight::Property::Bounds:
        p.bounds.origin.x += d[0] * left;
        p.bounds.origin.y += d[1] * left;
        p.bounds.size.width += d[2] * left;
        p.bounds.size.height += d[3] * left;
        break;
      case PropertyFlight::Property::BackgroundColor:
        // Without a stored background colour there is nothing to add the difference to.
        if (p.backgroundColor) {
          p.backgroundColor->red += d[0] * left;
          p.backgroundColor->green += d[1] * left;
          p.backgroundColor->blue += d[2] * left;
          p.backgroundColor->alpha += d[3] * left;
        }
        break;
    }
  }
  if (layered) {
    // In the order added: each takes the value left by the flights and earlier animations as its
    // model, so a later one on the same key path builds on or overrides an earlier one.
    for (const auto& r : layer_->animations_) {
      const LayerAnimation& a = *r.animation;
      if (a.duration <= 0) continue;
      const bool scale = a.keyPath == "transform.scale";
      double* value = scale ? &p.transform.a : presentedValue(p, a.keyPath);
      if (!value) continue;
      const auto progress = layerProgress(a, at - r.start);
      if (!progress) continue;
      const auto shown = a.valueAt(*progress, *value);
      if (!shown) continue;
      // Each axis starts from its own current scale, so a view stretched unevenly is not forced to
      // one scale where the animation leaves an end open.
      if (scale) p.transform.d = a.valueAt(*progress, p.transform.d).value_or(p.transform.d);
      *value = *shown;
    }
  }
  // Overlapping flights and additive animations can carry the sums outside 0 to 1.
  p.alpha = std::clamp(p.alpha, 0.0, 1.0);
  if (p.backgroundColor) {
    auto& c = *p.backgroundColor;
    c = Color::rgba(std::clamp(c.red, 0.0, 1.0), std::clamp(c.green, 0.0, 1.0), std::clamp(c.blue, 0.0, 1.0),
                    std::clamp(c.alpha, 0.0, 1.0));
  }
  return p;
}

// True during a delay too, when a flight has its whole change left, and for as long as a layer
// animation stays on its layer, even after its end.
bool View::isAnimating() const {
  if (layer_ && layer_->hasAnimations()) return true;
  const double at = now();
  return std::any_of(flights_.begin(), flights_.end(), [at](const PropertyFlight& f) { return f.remaining(at) > 0; });
}

// ---- View's animation class methods ----

Layer& View::layer() {
  // Made on first use, so the const methods must test layer_ before reading it.
  if (!layer_) layer_ = std::make_unique<Layer>(*this);
  return *layer_;
}

void View::play(double duration, double delay, AnimationOptions options, AnimationCurve curve,
                const std::function<void()>& animations, std::function<void(bool)> completion) {
  auto s = state();
  // While a hold collects, blocks take effect at once, and complete() leaves their completions
  // with the hold.
  const bool moves = s->enabled && duration > 0 && s->holds.empty();
  if (!moves) {
    // Its end at once; a block inside one that moves does not move with it.
    {
      Capturing capturing(*s, Capture{}, Animations::capturing_);
      if (animations) animations();
    }
    Animations::complete(std::move(completion));
    return;
  }
  Capture capture;
  capture.animation = ++s->lastId;
  capture.start = now() + std::max(0.0, delay);
  capture.duration = duration;
  capture.curve = curve;
  capture.repeats = (options & AnimationOption::Repeat) != 0;
  capture.autoreverses = (options & AnimationOption::Autoreverse) != 0;
  // Filled by noteChange() through the capture. The capture is popped before the list moves into
  // the end timer, so its pointer is not used after that.
  std::vector<std::weak_ptr<View>> touched;
  capture.touched = &touched;
  const std::uint64_t id = capture.animation;
  {
    // A block started inside this one pushes its own capture, so its changes follow its own time
    // and curve.
    Capturing capturing(*s, capture, Animations::capturing_);
    if (animations) animations();
  }
  // Repeated, it never ends by itself.
  if (capture.repeats) return;
  // Reached only by animations that end: 0.5 seconds of delay and 1 of duration with autoreverses
  // make 2.5. A repeated one has no timer, so its completion is not called from here and nextEnd()
  // does not count it.
  const double length = std::max(0.0, delay) + duration * (capture.autoreverses ? 2 : 1);
  s->noteEnd(platform::RunLoop::main().post_delayed(
      length, [touched = std::move(touched), id, completion = std::move(completion)] {
        // Removed by id, so flights of other blocks on the same view stay, and before the
        // completion, so that it does not find this animation's flights still in place.
        for (const auto& weak : touched) {
          if (auto view = weak.lock())
            std::erase_if(view->flights_, [id](const PropertyFlight& f) { return f.animation == id; });
        }
        if (completion) completion(true);
      }));
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
  animateWithDuration(duration, 0, AnimationOption::CurveEaseInOut, animations, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
  animateWithDuration(duration, delay, AnimationOption::CurveEaseInOut, animations, std::move(completion));
}

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
  animateWithDuration(duration, 0, AnimationOption::CurveEaseInOut, animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, AnimationOptions options,
                               const std::function<void()>& animations, std::function<void(bool)> completion) {
  // Logged before play() decides whether anything moves, so animations that are switched off or
  // held are recorded too.
  Animations::record("animate", duration, delay, options);
  play(duration, delay, options, curveOf(options), animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, double dampingRatio, double initialVelocity,
                               AnimationOptions options, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
  AnimationRecord r;
  r.kind = "spring";
  r.duration = duration;
  r.delay = delay;
  r.options = options;
  r.damping = dampingRatio;
  r.velocity = initialVelocity;
  Animations::record(std::move(r));
  // A spring settles quickly and slows as it comes to rest: it shows as ease-out.
  play(duration, delay, options, AnimationCurve::EaseOut, animations, std::move(completion));
}

void View::animateKeyframesWithDuration(double duration, double delay, AnimationOptions options,
                                        const std::function<void()>& animations, std::function<void(bool)> completion) {
  Animations::record("keyframes", duration, delay, options);
  auto s = state();
  // Set up before play(), which runs the block, and with it the key frames that read these values,
  // before it returns.
  ++s->keyframeDepth;
  const double saved = s->keyframeDuration;
  const double savedStart = s->keyframeStart;
  s->keyframeDuration = duration;
  s->keyframeStart = now() + std::max(0.0, delay);
  // Key frames pace evenly through the whole.
  play(duration, delay, options & ~(AnimationOptions{3} << 16), AnimationCurve::Linear, animations,
       std::move(completion));
  s->keyframeDuration = saved;
  s->keyframeStart = savedStart;
  --s->keyframeDepth;
}

void View::addKeyframeWithRelativeStartTime(double relativeStart, double relativeDuration,
                                            const std::function<void()>& animations) {
  auto s = state();
  AnimationRecord r;
  r.kind = "keyframe";
  // The relative times are shares of the whole: in a 4 second animation a start of 0.25 and a
  // duration of 0.5 give 2 seconds after a delay of 1.
  r.duration = relativeDuration * s->keyframeDuration;
  r.delay = relativeStart * s->keyframeDuration;
  r.relativeStart = relativeStart;
  r.relativeDuration = relativeDuration;
  Animations::record(std::move(r));
  // Outside a keyframe animation, or in one that does not move, the changes are simply made, under
  // whatever capture is already in force.
  if (s->keyframeDepth == 0 || s->captures.empty() || s->captures.back().animation == 0) {
    if (animations) animations();
    return;
  }
  // Its part of the whole's time.
  Capture capture = s->captures.back();
  // Only time and length differ from the enclosing capture. The animation id stays the same, so
  // the end of the whole clears the key frames' flights as well.
  capture.start = s->keyframeStart + r.delay;
  capture.duration = r.duration;
  Capturing capturing(*s, capture, Animations::capturing_);
  if (animations) animations();
}

void View::transitionWithView(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                              const std::function<void()>& animations, std::function<void(bool)> completion) {
  Animations::record("transition", duration, 0, options, view ? view->className() : std::string());
  // The content changes under the transition, not each on its way.
  auto s = state();
  {
    // The default capture also shields these changes from an animation block that this call is
    // made in.
    Capturing capturing(*s, Capture{}, Animations::capturing_);
    if (animations) animations();
  }
  endTransition(duration, std::move(completion));
}

void View::transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                              AnimationOptions options, std::function<void(bool)> completion) {
  Animations::record("transition", duration, 0, options, from ? from->className() : std::string());
  if (from && to) {
    // Both views stay in the hierarchy and only swap visibility; otherwise `to` takes the place of
    // `from` in its parent.
    if ((options & AnimationOption::ShowHideTransitionViews) != 0) {
      from->setHidden(true);
      to->setHidden(false);
    } else if (auto parent = from->superview()) {
      // Inserted before `from` is removed, since its place is given relative to `from`.
      parent->insertSubviewAbove(to, from.get());
      from->removeFromSuperview();
    }
  }
  endTransition(duration, std::move(completion));
}

void View::endTransition(double duration, std::function<void(bool)> completion) {
  // With animations off or no duration the completion still comes, posted to the run loop without
  // a wait.
  const bool moves = Animations::areEnabled() && duration > 0;
  Animations::complete(std::move(completion), moves ? duration : 0);
}

void View::performWithoutAnimation(const std::function<void()>& actions) {
  // Put back as it was, not simply switched on, so a call nested in another leaves animations off
  // for the rest of the outer one.
  const bool was = Animations::areEnabled();
  Animations::setEnabled(false);
  if (actions) actions();
  Animations::setEnabled(was);
}

}  // namespace ui
