#pragma once

#include <map>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/Value.h"

namespace vorn {

// A stand-in for a scene whose own screen is not written yet: a plain screen on the screen
// base (so it becomes the current screen when it appears) that reports the class name of the
// screen it stands for and keeps the properties its opener sets.
class PlaceholderScreen : public BaseViewController {
 public:
  explicit PlaceholderScreen(std::string className) : className_(std::move(className)) {}

  void setValue(const std::string& key, platform::Value value) { values_[key] = std::move(value); }
  platform::Value value(const std::string& key) const;
  const std::map<std::string, platform::Value>& values() const { return values_; }

  std::string className() const override { return className_; }

 protected:
  // A label named "handOver" on the screen's view with that text (what the opener handed over).
  void showNote(const std::string& text);

 private:
  std::string className_;
  std::map<std::string, platform::Value> values_;
};

// The gesture lock's stand-in: it takes the coordinator's RemoveGusture.
class GestureLockPlaceholder : public PlaceholderScreen, public GestureLockScreen {
 public:
  GestureLockPlaceholder() : PlaceholderScreen("MeGusturePassWordLoginController") {}
};

// Registers, where no screen of its own is registered yet, the scenes the coordinator opens:
// "loginController" (storyboard "Main"), "MeGusturePassWordLoginController" ("MyVorn"),
// and every scene the routing opens (registerRoutedScenes). A screen registered later under the
// same scene replaces its stand-in. The coordinator calls it when it is made.
void registerCoordinatorScenes();

}  // namespace vorn
