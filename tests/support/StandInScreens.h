#pragma once

#include <string>

#include "foundation/app/BaseViewController.h"

namespace vorn::test {

// The tests' stand-in for a scene whose screen the test program does not link (a feature's tests
// link fewer libraries than the app): a plain screen on the screen base (so it becomes the
// current screen when it appears) that reports the class name of the screen it stands for. The
// app never registers one: registerAllScenes registers every scene's own screen
// (tests/shell/handovers checks that).
class PlaceholderScreen : public BaseViewController {
 public:
  explicit PlaceholderScreen(std::string className) : className_(std::move(className)) {}

  std::string className() const override { return className_; }

 private:
  std::string className_;
};

// The stand-in of a screen that takes a hand-over (an interface of RoutedScreens.h or of the
// coordinator): it keeps what its opener hands it.
template <class HandOver>
class HandOverPlaceholder : public PlaceholderScreen, public HandOver {
 public:
  using PlaceholderScreen::PlaceholderScreen;
};

// Registers the scenes the app base, the routing and the coordinator open, as a test program
// without their features needs them: the web page screen (the real one, registerRoutedScenes),
// and, for each other scene some test opens without its feature and that no screen is registered
// for yet, a stand-in taking its hand-over. A screen registered later under the same scene
// replaces its stand-in. Safe to call again.
void registerStandInScenes();

}  // namespace vorn::test
