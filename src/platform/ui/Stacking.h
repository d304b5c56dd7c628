#pragma once

#include <memory>
#include <vector>

namespace ui {

class AlertBase;
class View;
class Window;

// What lies over what on the screen: the one order the painter draws in, `show` lists in, a
// finger meets from the top and the alerts come before the user in. Bottom to top:
//  - the windows up to the alerts' level, by level and then in the order they were shown;
//  - the keyboard, where it is up for a view of those windows;
//  - the app's notices (a toast);
//  - the alerts, the last shown on top;
//  - then, level by level, each window laid over the alerts (the gesture lock), the keyboard where
//    it is up for a view of it, and the alerts its screen raised, which lie at its level; at the
//    cover's level the lock lies over any other window there (Window::windows).
// A window laid over the whole screen that takes its touches covers everything below it
// (Window::coverAbove): it is neither seen nor touched nor edited while the cover shows.
// Main run loop only.
class Stacking {
 public:
  // One thing that lies on the screen: a window, the keyboard, the app's notices (a toast) or an
  // alert, at the window level it lies at.
  struct Item {
    enum class Kind { Window, Keyboard, Notices, Alert };
    Kind kind = Kind::Window;
    double level = 0;
    std::shared_ptr<Window> window;    // Kind::Window
    std::shared_ptr<AlertBase> alert;  // Kind::Alert
  };

  // Everything on the screen now, bottom to top (a window put inside another shows with that one).
  static std::vector<Item> items();

  // The level an alert raised from `window` lies at (none: from no window): the alerts' own, or
  // that window's, over it, where the window lies over the alerts.
  static double alertLevel(const Window* window);

  // The cover over a window, over an alert, or over the window a view lies in (Window::holding);
  // none when nothing covers it. A view in no window is covered by nothing: it is not on the screen.
  static std::shared_ptr<Window> coverOver(const Window& window);
  static std::shared_ptr<Window> coverOver(const AlertBase& alert);
  static std::shared_ptr<Window> coverOverView(const View& view);

  // A window came or went, and with it maybe a cover: what lies under one gives up the keyboard and
  // is not before the user; as it goes, a view that waited takes the keyboard, the top alert is
  // seen, and whatever waits for the screen to be uncovered hears kCoversChangedNotification.
  static void coversChanged();
  static constexpr const char* kCoversChangedNotification = "StackingCoversChanged";
};

}  // namespace ui
