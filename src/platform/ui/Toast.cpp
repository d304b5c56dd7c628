/*
 * Shows queued banners one at a time and works out where each is drawn. A request joins the back
 * of a shared queue; next() takes the front one when nothing is shown, and leave() clears the
 * shown one, then runs its completion and calls next() again. Delayed callbacks carry the
 * generation they were made under and do nothing once it has moved on.
 */
#include "platform/ui/Toast.h"

#include <deque>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ScreenLines.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

struct Entry {
  ToastOptions options;
  std::function<void()> appearance;
  std::function<void()> completion;
};

struct ToastState {
  std::optional<ToastOptions> defaults;
  std::optional<Entry> shown;
  std::deque<Entry> queue;
  platform::TimerHandle stay;
  // Goes up both when a toast comes in and when it leaves: one shown at 1 leaves at 2 and its
  // successor comes in at 3, so a callback still holding 1 cannot act on the successor.
  std::uint64_t generation = 0;
};

std::shared_ptr<ToastState> state() {
  static bool registered = [] {
    ScreenLines::setOverlaySource("toast", [](std::vector<std::string>& lines) {
      if (auto c = Toast::current()) lines.push_back("toast: " + ui::quoted(c->text) + " " + ui::quoted(c->subtitleText));
    });
    return true;
  }();
  (void)registered;
  return platform::sharedInstance<ToastState>();
}

void next();

void leave(bool animated) {
  auto s = state();
  if (!s->shown) return;
  if (s->stay) s->stay->invalidate();
  s->stay.reset();
  // Moved out before the slot is cleared, since the completion runs later, when the entry is gone.
  // A toast dismissed before its appearance callback has run skips that callback but still gets
  // its completion.
  auto gone = std::move(*s->shown);
  s->shown.reset();
  ++s->generation;
  if (animated) Animations::record("toast", 0.4, 0, 0, "out");
  Animations::complete([completion = std::move(gone.completion)](bool) {
    if (completion) completion();
    next();
  });
}

void next() {
  auto s = state();
  if (s->shown || s->queue.empty()) return;
  s->shown = std::move(s->queue.front());
  s->queue.pop_front();
  const auto generation = ++s->generation;
  Animations::record("toast", 0.4, 0, 0, "in");
  Animations::complete([generation](bool) {
    auto st = state();
    if (!st->shown || st->generation != generation) return;
    // Calls a copy, because the callback may dismiss the toast and so destroy the entry that holds
    // it; the repeated check below then stops a timer from being set for it.
    if (auto appearance = st->shown->appearance) appearance();
    if (!st->shown || st->generation != generation) return;
    st->stay = platform::RunLoop::main().post_delayed(std::max(0.0, st->shown->options.timeInterval), [generation] {
      auto again = state();
      if (again->shown && again->generation == generation) leave(true);
    });
  });
}

}  // namespace

ToastLayout toastLayout(const ToastOptions& toast, const Rect& screen) {
  ToastLayout layout;
  const double top = toast.underStatusBar ? 20 : 0;
  const double height = toast.kind == ToastKind::NavigationBar ? 44 + (toast.underStatusBar ? 0 : 20) : 20;
  layout.strip = {0, top, screen.width(), height};
  // The status bar's 20 points stay clear above a navigation-bar toast's text.
  const Rect area = toast.kind == ToastKind::NavigationBar && !toast.underStatusBar ? Rect{0, top + 20, screen.width(), 44}
                                                                                     : layout.strip;
  const bool subtitled = !toast.subtitleText.empty();
  // With a subtitle the two lines overlap by 4 points: a 44-point area that starts at 20 gives
  // text from 20 to 46 and a subtitle from 42 to 64.
  layout.text = (subtitled ? Rect{area.minX(), area.minY(), area.width(), area.height() / 2 + 4} : area).insetBy(8, 0);
  if (subtitled) layout.subtitle = Rect{area.minX(), area.midY(), area.width(), area.height() / 2}.insetBy(8, 0);
  return layout;
}

const ToastOptions& Toast::defaultOptions() {
  auto s = state();
  if (!s->defaults) s->defaults = ToastOptions{};
  return *s->defaults;
}

void Toast::setDefaultOptions(const ToastOptions& options) { state()->defaults = options; }

void Toast::showNotification(const ToastOptions& options, std::function<void()> appearance,
                             std::function<void()> completion) {
  state()->queue.push_back({options, std::move(appearance), std::move(completion)});
  next();
}

void Toast::dismissNotification(bool animated) { leave(animated); }

bool Toast::isShowingNotification() { return state()->shown.has_value(); }

std::optional<ToastOptions> Toast::current() {
  auto s = state();
  if (!s->shown) return std::nullopt;
  return s->shown->options;
}

std::size_t Toast::waiting() { return state()->queue.size(); }

}  // namespace ui
