#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Forward.h"

namespace vorn::test {

// One hand-over a scene's openers give it: its name and whether a made screen takes it (loudly,
// as the openers ask).
struct HandOver {
  const char* name;
  std::function<bool(const std::shared_ptr<ui::ViewController>&)> takes;
};

// A scene the app registers, and what its openers hand it.
struct AppScene {
  const char* storyboard;
  const char* identifier;
  std::vector<HandOver> handOvers;  // none: opened as it is
};

// Every scene the app registers, with the hand-overs its openers give it. A new scene gets a row
// here (tests/shell/handovers checks that each registered scene has one, and the screens' layout
// check that each is shown).
const std::vector<AppScene>& appScenes();

}  // namespace vorn::test
