/*
 * Works out the bottom-to-top order of windows, keyboard, notices and alerts, and which window
 * covers a given one. The order is computed afresh on each call from the window list, the alert
 * stack and the keyboard, so nothing here can go stale. Both the listing and the level given to
 * new alerts go through bandOf, which keeps an alert in the band of the window that raised it.
 */
#include "platform/ui/Stacking.h"

#include <algorithm>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The windows up to the alerts' level lie under the keyboard, the notices and the alerts, as one
// band; each level above the alerts is a band of its own, over them.
double bandOf(double level) { return std::max(level, kWindowLevelAlert); }

}  // namespace

std::vector<Stacking::Item> Stacking::items() {
  std::vector<std::shared_ptr<Window>> windows;
  for (const auto& window : Window::windows())
    if (!window->superview()) windows.push_back(window);
  const auto& alerts = AlertStack::inTheOrderShown();
  const bool keyboardUp = Keyboard::isVisible();
  // The keyboard stays in the lowest band when there is no first responder or no window holds it.
  double keyboardBand = kWindowLevelAlert;
  if (auto editing = Keyboard::firstResponder())
    if (auto window = Window::holding(*editing)) keyboardBand = bandOf(window->windowLevel());

  // Seeding with the alerts' level makes that band exist even with no windows, so the notices are
  // listed exactly once.
  std::vector<double> bands = {kWindowLevelAlert};
  for (const auto& window : windows) bands.push_back(bandOf(window->windowLevel()));
  for (const auto& alert : alerts) bands.push_back(bandOf(alert->level()));
  std::sort(bands.begin(), bands.end());
  // unique drops only neighbouring repeats, hence the sort first; a band left in twice would list
  // its items twice.
  bands.erase(std::unique(bands.begin(), bands.end()), bands.end());

  std::vector<Item> items;
  for (const double band : bands) {
    // Within a band the windows keep the order of Window::windows, as nothing sorts them here.
    for (const auto& window : windows)
      if (bandOf(window->windowLevel()) == band) items.push_back({Item::Kind::Window, window->windowLevel(), window, nullptr});
    if (keyboardUp && keyboardBand == band) items.push_back({Item::Kind::Keyboard, band, nullptr, nullptr});
    if (band == kWindowLevelAlert) items.push_back({Item::Kind::Notices, band, nullptr, nullptr});
    for (const auto& alert : alerts)
      if (bandOf(alert->level()) == band) items.push_back({Item::Kind::Alert, alert->level(), nullptr, alert});
  }
  return items;
}

double Stacking::alertLevel(const Window* window) {
  return window ? bandOf(window->windowLevel()) : kWindowLevelAlert;
}

std::shared_ptr<Window> Stacking::coverOver(const Window& window) {
  if (auto cover = Window::coverAbove(window.windowLevel())) return cover;
  // At the cover's own level, the cover lies over the other windows of it (Window::windows).
  if (window.windowLevel() < kWindowLevelCover) return nullptr;
  const auto all = Window::windows();
  // Walks from the top down and stops at the window itself, so only a window listed after it can
  // count as its cover.
  for (auto it = all.rbegin(); it != all.rend() && it->get() != &window; ++it)
    if ((*it)->windowLevel() >= kWindowLevelCover && (*it)->coversTheScreen()) return *it;
  return nullptr;
}

std::shared_ptr<Window> Stacking::coverOver(const AlertBase& alert) { return Window::coverAbove(alert.level()); }

std::shared_ptr<Window> Stacking::coverOverView(const View& view) {
  auto window = Window::holding(view);
  return window ? coverOver(*window) : nullptr;
}

void Stacking::coversChanged() {
  // The notification goes last, so its observers run after the keyboard and the alerts have been
  // updated.
  Keyboard::settle();
  AlertStack::coversChanged();
  platform::NotificationCenter::defaultCenter().post(kCoversChangedNotification);
}

}  // namespace ui
