/*
 * Carries an alert through its life on screen: showing, finding the screen and window it was
 * raised from, taking taps, scrolling and dismissal. Shown alerts sit in one shared list, while
 * Stacking decides which of them lies on top and whether a window covers it. The "will" notices
 * run during the call and the "did" notices on a later turn of the main run loop. Callbacks
 * waiting for the alert to be in front are looked at again when it is shown, when an alert is
 * removed and when covers change.
 */
#include "platform/ui/AlertStack.h"

#include <algorithm>
#include <utility>

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Owns the alerts while they are shown, so an alert stays alive even if its creator lets go of it.
struct ShownAlerts {
  std::vector<std::shared_ptr<AlertBase>> list;
};
std::shared_ptr<ShownAlerts> shownAlerts() { return platform::sharedInstance<ShownAlerts>(); }
}  // namespace

int AlertBase::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return static_cast<int>(buttons_.size()) - 1;
}

std::string AlertBase::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<std::size_t>(index)];
}

// Does nothing for an alert already shown. The level is recorded before the push, so the alert
// enters the list with its place in the stacking known.
void AlertBase::showOnStack() {
  auto self = std::static_pointer_cast<AlertBase>(weak_from_this().lock());
  if (visible_ || !self) return;  // only an alert owned by a shared_ptr can be held while shown
  notifyWillPresent();
  recordRaiser();
  visible_ = true;
  scrollOffset_ = 0;
  AlertStack::push(self);
  platform::RunLoop::main().post([self] { self->notifyDidPresent(); });
  lookWhetherOnScreen();
}

void AlertBase::setRaisedIn(const std::shared_ptr<ViewController>& screen) {
  raiserNamed_ = true;
  // Keeps whether a screen was named apart from the reference to it, so that "raised in none" can
  // be told from "its screen has since gone". Naming null also counts as naming, and recordRaiser
  // then does not search.
  raiser_ = {screen != nullptr, screen};
}

void AlertBase::recordRaiser() {
  auto by = raisedBy();
  std::shared_ptr<Window> window = by ? Window::holding(*by) : nullptr;
  if (!raiserNamed_) {
    std::shared_ptr<ViewController> screen;
    // Climbs from the raising view to the nearest view that has a controller.
    for (auto v = by; v && !screen; v = v->superview()) screen = v->viewController();
    // Raised with no screen of its own (no delegate, or one laid over the window): by the app's
    // screen shown, never by a lock's over it, whatever window is key (a popover's holds none).
    if (auto app = screen ? nullptr : CurrentScreen::appWindow()) screen = CurrentScreen::screenOf(*app);
    raiser_ = {screen != nullptr, screen};
  }
  if (!window) {
    auto screen = raiser_.screen.lock();
    // Asks for the view only if it is loaded already, as viewOfScreen does, so that looking for a
    // window does not build a screen.
    if (screen && screen->isViewLoaded()) window = Window::holding(*screen->view());
  }
  level_ = Stacking::alertLevel(window.get());
}

std::shared_ptr<const View> AlertBase::viewOfScreen(const std::shared_ptr<const ViewController>& screen) {
  if (!screen || !screen->isViewLoaded()) return nullptr;
  return const_cast<ViewController&>(*screen).view();
}

// Before the alert is shown the callback just waits; showOnStack starts the look.
void AlertBase::whenOnScreen(std::function<void()> seen) {
  if (!seen) return;
  onScreen_.push_back(std::move(seen));
  if (visible_) lookWhetherOnScreen();
}

void AlertBase::lookWhetherOnScreen() {
  if (onScreen_.empty()) return;
  std::weak_ptr<AlertBase> weak = std::static_pointer_cast<AlertBase>(weak_from_this().lock());
  platform::RunLoop::main().post([weak] {
    auto self = weak.lock();
    // Checked on the later turn, since the alert may have been dismissed or covered meanwhile. The
    // callbacks then stay queued for the next look.
    if (!self || !self->visible_ || AlertStack::inFront() != self) return;
    // The list is emptied before the calls, so each callback runs once and one that registers
    // another does not disturb the loop.
    for (auto& seen : std::exchange(self->onScreen_, {})) seen();
  });
}

// A second call finds visible_ false and does nothing. The held reference keeps the alert alive
// after it leaves the list, until the posted notice has run.
void AlertBase::dismissWithClickedButtonIndex(int index, bool) {
  auto self = std::static_pointer_cast<AlertBase>(weak_from_this().lock());
  if (!visible_ || !self) return;
  notifyWillDismiss(index);
  visible_ = false;
  AlertStack::remove(this);
  platform::RunLoop::main().post([self, index] { self->notifyDidDismiss(index); });
}

// Returns how far it really moved: at offset 15 of at most 20, asking for 10 gives 5.
double AlertBase::scrollBy(double points) {
  const AlertLayout layout = AlertLayout::of(*this);
  const double to = std::clamp(layout.offset + points, 0.0, layout.maxOffset());
  scrollOffset_ = to;
  return to - layout.offset;
}

bool AlertBase::tapButton(int index, std::string* error) {
  if (!visible_) {
    if (error) *error = "the alert " + ui::quoted(title_) + " is not shown";
    return false;
  }
  if (index < 0 || index >= numberOfButtons()) {
    if (error) *error = "the alert " + ui::quoted(title_) + " has no button " + std::to_string(index);
    return false;
  }
  // Holds the alert through the click notice, whose handler may drop other references to it. If
  // that handler dismisses the alert itself, the dismissal below does nothing.
  auto self = weak_from_this().lock();
  notifyClicked(index);
  dismissWithClickedButtonIndex(index, true);
  return true;
}

bool AlertBase::tapButtonTitled(const std::string& title, std::string* error) {
  const int index = buttonIndexTitled(title, error);
  return index >= 0 && tapButton(index, error);
}

int AlertBase::buttonIndexTitled(const std::string& title, std::string* error) const {
  // Where two buttons share a title, the one added first is found.
  auto it = std::find(buttons_.begin(), buttons_.end(), title);
  if (it == buttons_.end()) {
    if (error) *error = "the alert " + ui::quoted(title_) + " has no button [" + title + "] (buttons: " + buttonList() + ")";
    return -1;
  }
  return static_cast<int>(it - buttons_.begin());
}

std::string AlertBase::buttonList() const {
  std::string out;
  for (const auto& b : buttons_) out += (out.empty() ? "[" : " [") + b + "]";
  return out;
}

// Lists alerts in the order Stacking gives, which top reads as lowest first; inTheOrderShown
// instead keeps the order in which they were pushed.
std::vector<std::shared_ptr<AlertBase>> AlertStack::shown() {
  std::vector<std::shared_ptr<AlertBase>> alerts;
  for (const auto& item : Stacking::items())
    if (item.kind == Stacking::Item::Kind::Alert) alerts.push_back(item.alert);
  return alerts;
}

std::shared_ptr<AlertBase> AlertStack::top() {
  const auto alerts = shown();
  return alerts.empty() ? nullptr : alerts.back();
}

const std::vector<std::shared_ptr<AlertBase>>& AlertStack::inTheOrderShown() { return shownAlerts()->list; }

// Gives null when the top alert is covered, rather than looking for another one below it.
std::shared_ptr<AlertBase> AlertStack::inFront() {
  auto alert = top();
  return alert && Stacking::coverOver(*alert) ? nullptr : alert;
}

void AlertStack::coversChanged() {
  if (auto alert = top()) alert->lookWhetherOnScreen();
}

// Answers the top alert alone and refuses while a window covers it, as a user could not reach its
// buttons then.
bool AlertStack::answer(const std::string& buttonTitle, std::string* error) {
  auto alert = top();
  if (!alert) {
    if (error) *error = "no alert is shown";
    return false;
  }
  if (Stacking::coverOver(*alert)) {
    if (error) *error = "the alert " + ui::quoted(alert->title()) + " lies under a window that covers the screen";
    return false;
  }
  return alert->tapButtonTitled(buttonTitle, error);
}

void AlertStack::push(const std::shared_ptr<AlertBase>& alert) { shownAlerts()->list.push_back(alert); }

void AlertStack::remove(const AlertBase* alert) {
  std::erase_if(shownAlerts()->list, [alert](const auto& a) { return a.get() == alert; });
  // The one below comes before the user.
  if (auto below = top()) below->lookWhetherOnScreen();
}

}  // namespace ui
