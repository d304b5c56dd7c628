/*
 * Puts a progress overlay over a single view or over the whole key window, and takes it off at
 * once or after a delay. Both uses end in the same instance calls: show marks the overlay shown
 * and cancels a waiting hide, and hide fades it, may detach it and leaves the completion block to
 * a queued completion. The window-wide use keeps one overlay in a shared holder, which showShared
 * fills on first need and reuses, while dismissShared decides between hiding now and showing a
 * closing text first. The shown flag ties it together: hide, the queued completion and the
 * visibility queries go by it, not by whether the overlay has a superview.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Empty until the first showShared, so asking whether the shared overlay is visible never creates
// one.
struct SharedOverlay {
  std::shared_ptr<ProgressOverlay> overlay;
};

std::shared_ptr<SharedOverlay> shared() { return platform::sharedInstance<SharedOverlay>(); }

}  // namespace

ProgressOverlay::ProgressOverlay(const Rect& frame) : View(frame) {}

ProgressOverlay::~ProgressOverlay() {
  if (hideTimer_) hideTimer_->invalidate();
}

// ---- on a view ----

std::shared_ptr<ProgressOverlay> ProgressOverlay::showOnView(const std::shared_ptr<View>& view, bool animated) {
  if (!view) return nullptr;
  auto overlay = std::make_shared<ProgressOverlay>(view->bounds());
  overlay->setRemoveFromSuperViewOnHide(true);
  view->addSubview(overlay);
  overlay->show(animated);
  return overlay;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::overlayForView(const std::shared_ptr<View>& view) {
  if (!view) return nullptr;
  const auto& subs = view->subviews();
  // Walks from the last subview to the first, as later subviews lie on top; with two overlays the
  // newer one is found.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*it)) return overlay;
  }
  return nullptr;
}

bool ProgressOverlay::hideForView(const std::shared_ptr<View>& view, bool animated) {
  auto overlay = overlayForView(view);
  if (!overlay) return false;
  // Forced on here because an overlay built by hand starts with removal off and would otherwise
  // stay among the subviews after hiding.
  overlay->setRemoveFromSuperViewOnHide(true);
  overlay->hide(animated);
  return true;
}

std::size_t ProgressOverlay::hideAllForView(const std::shared_ptr<View>& view, bool animated) {
  std::size_t count = 0;
  while (hideForView(view, animated)) ++count;
  return count;
}

void ProgressOverlay::setProgress(double progress) {
  // NaN needs its own case, since clamp's comparisons are all false for it and would let it
  // through. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
}

void ProgressOverlay::setCustomView(const std::shared_ptr<View>& view) {
  // The old view leaves before the new one is added, so at most one custom view is attached;
  // passing null just clears it.
  if (customView_) customView_->removeFromSuperview();
  customView_ = view;
  if (customView_) addSubview(customView_);
}

void ProgressOverlay::show(bool animated) {
  // A delayed hide still waiting from an earlier call would otherwise take off the overlay that is
  // being shown now.
  if (hideTimer_) hideTimer_->invalidate();
  hideTimer_.reset();
  shown_ = true;
  setHidden(false);
  setAlpha(1);
  if (animated) Animations::record("overlay", 0.3, 0, 0, "show");
}

void ProgressOverlay::hide(bool animated) {
  if (hideTimer_) hideTimer_->invalidate();
  hideTimer_.reset();
  // Hiding an overlay that isn't shown stops here, so it queues no completion and completionBlock
  // doesn't run for it. A waiting delayed hide is cancelled all the same.
  if (!shown_) return;
  shown_ = false;
  // The superview may hold the last owning reference, so removal below could destroy this object
  // in the middle of the method. The completion captures this reference too, which keeps the
  // overlay alive until its completionBlock has had its turn.
  auto keep = weak_from_this().lock();
  if (animated) Animations::record("overlay", 0.3, 0, 0, "hide");
  setAlpha(0);
  if (removeOnHide_) removeFromSuperview();
  // The fade completes at once; the completion comes as an animation's end.
  std::weak_ptr<View> weak = weak_from_this();
  Animations::complete([weak, keep](bool) {
    if (auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock())) self->finishHide();
  });
}

void ProgressOverlay::finishHide() {
  if (shown_) return;  // shown again meanwhile
  if (completionBlock) {
    // Runs a copy, so that the block may replace or clear completionBlock while it is running.
    auto block = completionBlock;
    block();
  }
}

void ProgressOverlay::hide(bool animated, double delay) {
  // A second delayed hide replaces the first, so only the latest delay counts. The timer holds the
  // overlay weakly and doesn't prolong its life; a negative delay counts as 0.
  if (hideTimer_) hideTimer_->invalidate();
  std::weak_ptr<View> weak = weak_from_this();
  hideTimer_ = platform::RunLoop::main().post_delayed(std::max(0.0, delay), [weak, animated] {
    if (auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock())) {
      // Dropped first, so that hide doesn't invalidate the very timer whose callback is running.
      self->hideTimer_.reset();
      self->hide(animated);
    }
  });
}

// ---- the shared overlay ----

double ProgressOverlay::displayDurationForString(const std::string& text) {
  // For example, 10 units give 1.1 and are raised to 1.5, 40 units give 2.9, and from 75 units on
  // the result stays at 5.
  return std::clamp(0.5 + 0.06 * static_cast<double>(platform::text::length(text)), 1.5, 5.0);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::sharedOverlay() {
  auto o = shared()->overlay;
  // The holder keeps its overlay after a dismissal, so a hidden one has to be reported as null
  // here.
  return o && o->shown_ ? o : nullptr;
}

bool ProgressOverlay::isVisible() { return sharedOverlay() != nullptr; }

void ProgressOverlay::showShared(const std::string& status, SharedState state, ProgressOverlayMode mode,
                                 double progress) {
  auto s = shared();
  auto window = Window::keyWindow();
  if (!s->overlay) {
    s->overlay = std::make_shared<ProgressOverlay>();
    // The shared status over the whole window lets touches through to the screen beneath.
    s->overlay->setUserInteractionEnabled(false);
  }
  auto& o = s->overlay;
  // With no key window the overlay still takes its text and state and counts as shown, but isn't
  // attached; a later call that finds a window attaches it. The frame is set on each call, so it
  // follows a window whose size has changed.
  if (window) {
    o->setFrame(window->bounds());
    // Covers the first show, a return after a dismissal detached the overlay, and a change of key
    // window. If it is already in this window it only has to come back above views added since.
    if (o->superview() != window) {
      window->addSubview(o);
    } else {
      window->bringSubviewToFront(o.get());
    }
  }
  o->setLabelText(status);
  o->setMode(mode);
  o->setProgress(progress);
  // Any state but None makes describe write the shared form and stops blocksTouchesBeneath from
  // holding touches.
  o->sharedState_ = state;
  o->show(true);
}

void ProgressOverlay::dismissShared(const std::string& text, SharedState state, double delay) {
  auto s = shared();
  // None stands for a plain dismissal: no text is put up, and nothing happens when the shared
  // overlay isn't showing.
  if (state == SharedState::None) {
    if (s->overlay && s->overlay->shown_) {
      s->overlay->setRemoveFromSuperViewOnHide(true);
      s->overlay->hide(true);
    }
    return;
  }
  showShared(text, state, ProgressOverlayMode::CustomView, 0);
  s->overlay->setRemoveFromSuperViewOnHide(true);
  // Has to follow showShared, whose show cancels any waiting hide and would cancel this one too. A
  // delay of 0 is kept as given; only a negative one is replaced by the time worked out from the
  // text.
  s->overlay->hide(true, delay < 0 ? displayDurationForString(text) : delay);
}

void ProgressOverlay::show() { showShared("", SharedState::Progress, ProgressOverlayMode::Indeterminate, 0); }

void ProgressOverlay::showWithStatus(const std::string& status) {
  showShared(status, SharedState::Progress, ProgressOverlayMode::Indeterminate, 0);
}

void ProgressOverlay::showProgress(double progress, const std::string& status) {
  showShared(status, SharedState::Progress, ProgressOverlayMode::Determinate, progress);
}

void ProgressOverlay::showSuccessWithStatus(const std::string& status) {
  // The -1 asks for a stay that depends on the length of the status.
  dismissShared(status, SharedState::Success, -1);
}

void ProgressOverlay::showErrorWithStatus(const std::string& status) { dismissShared(status, SharedState::Error, -1); }

void ProgressOverlay::dismiss() { dismissShared("", SharedState::None, 0); }

void ProgressOverlay::dismissWithSuccess(const std::string& text, double delay) {
  dismissShared(text, SharedState::Success, delay);
}

void ProgressOverlay::dismissWithError(const std::string& text, double delay) {
  dismissShared(text, SharedState::Error, delay);
}

void ProgressOverlay::describe(ViewDescription& d) const {
  View::describe(d);
  // The shared overlay is written as one whole line, such as overlay: success "Saved", and returns
  // before the kind, text and details used for an overlay on a view. A progress of 0.456 in
  // Determinate mode adds 46%.
  if (sharedState_ != SharedState::None) {
    std::string line = "overlay:";
    if (sharedState_ == SharedState::Success) line += " success";
    if (sharedState_ == SharedState::Error) line += " error";
    line += " " + quoted(labelText_);
    if (mode_ == ProgressOverlayMode::Determinate) line += " " + std::to_string(std::lround(progress_ * 100)) + "%";
    d.line = line;
    return;
  }
  d.kind = "Overlay";
  d.text = labelText_;
  if (!detailsLabelText_.empty()) d.details.push_back("details " + quoted(detailsLabelText_));
  switch (mode_) {
    case ProgressOverlayMode::Indeterminate: d.flags.push_back("spinner"); break;
    case ProgressOverlayMode::Determinate:
    case ProgressOverlayMode::AnnularDeterminate:
      d.details.push_back(std::to_string(std::lround(progress_ * 100)) + "%");
      break;
    // CustomView and Text add neither a spinner nor a percentage.
    default: break;
  }
}

}  // namespace ui
