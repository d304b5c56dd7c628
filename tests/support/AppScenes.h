#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"

namespace vorn::test {

// One hand-over a scene's openers give it: its name and whether a made screen takes it (loudly,
// as the openers ask).
struct HandOver {
  const char* name;
  std::function<bool(const std::shared_ptr<ui::ViewController>&)> takes;
};

// A scene the app registers, what its openers hand it, and the class of its own screen.
struct AppScene {
  const char* storyboard;
  const char* identifier;
  std::vector<HandOver> handOvers;  // none: opened as it is
  const char* screenClass = nullptr;  // none: the class is named as the scene
};

// The class of the scene's own screen.
std::string screenClassOf(const AppScene& scene);

// Every scene the app registers, with the hand-overs its openers give it. A new scene gets a row
// here (tests/shell/handovers checks that each registered scene has one, tests/shell that each is
// its own screen, and the screens' layout check that each is shown).
const std::vector<AppScene>& appScenes();

}  // namespace vorn::test
