/*
 * Carries a move between two view controllers from its start to its completion, with or without an
 * interaction driving it. start() hands the context to the interaction if there is one, else to
 * the animator, else completes at once. Completion goes through completeTransition, which tells
 * the animator first and the setup's finish callback second. The percent-driven interaction saves
 * the state of the views, runs the animator under a hold, and on a finish or cancel marks the
 * context before it releases that hold.
 */
#include "platform/ui/Transition.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

// The steps started and not yet complete; each keeps itself alive through its animations.
std::vector<std::weak_ptr<TransitionContext>>& underWay() {
  static std::vector<std::weak_ptr<TransitionContext>> steps;
  return steps;
}

}  // namespace

TransitionContext::TransitionContext(Setup setup) : setup_(std::move(setup)) {}

std::shared_ptr<ViewController> TransitionContext::viewControllerForKey(TransitionKey key) const {
  return key == TransitionKey::From ? setup_.from : setup_.to;
}

std::shared_ptr<View> TransitionContext::viewForKey(TransitionKey key) const {
  auto c = viewControllerForKey(key);
  return c ? c->view() : nullptr;
}

Rect TransitionContext::initialFrameForViewController(const ViewController& controller) const {
  if (setup_.from.get() == &controller) return setup_.fromInitialFrame;
  if (setup_.to.get() == &controller) return setup_.toInitialFrame;
  return {};
}

Rect TransitionContext::finalFrameForViewController(const ViewController& controller) const {
  if (setup_.from.get() == &controller) return setup_.fromFinalFrame;
  if (setup_.to.get() == &controller) return setup_.toFinalFrame;
  return {};
}

void TransitionContext::updateInteractiveTransition(double percent) { percent_ = std::clamp(percent, 0.0, 1.0); }

void TransitionContext::finishInteractiveTransition() { cancelled_ = false; }

void TransitionContext::cancelInteractiveTransition() { cancelled_ = true; }

void TransitionContext::completeTransition(bool didComplete) {
  // Later calls are ignored, so a step ended by finishAllUnderWay is not finished again when its
  // own animation completes.
  if (completed_) return;
  completed_ = true;
  // The finish callback may drop the last other reference to this context.
  auto keep = shared_from_this();
  if (setup_.animator) setup_.animator->animationEnded(didComplete);
  if (setup_.finish) setup_.finish(didComplete);
}

void TransitionContext::start(const std::shared_ptr<ViewControllerInteractiveTransitioning>& interaction) {
  auto keep = shared_from_this();
  auto& steps = underWay();
  // Drops the entries of steps already destroyed, which would otherwise pile up from one
  // transition to the next.
  std::erase_if(steps, [](const auto& step) { return step.expired(); });
  steps.push_back(keep);
  if (interaction) {
    setup_.interactive = true;
    interaction->startInteractiveTransition(*this);
  } else if (setup_.animator) {
    setup_.animator->animateTransition(*this);
  } else {
    completeTransition(true);
  }
}

void TransitionContext::finishAllUnderWay() {
  // Emptying the list first lets a completion callback start a new step without disturbing this
  // loop; the new step goes into the fresh list and is left running.
  const auto steps = std::exchange(underWay(), {});
  for (const auto& weak : steps) {
    auto step = weak.lock();
    if (step && !step->completed_) step->completeTransition(!step->cancelled_);
  }
}

// ---- PercentDrivenInteractiveTransition ----

namespace {

void collect(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& out) {
  // A view reached twice, say under the container and again as the from view, is saved once.
  if (!view || std::find(out.begin(), out.end(), view) != out.end()) return;
  out.push_back(view);
  for (const auto& child : view->subviews()) collect(child, out);
}

}  // namespace

void PercentDrivenInteractiveTransition::startInteractiveTransition(TransitionContext& context) {
  context_ = context.shared_from_this();
  percent_ = 0;
  duration_ = context.animator() ? context.animator()->transitionDuration(context) : 0;
  // What the animation may move, so that a cancel can put it back.
  std::vector<std::shared_ptr<View>> views;
  // The state has to be saved before animateTransition runs, since that may already set the views
  // to their final values.
  collect(context.containerView(), views);
  collect(context.viewForKey(TransitionKey::From), views);
  collect(context.viewForKey(TransitionKey::To), views);
  saved_.clear();
  for (const auto& v : views)
    saved_.push_back({v, v->center(), v->bounds(), v->alpha(), v->transform(), v->isHidden()});
  hold_ = std::make_unique<Animations::Hold>();
  if (context.animator()) context.animator()->animateTransition(context);
  // The animator may have ended the interaction from within animateTransition, which leaves hold_
  // empty.
  if (hold_) hold_->stopCollecting();
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percent) {
  percent_ = std::clamp(percent, 0.0, 1.0);
  if (context_) context_->updateInteractiveTransition(percent_);
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() { end(true); }

void PercentDrivenInteractiveTransition::finishInteractiveTransition() { end(false); }

void PercentDrivenInteractiveTransition::end(bool cancel) {
  if (!context_) return;
  // Moving the context out first makes a repeated or nested end() return at once, while the local
  // reference keeps the context alive until the hold is released.
  auto context = std::move(context_);
  context_.reset();
  if (cancel) {
    context->cancelInteractiveTransition();
    for (const auto& s : saved_) {
      s.view->setBounds(s.bounds);
      s.view->setCenter(s.center);
      s.view->setAlpha(s.alpha);
      s.view->setTransform(s.transform);
      s.view->setHidden(s.hidden);
    }
  } else {
    context->finishInteractiveTransition();
    // A cancel leaves percent_ where the last update put it, 0.4 say; a finish takes it to 1.
    percent_ = 1;
  }
  saved_.clear();
  auto hold = std::move(hold_);
  if (hold) hold->release();
}

}  // namespace ui
