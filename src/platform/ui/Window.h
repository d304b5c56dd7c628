#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewController;

// Window levels, as the platform orders them.
constexpr double kWindowLevelNormal = 0;
constexpr double kWindowLevelStatusBar = 1000;
constexpr double kWindowLevelAlert = 2000;
// The highest level a window takes: one laid over everything the app shows, its alerts included
// (the gesture lock). At this level the window laid over the whole screen lies over the others, and
// the first one shown there over a second (a fault, logged). A window asked to lie higher is a fault
// of the program too (logged) and is held just under this level (kWindowLevelUnderCover), so that
// the lock lies over it whichever came first.
constexpr double kWindowLevelCover = kWindowLevelAlert + 1;
constexpr double kWindowLevelUnderCover = kWindowLevelCover - 1.0 / 1024;

// A window: the root of a view tree on the screen. The platform keeps every visible window
// (until it is hidden) and one key window. A window owns its root view controller and shows
// that controller's view; controllers presented over the root add their views on top.
class Window : public View {
 public:
  explicit Window(const Rect& frame);
  Window();  // as large as the main screen
  ~Window() override;

  // The key window, or none.
  static std::shared_ptr<Window> keyWindow();
  // Every visible window, by level and then in the order they were shown; at the cover's level, the
  // window laid over the whole screen lies over the others of that level, whenever they came.
  static std::vector<std::shared_ptr<Window>> windows();
  // A window of the screen's size with that root, made key and visible (tests and `vorn`).
  static std::shared_ptr<Window> makeKeyWindowWithRoot(const std::shared_ptr<ViewController>& root);

  void makeKeyAndVisible();
  void makeKeyWindow();
  void resignKeyWindow();
  bool isKeyWindow() const;

  double windowLevel() const { return windowLevel_; }
  void setWindowLevel(double level);

  // The visible window above every window of `level` that covers the whole screen and takes its
  // touches (a lock laid over the app in a window of its own), the highest of them; none when no
  // such window shows. What lies below it, windows, alerts and notices, is neither seen nor touched.
  static std::shared_ptr<Window> coverAbove(double level);
  // Whether it is such a window: shown on its own (not put inside another), over the whole screen,
  // taking its touches.
  bool coversTheScreen() const;

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(const std::shared_ptr<ViewController>& root);

  // The window a view lies in as the phone counts it: the one its tree is in, or, for a view a
  // navigation bar shows without holding it (the top item's title view and the custom views of its
  // bar items, with what lies inside them), the visible window that bar is in. None for a view on
  // no screen a window shows: removed, never added, on a screen pushed over or covered.
  static std::shared_ptr<Window> holding(const View& view);

  std::shared_ptr<Window> window() const override;
  Responder* nextResponder() const override { return nullptr; }
  void describe(ViewDescription& d) const override;

  // Lays out and redisplays every marked view of every visible window.
  static void layoutAndDisplayAll();

 protected:
  void hiddenDidChange() override;

 private:
  std::shared_ptr<ViewController> root_;
  double windowLevel_ = kWindowLevelNormal;
  std::uint64_t shownOrder_ = 0;
};

}  // namespace ui
