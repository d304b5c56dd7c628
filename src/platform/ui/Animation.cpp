#include "platform/ui/Animation.h"

#include <algorithm>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

struct AnimationState {
  std::vector<AnimationRecord> log;
  std::vector<Animations::Hold*> holds;
  bool enabled = true;
  // The keyframe animation being built, for addKeyframeWithRelativeStartTime.
  int keyframeDepth = 0;
  double keyframeDuration = 0;
};

std::shared_ptr<AnimationState> state() { return platform::sharedInstance<AnimationState>(); }

}  // namespace

// ---- Animations ----

const std::vector<AnimationRecord>& Animations::log() { return state()->log; }

void Animations::clearLog() { state()->log.clear(); }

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

void Animations::complete(std::function<void(bool)> completion) {
  if (!completion) return;
  auto s = state();
  if (!s->holds.empty()) {
    s->holds.back()->waiting_.push_back(std::move(completion));
    return;
  }
  platform::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

void Animations::complete(std::function<void()> completion) {
  if (!completion) return;
  complete(std::function<void(bool)>([completion = std::move(completion)](bool) { completion(); }));
}

bool Animations::areEnabled() { return state()->enabled; }

void Animations::setEnabled(bool enabled) { state()->enabled = enabled; }

Animations::Hold::Hold() { state()->holds.push_back(this); }

Animations::Hold::~Hold() {
  auto s = state();
  std::erase(s->holds, this);
  release();
}

void Animations::Hold::stopCollecting() { std::erase(state()->holds, this); }

void Animations::Hold::release() {
  if (released_) return;
  released_ = true;
  auto s = state();
  std::erase(s->holds, this);
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& completion : waiting) Animations::complete(std::move(completion));
}

// ---- Layer ----

void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
  if (!animation) return;
  const std::string k = key.empty() ? "#" + std::to_string(++unnamed_) : key;
  std::erase_if(animations_, [&](const auto& a) { return a.first == k; });
  animations_.emplace_back(k, animation);
  added_.push_back(animation);
  Animations::record("layer", animation->duration, animation->beginTime, 0, k + " " + animation->keyPath);
  std::weak_ptr<View> weakView = view_.weak_from_this();
  Layer* self = this;
  Animations::complete([weakView, self, k, animation](bool finished) {
    if (animation->didStart) animation->didStart(*animation);
    if (animation->didStop) animation->didStop(*animation, finished);
    auto view = weakView.lock();
    if (!view || !animation->removedOnCompletion) return;
    std::erase_if(self->animations_, [&](const auto& a) { return a.first == k && a.second == animation; });
  });
}

std::shared_ptr<LayerAnimation> Layer::animationForKey(const std::string& key) const {
  for (const auto& [k, a] : animations_) {
    if (k == key) return a;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& a : animations_) keys.push_back(a.first);
  return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
  std::erase_if(animations_, [&](const auto& a) { return a.first == key; });
}

void Layer::removeAllAnimations() { animations_.clear(); }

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

// ---- View's animation class methods ----

Layer& View::layer() {
  if (!layer_) layer_ = std::make_unique<Layer>(*this);
  return *layer_;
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
  Animations::record("animate", duration, delay, options);
  if (animations) animations();
  Animations::complete(std::move(completion));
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
  if (animations) animations();
  Animations::complete(std::move(completion));
}

void View::animateKeyframesWithDuration(double duration, double delay, AnimationOptions options,
                                        const std::function<void()>& animations, std::function<void(bool)> completion) {
  Animations::record("keyframes", duration, delay, options);
  auto s = state();
  ++s->keyframeDepth;
  const double saved = s->keyframeDuration;
  s->keyframeDuration = duration;
  if (animations) animations();
  s->keyframeDuration = saved;
  --s->keyframeDepth;
  Animations::complete(std::move(completion));
}

void View::addKeyframeWithRelativeStartTime(double relativeStart, double relativeDuration,
                                            const std::function<void()>& animations) {
  auto s = state();
  AnimationRecord r;
  r.kind = "keyframe";
  r.duration = relativeDuration * s->keyframeDuration;
  r.delay = relativeStart * s->keyframeDuration;
  r.relativeStart = relativeStart;
  r.relativeDuration = relativeDuration;
  Animations::record(std::move(r));
  if (animations) animations();
}

void View::transitionWithView(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                              const std::function<void()>& animations, std::function<void(bool)> completion) {
  Animations::record("transition", duration, 0, options, view ? view->className() : std::string());
  if (animations) animations();
  Animations::complete(std::move(completion));
}

void View::transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                              AnimationOptions options, std::function<void(bool)> completion) {
  Animations::record("transition", duration, 0, options, from ? from->className() : std::string());
  if (from && to) {
    if ((options & AnimationOption::ShowHideTransitionViews) != 0) {
      from->setHidden(true);
      to->setHidden(false);
    } else if (auto parent = from->superview()) {
      parent->insertSubviewAbove(to, from.get());
      from->removeFromSuperview();
    }
  }
  Animations::complete(std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions) {
  const bool was = Animations::areEnabled();
  Animations::setEnabled(false);
  if (actions) actions();
  Animations::setEnabled(was);
}

}  // namespace ui
