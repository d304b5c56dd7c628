#include "platform/ui/Keyboard.h"

#include <nlohmann/json.hpp>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

constexpr double kAnimationDuration = 0.25;

struct KeyboardState {
  std::weak_ptr<View> firstResponder;
  std::weak_ptr<View> waiting;  // asked to take the keyboard while in no window
  bool visible = false;
  std::weak_ptr<View> shownFor;  // the view the keyboard was last announced for
  int handingOver = 0;
};

std::shared_ptr<KeyboardState> state() { return platform::sharedInstance<KeyboardState>(); }

// A table keeps the cell of the field being edited while its row lies out of view: once the field
// gives up the keyboard, the table's next layout lets the cell go.
void tellTablesAround(const std::shared_ptr<View>& formerResponder) {
  if (!formerResponder) return;
  for (auto v = formerResponder->superview(); v; v = v->superview()) {
    if (auto* table = dynamic_cast<TableView*>(v.get())) table->setNeedsLayout();
  }
}

platform::Value userInfo() {
  Rect f = Keyboard::frame();
  nlohmann::json info = {
      {kKeyboardFrameEndUserInfoKey, {{"x", f.x()}, {"y", f.y()}, {"width", f.width()}, {"height", f.height()}}},
      {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration}};
  return platform::Value(std::move(info));
}

void announce(const char* willName, const char* didName) {
  auto info = userInfo();
  platform::NotificationCenter::defaultCenter().post(willName, info);
  std::string did = didName;
  platform::RunLoop::main().post([did, info] { platform::NotificationCenter::defaultCenter().post(did, info); });
}

}  // namespace

bool Keyboard::isVisible() { return state()->visible; }

Rect Keyboard::frame() {
  Rect screen = Screen::mainScreen().bounds();
  double height = screen.width() >= 414 ? 226 : 216;
  return {0, screen.height() - height, screen.width(), height};
}

std::shared_ptr<View> Keyboard::firstResponder() { return state()->firstResponder.lock(); }

void Keyboard::setFirstResponder(const std::shared_ptr<View>& view) {
  auto s = state();
  auto former = s->firstResponder.lock();
  s->firstResponder = view;
  if (view) s->waiting.reset();
  if (former != view) tellTablesAround(former);
}

bool Keyboard::handOverTo(const std::shared_ptr<View>& view) {
  auto previous = firstResponder();
  if (previous && previous != view) {
    HandOver handOver;
    if (!previous->resignFirstResponder()) return false;
    setFirstResponder(view);
    return true;
  }
  setFirstResponder(view);
  return true;
}

void Keyboard::clearFirstResponder(const View* view) {
  auto s = state();
  auto current = s->firstResponder.lock();
  if (!current || current.get() == view) s->firstResponder.reset();
  if (current && current.get() == view) tellTablesAround(current);
}

void Keyboard::show() {
  auto s = state();
  auto responder = s->firstResponder.lock();
  // The keyboard types into the view being edited: with none (its editing ended as it began), it
  // stays down.
  if (!responder) return;
  if (s->visible) {
    // As on the phone, editing that moves to another view while the keyboard stays up announces
    // the keyboard again (at the same frame), so that the screen brings that view above it too.
    if (!responder || s->shownFor.lock() == responder) return;
    s->shownFor = responder;
    announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification);
    return;
  }
  s->visible = true;
  s->shownFor = responder;
  announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification);
}

void Keyboard::hide() {
  auto s = state();
  if (!s->visible || s->handingOver > 0) return;
  s->visible = false;
  announce(kKeyboardWillHideNotification, kKeyboardDidHideNotification);
}

Keyboard::HandOver::HandOver() { ++state()->handingOver; }

// A hand-over that ended with no view taking the keyboard (the new one refused it, or left the
// window meanwhile) lets it go down.
Keyboard::HandOver::~HandOver() {
  auto s = state();
  if (--s->handingOver == 0 && !s->firstResponder.lock()) hide();
}

void Keyboard::takeWhenInWindow(const std::shared_ptr<View>& view) { state()->waiting = view; }

void Keyboard::dropWaiting(const View* view) {
  auto s = state();
  if (s->waiting.lock().get() == view) s->waiting.reset();
}

bool Keyboard::canEdit(const View& view) {
  auto window = Window::holding(view);
  return window && !Stacking::coverOver(*window);
}

void Keyboard::settle() {
  auto s = state();
  if (auto responder = firstResponder(); responder && !canEdit(*responder)) responder->forceResignFirstResponder();
  auto waiting = s->waiting.lock();
  if (!waiting || !canEdit(*waiting)) return;
  s->waiting.reset();
  waiting->becomeFirstResponder();
}

}  // namespace ui
