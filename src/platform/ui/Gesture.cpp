/*
 * Plays a finger on the view tree. TouchDriver looks for recognisers from the touched view
 * outwards, asks their delegates, and steps the willing ones through their states while the view
 * receives the matching touch calls. State changes go through GestureRecognizer::transition, which
 * runs the target actions at once, so app code runs in the middle of these functions and may
 * change views or recognisers. The location is therefore set before each step, and recognisers
 * that took part are put back to Possible at the end.
 */
#include "platform/ui/Gesture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Date.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace ui {

// ---- GestureRecognizer ----

void GestureRecognizer::addTarget(Action action, const void* owner) {
  // The owner serves here only as a key for removeTarget to compare; it is not dereferenced.
  if (action) targets_.push_back({std::move(action), owner});
}

void GestureRecognizer::removeTarget(const void* owner) {
  // A null owner removes every target, including those added with an owner.
  std::erase_if(targets_, [&](const Target& t) { return owner == nullptr || t.owner == owner; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Turning a recogniser off in mid-gesture tells its targets Cancelled, so they can undo what
  // they started at Began.
  if (!enabled && (state_ == State::Began || state_ == State::Changed)) transition(State::Cancelled);
}

Point GestureRecognizer::locationInView(const View* view) const {
  if (!view) return location_;
  // Subtracts where the view's origin lies: a touch at (50, 80) over an origin at (20, 30) gives
  // (30, 50).
  Point origin = view->convertPoint({0, 0}, nullptr);
  return {location_.x - origin.x, location_.y - origin.y};
}

void GestureRecognizer::transition(State state) {
  // The state is stored before the actions run, because they read it from the recogniser. Possible
  // and Failed are stored silently.
  state_ = state;
  if (state == State::Possible || state == State::Failed) return;
  // An action may drop the last outside reference to this recogniser; this one keeps it alive
  // until the loop ends.
  auto keep = weak_from_this().lock();
  auto targets = targets_;  // an action may add or remove targets
  for (const auto& t : targets) t.action(*this);
}

Point PanGestureRecognizer::translationInView(const View*) const {
  return {location_.x - start_.x, location_.y - start_.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View*) {
  // Moves the start rather than the finger. At x 120, setting a translation of 5 puts the start at
  // 115, so later translations count on from 5.
  start_ = {location_.x - translation.x, location_.y - translation.y};
}

Point PanGestureRecognizer::velocityInView(const View*) const { return velocity_; }

void PanGestureRecognizer::reset() { velocity_ = {}; }

// ---- TouchDriver ----

namespace {

using State = GestureRecognizerState;

// Shares ownership of the recogniser, so an action that takes it off its view cannot destroy it
// before the closing steps reach it.
struct Candidate {
  std::shared_ptr<GestureRecognizer> recognizer;
  View* view;
};

// The enabled recognisers of `target` and its superviews that accept the touch, innermost
// first, of the kinds `wanted` accepts.
std::vector<Candidate> candidates(View& target, const Touch& touch,
                                  const std::function<bool(const GestureRecognizer&, const View&)>& wanted) {
  std::vector<Candidate> out;
  for (View* v = &target; v; v = v->superview().get()) {
    for (const auto& r : v->gestureRecognizers()) {
      // The delegate is asked last, and so only about enabled recognisers of the wanted kind.
      if (!r->isEnabled() || !wanted(*r, *v)) continue;
      if (auto d = r->delegate(); d && !d->shouldReceiveTouch(*r, touch)) continue;
      out.push_back({r, v});
    }
  }
  return out;
}

bool shouldBegin(GestureRecognizer& r) {
  auto d = r.delegate();
  return !d || d->gestureRecognizerShouldBegin(r);
}

bool together(GestureRecognizer& a, GestureRecognizer& b) {
  auto da = a.delegate();
  auto db = b.delegate();
  // One delegate's yes is enough; each is asked with its own recogniser as the first argument.
  return (da && da->shouldRecognizeSimultaneouslyWithGestureRecognizer(a, b)) ||
         (db && db->shouldRecognizeSimultaneouslyWithGestureRecognizer(b, a));
}

bool isEnabledControl(const View& v) {
  auto* control = dynamic_cast<const Control*>(&v);
  return control && control->isEnabled();
}

}  // namespace

// Recognisers are reached through the friend TouchDriver; these helpers keep the steps short.
class TouchSteps {
 public:
  static void setLocation(GestureRecognizer& r, Point p, bool touching) {
    r.location_ = p;
    r.touching_ = touching;
  }
  static void transition(GestureRecognizer& r, State s) { r.transition(s); }
  // Possible runs no actions, so targets hear nothing of this clean-up.
  static void finish(GestureRecognizer& r) {
    r.touching_ = false;
    r.reset();
    r.transition(State::Possible);
  }
};

bool TouchDriver::tap(View& target, Point at, std::string* error) {
  // Actions and touch handlers may remove the view from the tree; this reference keeps it alive
  // for the later touch calls.
  auto keep = target.weak_from_this().lock();
  Touch touch{target.weak_from_this(), at, 1};
  const bool control = isEnabledControl(target);
  auto list = candidates(target, touch, [&](const GestureRecognizer& r, const View& v) {
    auto* tapR = dynamic_cast<const TapGestureRecognizer*>(&r);
    if (!tapR || tapR->numberOfTapsRequired() != 1 || tapR->numberOfTouchesRequired() != 1) return false;
    // A control's own tap wins over the tap recognisers of its superviews.
    return !(control && &v != &target);
  });
  std::vector<Touch> touches{touch};
  target.touchesBegan(touches);

  std::vector<GestureRecognizer*> recognized;
  bool cancels = false;
  for (auto& c : list) {
    auto& r = *c.recognizer;
    TouchSteps::setLocation(r, at, true);
    // A recogniser that waits for another to fail is passed over once that other has been
    // recognised in this same tap.
    if (auto other = r.mustFail_.lock()) {
      if (std::any_of(recognized.begin(), recognized.end(), [&](auto* x) { return x == other.get(); })) continue;
    }
    // The innermost recogniser to succeed sets the terms: later ones join only if they may run
    // together with it.
    if (!recognized.empty() && !together(*recognized.front(), r)) continue;
    if (!shouldBegin(r)) continue;
    recognized.push_back(&r);
    cancels = cancels || r.cancelsTouchesInView();
    TouchSteps::setLocation(r, at, false);
    TouchSteps::transition(r, State::Recognized);
  }
  // A single recogniser that cancels touches is enough for the view to see the touch cancelled
  // instead of ended.
  if (cancels) {
    target.touchesCancelled(touches);
  } else {
    target.touchesEnded(touches);
  }
  // Covers the passed-over candidates too, since they were also marked as touching.
  for (auto& c : list) TouchSteps::finish(*c.recognizer);
  (void)error;
  return true;
}

namespace {

// The finger stays down while `seconds` of the app's clock pass.
bool holdOn(const PressHold& hold, double seconds) {
  // The caller's own way of passing time comes first, then a manual clock, which is simply moved
  // on. Otherwise the main run loop turns until the app's clock has advanced far enough.
  if (hold.pass) return hold.pass(seconds);
  if (auto* manual = platform::manualClock()) {
    manual->advance(seconds);
    return true;
  }
  const double until = platform::clock().now() + seconds;
  return platform::RunLoop::main().run_until([until] { return platform::clock().now() >= until; }, seconds + 1);
}

double pressDuration(const GestureRecognizer& r) {
  // The cast is unchecked: pass only recognisers already known to be long presses. A negative
  // duration counts as zero.
  return std::max(0.0, static_cast<const LongPressGestureRecognizer&>(r).minimumPressDuration());
}

}  // namespace

bool TouchDriver::longPress(View& target, Point at, const PressHold& hold, std::string* error) {
  auto keep = target.weak_from_this().lock();
  Touch touch{target.weak_from_this(), at, 1};
  auto list = candidates(target, touch, [](const GestureRecognizer& r, const View&) {
    return dynamic_cast<const LongPressGestureRecognizer*>(&r) != nullptr;
  });
  // Refused before any touch is delivered, so the view sees nothing of a failed attempt.
  if (list.empty()) {
    if (error) *error = (target.name().empty() ? target.className() : target.name()) + " takes no long press";
    return false;
  }
  // Each falls due at its own duration: the shortest first, the innermost first among equal ones.
  std::stable_sort(list.begin(), list.end(),
                   [](const Candidate& a, const Candidate& b) { return pressDuration(*a.recognizer) < pressDuration(*b.recognizer); });
  std::vector<Touch> touches{touch};
  for (auto& c : list) TouchSteps::setLocation(*c.recognizer, at, true);
  target.touchesBegan(touches);

  double held = 0;
  bool rested = true;
  bool cancelled = false;
  std::vector<GestureRecognizer*> began;
  for (auto& c : list) {
    // With durations 0.5, 0.5 and 1.0 and no set hold, both at 0.5 get their chance and the finger
    // lifts before 1.0 if either began; if neither did, it stays down until 1.0. A set hold of 0.7
    // always stops short of the last.
    const double due = pressDuration(*c.recognizer);
    // Unless told how long, the finger lifts once a press has begun.
    if (hold.seconds ? due > *hold.seconds : !began.empty() && due > held) break;
    // Waits only for the difference: after 0.5, a press due at 1.0 needs another 0.5.
    if (due > held) {
      rested = holdOn(hold, due - held);
      held = due;
      if (!rested) break;
    }
    auto& r = *c.recognizer;
    if (!r.isEnabled()) continue;  // turned off while the finger was down
    if (!began.empty() && !together(*began.front(), r)) continue;
    if (!shouldBegin(r)) continue;
    began.push_back(&r);
    TouchSteps::transition(r, State::Began);
    if (r.cancelsTouchesInView() && !cancelled) {
      cancelled = true;
      target.touchesCancelled(touches);
    }
  }
  // Sits out the rest of a set hold: with 2 seconds asked and 0.5 held, 1.5 remain.
  if (rested && hold.seconds && *hold.seconds > held) rested = holdOn(hold, *hold.seconds - held);

  for (auto* r : began) {
    TouchSteps::setLocation(*r, at, false);
    // A recogniser turned off during the hold has already sent Cancelled, and must not send Ended
    // as well.
    if (r->state() == State::Began || r->state() == State::Changed) TouchSteps::transition(*r, State::Ended);
  }
  if (!cancelled) target.touchesEnded(touches);
  for (auto& c : list) TouchSteps::finish(*c.recognizer);
  // Reported only after the touches and recognisers have been wound up, so a failed hold leaves
  // none of them marked as touching.
  if (!rested) {
    if (error) *error = "the app did not come to rest while the finger was held";
    return false;
  }
  return true;
}

bool TouchDriver::drag(View& target, Point start, Point translation, Point velocity, std::string* error) {
  auto keep = target.weak_from_this().lock();
  Touch touch{target.weak_from_this(), start, 1};
  std::vector<Touch> touches{touch};
  constexpr int kSteps = 4;
  // A translation of (100, 0) visits 25, 50, 75 and 100 points from the start.
  auto at = [&](int step) {
    return Point{start.x + translation.x * step / kSteps, start.y + translation.y * step / kSteps};
  };
  // An exact diagonal counts as horizontal. With no movement the direction stays 0, which matches
  // no swipe recogniser.
  const bool horizontal = std::fabs(translation.x) >= std::fabs(translation.y);
  const double distance = horizontal ? std::fabs(translation.x) : std::fabs(translation.y);
  unsigned direction = 0;
  if (distance > 0) {
    direction = horizontal ? (translation.x > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                           : (translation.y > 0 ? SwipeDirection::Down : SwipeDirection::Up);
  }

  // At each view its recognisers are tried first, then its own dragging, before moving out to the
  // superview. The first taker ends the search.
  for (View* v = &target; v; v = v->superview().get()) {
    auto keepView = v->weak_from_this().lock();
    for (const auto& r : v->gestureRecognizers()) {
      if (!r->isEnabled()) continue;
      auto* pan = dynamic_cast<PanGestureRecognizer*>(r.get());
      auto* swipe = dynamic_cast<SwipeGestureRecognizer*>(r.get());
      if (!pan && !swipe) continue;
      if (auto d = r->delegate(); d && !d->shouldReceiveTouch(*r, touch)) continue;
      if (swipe && ((swipe->direction() & direction) == 0 || distance < SwipeGestureRecognizer::kMinimumDistance))
        continue;
      TouchSteps::setLocation(*r, start, true);
      if (pan) {
        // Set before shouldBegin, so a delegate that asks for the velocity or translation gets
        // this drag's values and not the last one's.
        pan->start_ = start;
        pan->velocity_ = velocity;
      }
      if (!shouldBegin(*r)) {
        TouchSteps::finish(*r);
        continue;
      }
      // Sent only once a recogniser has agreed, so those that decline leave no stray touches on
      // the view.
      target.touchesBegan(touches);
      if (r->cancelsTouchesInView()) target.touchesCancelled(touches);
      if (swipe) {
        TouchSteps::setLocation(*r, at(kSteps), false);
        TouchSteps::transition(*r, State::Recognized);
      } else {
        // Began with the first step, a change for each later one, and the end where the
        // finger last moved.
        for (int step = 1; step <= kSteps; ++step) {
          TouchSteps::setLocation(*r, at(step), true);
          TouchSteps::transition(*r, step == 1 ? State::Began : State::Changed);
        }
        TouchSteps::setLocation(*r, at(kSteps), false);
        TouchSteps::transition(*r, State::Ended);
      }
      if (!r->cancelsTouchesInView()) target.touchesEnded(touches);
      TouchSteps::finish(*r);
      return true;
    }
    if (v->takesDrag(target, translation)) {
      // A scroll view holds back the touches of its content until it knows a drag is no tap.
      v->performDrag(target, start, translation, velocity);
      return true;
    }
  }
  // Nothing moves: the view sees the touches as they come.
  target.touchesBegan(touches);
  target.touchesMoved(touches);
  target.touchesEnded(touches);
  if (error) *error = (target.name().empty() ? target.className() : target.name()) + " takes no swipe";
  return false;
}

bool TouchDriver::trace(View& target, const std::vector<Point>& path, std::string* error) {
  auto keep = target.weak_from_this().lock();
  if (path.empty()) {
    if (error) *error = "a trace needs at least one point";
    return false;
  }
  Touch touch{target.weak_from_this(), path.front(), 1};
  auto list = candidates(target, touch, [](const GestureRecognizer& r, const View&) {
    return dynamic_cast<const PanGestureRecognizer*>(&r) != nullptr;
  });
  // Only the first pan recogniser willing to begin follows the path. Unlike in a drag, Began comes
  // at the first point, before any movement, so a target can pick up what lies there.
  for (auto& c : list) {
    auto& r = *c.recognizer;
    auto* pan = static_cast<PanGestureRecognizer*>(&r);
    TouchSteps::setLocation(r, path.front(), true);
    pan->start_ = path.front();
    pan->velocity_ = Point{0, 0};
    if (!shouldBegin(r)) {
      TouchSteps::finish(r);
      continue;
    }
    std::vector<Touch> touches{touch};
    target.touchesBegan(touches);
    if (r.cancelsTouchesInView()) target.touchesCancelled(touches);
    TouchSteps::transition(r, State::Began);
    // Steps of a quarter of each leg, so that the finger passes what lies between two points.
    constexpr int kSteps = 4;
    Point last = path.front();
    // Three points give eight Changed steps, each leg ending exactly on its point. A single point
    // gives none, just Began and Ended in the same place.
    for (std::size_t i = 1; i < path.size(); ++i) {
      const Point from = path[i - 1];
      const Point to = path[i];
      for (int step = 1; step <= kSteps; ++step) {
        last = Point{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps};
        TouchSteps::setLocation(r, last, true);
        TouchSteps::transition(r, State::Changed);
      }
    }
    TouchSteps::setLocation(r, last, false);
    TouchSteps::transition(r, State::Ended);
    if (!r.cancelsTouchesInView()) target.touchesEnded(touches);
    TouchSteps::finish(r);
    return true;
  }
  if (error) *error = (target.name().empty() ? target.className() : target.name()) + " takes no trace";
  return false;
}

}  // namespace ui
